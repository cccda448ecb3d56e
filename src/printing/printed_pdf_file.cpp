#include "printing/printed_pdf_file.h"

#include "base/file_helpers.h"
#include "base/file_move.h"
#include "model/main_state.h"
#include "printing/preview/page_export_names.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

std::string KeepPrintedPdf(const std::string& spool) {
  Settings& settings = Setting();
  if (!FolderExists(settings.ExportTo)) {
    MakeFolderQuiet(MainState().ExportsFolder);
    settings.ExportTo = MainState().ExportsFolder;
  }
  const std::string name = PageExportName(MainState().CurrentPatternPath) + "-print.pdf";
  const std::string kept =
      settings.ExportTo.empty() ? std::string() : MoveFileToFreeName(spool, settings.ExportTo, name);
  MessageGlobals().MessageArgument = kept.empty() ? settings.ExportTo : kept;
  ShowMessage(kept.empty() ? message_code::kPagesNotExported : message_code::kPrintedToFile);
  return kept;
}
