#include "printing/printed_pdf_file.h"

#include "base/file_move.h"
#include "base/path_helpers.h"
#include "model/main_state.h"
#include "printing/preview/page_export_names.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/system_reasons.h"

std::string KeepPrintedPdf(const std::string& spool) {
  const std::string& folder = MainState().DocumentsFolder;
  const std::string name = PageExportName(MainState().CurrentPatternPath) + "-print.pdf";
  int error = 0;
  const std::string kept = folder.empty() ? std::string() : MoveFileToFreeName(spool, folder, name, &error);
  if (!kept.empty()) {
    MessageGlobals().MessageArgument = kept;
    ShowMessage(message_code::kPrintedToFile);
    return kept;
  }
  ReportPrintedPdfNotWritten(AddBackslash(folder) + name, error);
  return {};
}

void ReportPrintedPdfNotWritten(const std::string& file, int error) {
  MessageState& message = MessageGlobals();
  message.MessageArgument = file;
  message.MessageFigures = {WriteFailureReason(error), ""};
  ShowMessage(message_code::kPrintedFileNotWritten);
}
