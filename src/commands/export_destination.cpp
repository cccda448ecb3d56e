/*
 * Both answers come from comparing folder paths: the destination with the source folder, or with
 * the folders that must keep their contents.
 */
#include "commands/export_destination.h"

#include <filesystem>
#include <string>

#include "base/file_helpers.h"
#include "base/path_helpers.h"
#include "model/main_state.h"

bool SourceDiffersFromExport(std::string_view source_folder, std::string_view export_folder) {
  return !SamePath(source_folder, export_folder);
}

bool IsExportEmptyingRefused(std::string_view folder) {
  if (folder.empty() || IsEmptyingRefused(std::filesystem::path(folder))) return true;
  const MainWindowState& main = MainState();
  // A folder of the program that is not set is skipped.
  for (const std::string* own : {&main.DataFolder, &main.ProgramFolder, &main.InstanceTempFolder})
    if (!own->empty() && SamePath(*own, folder)) return true;
  return false;
}
