#pragma once
// The destination folder of an export: whether it is the source folder, and
// whether the run may empty it first.
#include <string_view>

// True unless the source folder and the export folder are the same place
// (canonical paths compared exactly).
bool SourceDiffersFromExport(std::string_view source_folder, std::string_view export_folder);

// True for a folder the export run never empties: those EmptyFolder refuses
// (the root, the system's top-level folders, the home folder) and the
// program's own data, program and work folders.
bool IsExportEmptyingRefused(std::string_view folder);
