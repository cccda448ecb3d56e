#pragma once
// Where the program's folders are on this desktop: the executable's folder,
// the user's data, configuration, documents and temporary folders, the
// private work root and the archive tool.
#include <sys/types.h>

#include "mainwindow/program_folders.h"

// The work root of the user's instances: "Tolvarenne" in the XDG runtime
// folder when there is one that the user owns, else "Tolvarenne-<uid>" in
// the temporary folder.
std::string PrivateWorkRoot(uid_t user);

FolderSources ProgramFolderSources();
