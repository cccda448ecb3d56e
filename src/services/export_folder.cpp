#include "services/export_folder.h"

#include "base/file_helpers.h"
#include "base/path_helpers.h"
#include "model/main_state.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

ExportFolderCheck SettleExportFolder() {
  Settings& settings = Setting();
  if (FolderExists(settings.ExportTo)) return ExportFolderCheck::kPresent;
  const std::string& exports = MainState().ExportsFolder;
  if (SamePath(settings.ExportTo, exports)) {
    MakeFolderQuiet(exports);
    // A folder that cannot be made is reported like a vanished one.
    if (FolderExists(exports)) return ExportFolderCheck::kMade;
  }
  ShowMessage(message_code::kExportFolderMissing);
  MakeFolderQuiet(exports);
  settings.ExportTo = exports;
  return ExportFolderCheck::kReplaced;
}
