#include "services/export_folder.h"

#include "base/file_helpers.h"
#include "base/path_helpers.h"
#include "model/main_state.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

bool NamesAnExportFolder(const std::string& export_to) { return !export_to.empty() && export_to.front() == '/'; }

ExportFolderCheck SettleExportFolder(bool report_unmade_default) {
  Settings& settings = Setting();
  if (FolderExists(settings.ExportTo)) return ExportFolderCheck::kPresent;  // an absolute path only
  const std::string& exports = MainState().ExportsFolder;
  // SamePath would take a relative name from the current folder.
  if (NamesAnExportFolder(settings.ExportTo) && SamePath(settings.ExportTo, exports)) {
    MakeFolderQuiet(exports);
    if (FolderExists(exports)) return ExportFolderCheck::kMade;
    // A folder that cannot be made is reported like a vanished one.
    if (!report_unmade_default) return ExportFolderCheck::kNotMade;
  }
  ShowMessage(message_code::kExportFolderMissing);
  MakeFolderQuiet(exports);
  settings.ExportTo = exports;
  settings.CleanOut = false;
  return ExportFolderCheck::kReplaced;
}
