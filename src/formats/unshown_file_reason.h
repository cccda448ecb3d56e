#pragma once
// Why the loaded file is not shown, in the words of the page the window
// shows in its place: the one home of that reason, which the export report
// gives for a file it skipped as well.
#include <string>

#include "model/pattern_model.h"

// The line under "This file cannot be shown.": why the system did not open
// the file, the program's limit its read stopped at, a file larger than any
// pattern file, a version the program does not read, a file taken but not
// finished (damaged), or one no reader recognised.
std::string UnshownFileReason(const PatternModel& pattern);
