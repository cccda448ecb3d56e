#include "printing/printed_pdf_file.h"

#include "base/file_move.h"
#include "model/main_state.h"
#include "printing/preview/page_export_names.h"
#include "services/export_folder.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

std::string KeepPrintedPdf(const std::string& spool) {
  Settings& settings = Setting();
  // The export panel's rule: a chosen folder that has gone is named before
  // the default one takes the file; a default one that cannot be made is
  // named below, as the folder that could not take it.
  SettleExportFolder(false);
  const std::string name = PageExportName(MainState().CurrentPatternPath) + "-print.pdf";
  const std::string kept =
      settings.ExportTo.empty() ? std::string() : MoveFileToFreeName(spool, settings.ExportTo, name);
  MessageGlobals().MessageArgument = kept.empty() ? settings.ExportTo : kept;
  ShowMessage(kept.empty() ? message_code::kPagesNotExported : message_code::kPrintedToFile);
  return kept;
}
