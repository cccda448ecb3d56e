#include "printing/printed_pdf_file.h"

#include <utility>

#include "base/file_move.h"
#include "base/path_helpers.h"
#include "model/main_state.h"
#include "printing/preview/page_export_names.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/system_reasons.h"

namespace {

PrintedPdfReport& NotedReport() {
  static PrintedPdfReport report;
  return report;
}

}  // namespace

std::string KeepPrintedPdf(const std::string& spool) {
  const std::string& folder = MainState().DocumentsFolder;
  const std::string name = PageExportName(MainState().CurrentPatternPath) + "-print.pdf";
  int error = 0;
  const std::string kept = folder.empty() ? std::string() : MoveFileToFreeName(spool, folder, name, &error);
  if (kept.empty()) {
    NotePrintedPdfNotWritten(AddBackslash(folder) + name, error);
  } else {
    NotedReport() = {message_code::kPrintedToFile, kept, ""};
  }
  return kept;
}

void NotePrintedPdfNotWritten(const std::string& file, int error) {
  NotedReport() = {message_code::kPrintedFileNotWritten, file, WriteFailureReason(error)};
}

PrintedPdfReport TakePrintedPdfReport() { return std::exchange(NotedReport(), PrintedPdfReport{}); }

void ShowPrintedPdfReport(const PrintedPdfReport& report) {
  if (report.MessageCode == 0) return;
  MessageState& message = MessageGlobals();
  message.MessageArgument = report.File;
  message.MessageFigures = {report.Reason, ""};
  ShowMessage(report.MessageCode);
}
