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
  const bool names_folder = NamesAnExportFolder(settings.ExportTo);
  if (names_folder && FolderExists(settings.ExportTo)) return ExportFolderCheck::kPresent;
  const std::string& exports = MainState().ExportsFolder;
  if (names_folder && SamePath(settings.ExportTo, exports)) {
    MakeFolderQuiet(exports);
    if (FolderExists(exports)) return ExportFolderCheck::kMade;
    // A folder that cannot be made is reported like a vanished one.
    if (!report_unmade_default) return ExportFolderCheck::kNotMade;
  }
  ShowMessage(message_code::kExportFolderMissing);
  MakeFolderQuiet(exports);
  settings.ExportTo = exports;
  return ExportFolderCheck::kReplaced;
}
