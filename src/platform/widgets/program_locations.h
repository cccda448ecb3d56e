#pragma once
// Where the program's folders are on this desktop: the executable's folder,
// the user's data and documents folders, the private work root and the
// archive tool.
#include "mainwindow/program_folders.h"

// The work root: "Tolvarenne" in the XDG runtime folder when there is one
// that the user owns, else "Tolvarenne-<uid>" in the temporary folder.
std::string PrivateWorkRoot();

FolderSources ProgramFolderSources();
