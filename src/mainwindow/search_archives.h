#pragma once
// The search's archive handling through the archive tool: each call points
// the tool at the archive and its numbered folder, ties the tool's cancel
// test to the search's stop button, and puts back on every exit what it
// changed of the program-wide state.
#include "mainwindow/search_walk.h"

// The port the window hands RunPatternSearch.
SearchArchivePort& ArchiveToolSearchArchives();
