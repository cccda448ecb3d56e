/*
 * Moves a spooled PDF to its lasting place and holds one report about the run's document until it
 * can be shown. KeepPrintedPdf notes success or failure, and the spool functions note pages that
 * never got that far; a later note overwrites an earlier one. RunPrint takes the report at its
 * start, to drop an old one, and again when it returns its result.
 */
#include "printing/printed_pdf_file.h"

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "base/path_helpers.h"
#include "base/replacement/file_move.h"
#include "model/main_state.h"
#include "printing/preview/page_export_names.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/system_reasons.h"

namespace {

constexpr std::string_view kPrintedSuffix = "-print";
constexpr std::string_view kPdfExtension = ".pdf";

PrintedPdfReport& NotedReport() {
  static PrintedPdfReport report;
  return report;
}

// The documents folder; when it has gone since the start, the home folder,
// as the start-up takes it when there is none.
std::string PrintedPdfFolder() {
  const MainWindowState& main = MainState();
  std::error_code error;
  // Without a home folder there is nothing to fall back on, so the documents folder is returned
  // unchecked. The error_code form makes a folder that cannot be examined count as gone instead of
  // throwing.
  if (main.HomeFolder.empty() || std::filesystem::is_directory(main.DocumentsFolder, error))
    return main.DocumentsFolder;
  return main.HomeFolder;
}

// "<pattern name>-print.pdf", the pattern name cut at a character so that
// the name with the highest number a free name may take still fits in a
// file name.
std::string PrintedPdfName() {
  const std::string number = " (" + std::to_string(kMaxMoveNameNumber) + ")";
  const std::string name = PageExportName(MainState().CurrentPatternPath);
  // Room is kept for everything added to the name. Were the highest number 99, that would be 6
  // bytes for "-print", 5 for " (99)" and 4 for ".pdf", 15 in all.
  return std::string(FitFileName(name, kPrintedSuffix.size() + number.size() + kPdfExtension.size()))
      .append(kPrintedSuffix)
      .append(kPdfExtension);
}

}  // namespace

std::string KeepPrintedPdf(const std::string& spool) {
  const std::string folder = PrintedPdfFolder();
  const std::string name = PrintedPdfName();
  int error = 0;
  std::string kept;
  // With no folder at all the move is not tried, and the failure is reported with error 0.
  if (!folder.empty()) kept = MoveFileToFreeName(spool, folder, name, &error);
  if (kept.empty()) {
    NotePrintedPdfNotWritten(AddBackslash(folder) + name, error);
  } else {
    NotedReport() = {message_code::kPrintedToFile, kept, "", ""};
  }
  return kept;
}

void NotePrintedPdfNotWritten(const std::string& file, int error) {
  NotedReport() = {message_code::kPrintedFileNotWritten, file, SystemErrorReason(error), ""};
}

void NotePrintedPdfSpoolFailed(const std::string& work_folder, int error) {
  NotedReport() = {message_code::kPrintedFileSpoolFailed, AddBackslash(PrintedPdfFolder()) + PrintedPdfName(),
                   SystemErrorReason(error), work_folder};
}

void NotePrintQueueSpoolFailed(const std::string& queue, const std::string& work_folder, int error) {
  NotedReport() = {message_code::kPrintQueueSpoolFailed, queue, SystemErrorReason(error), work_folder};
}

bool PrintedPdfReportNoted() { return NotedReport().MessageCode != 0; }

PrintedPdfReport TakePrintedPdfReport() { return std::exchange(NotedReport(), PrintedPdfReport{}); }

void ShowPrintedPdfReport(const PrintedPdfReport& report) {
  if (report.MessageCode == 0) return;
  MessageState& message = MessageGlobals();
  message.MessageArgument = report.File;
  // Only the two spool failures carry a work folder. Their messages take the folder first and the
  // reason second, while the others take the reason first.
  if (report.WorkFolder.empty()) message.MessageFigures = {report.Reason, ""};
  else message.MessageFigures = {report.WorkFolder, report.Reason};
  ShowMessage(report.MessageCode);
}
