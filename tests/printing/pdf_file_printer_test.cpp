// The PDF file printer, listed without any print queue, keeps a good run
// as a new file in the documents folder, which qpdf and pdfinfo read, and
// leaves the word on it to the run's caller; an empty or a stopped run
// leaves no file and no spool, and a spool the work folder could not hold
// whole, wherever it was cut, leaves neither and is told, by its own
// message alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/run_program.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"
#include "model/main_state.h"
#include "page_routine_support.h"
#include "printing/print_target.h"
#include "printing/printed_pdf_file.h"
#include "printing/printer_lists.h"
#include "qt_print_run_support.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/system_reasons.h"

namespace pdf_file_printer_test {

namespace fs = std::filesystem;

class KeptMessages final : public MessagePort {
 public:
  std::vector<int> Shown;
  std::vector<std::string> Arguments;
  int ShowMessage(int code, ControlHandle) override {
    Shown.push_back(code);
    Arguments.push_back(MessageGlobals().MessageArgument);
    return kAnswerYes;
  }
  int AskQuestion(int, ControlHandle) override { return kAnswerYes; }
};

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

using PrintRunPeer = QtPrintRunTest;

// The PDF file printer as the chosen printer, with the documents folder and
// the work folder (where documents are spooled) empty.
class PdfFilePrinter : public PrintRunPeer {
 protected:
  void SetUp() override {
    PrintRunPeer::SetUp();
    documents_ = folder_.File("Documents");
    work_ = folder_.File("work");
    fs::create_directories(documents_);
    fs::create_directories(work_);
    MainState().DocumentsFolder = documents_;
    MainState().InstanceTempFolder = work_;
    const int last = qt_printers_.PrinterCount() - 1;
    ASSERT_EQ(qt_printers_.PrinterName(last), kPdfFilePrinterName);
    Setting().PrintDev = kPdfFilePrinterName;
    PrintPage().PrinterIndex = static_cast<std::int16_t>(last);
    SelectChosenPrinter();
    SetMessagePort(&messages_);
  }
  void TearDown() override {
    SetMessagePort(nullptr);
    PrintRunPeer::TearDown();
  }

  std::string documents_;
  std::string work_;
  KeptMessages messages_;
};

TEST_F(PdfFilePrinter, IsListedAfterTheQueuesAndTakesEveryPaperSize) {
  EXPECT_GE(qt_printers_.PrinterCount(), 1);
  EXPECT_EQ(qt_printers_.CurrentPrinterName(), kPdfFilePrinterName);
  for (int code = 1; code <= 13; ++code) {
    EXPECT_TRUE(qt_printers_.SetPaperSize(code)) << code;
    EXPECT_EQ(qt_printers_.PaperSize(), code);
  }
  ASSERT_TRUE(qt_printers_.SetPaperSize(1));
  EXPECT_FLOAT_EQ(qt_printers_.PageWidthTwips(), 12240);  // Letter, 8.5 inches
}

TEST_F(PdfFilePrinter, KeepsEachRunAsANewFileInTheDocumentsFolder) {
  const PrintRunResult first = RunPrint(Request(false));
  ASSERT_EQ(first.ErrorState, 0);
  ASSERT_FALSE(first.Stopped);
  EXPECT_EQ(FilesIn(documents_), std::vector<std::string>{"rose-print.pdf"});
  EXPECT_TRUE(FilesIn(work_).empty());
  const std::string path = documents_ + "/rose-print.pdf";
  EXPECT_TRUE(messages_.Shown.empty());
  EXPECT_EQ(first.PrintedFile.MessageCode, message_code::kPrintedToFile);
  EXPECT_EQ(first.PrintedFile.File, path);
  const ProgramResult check = RunProgram({"qpdf", "--check", path});
  EXPECT_EQ(check.Status, 0) << check.Output << check.Errors;
  const ProgramResult info = RunProgram({"pdfinfo", path});
  ASSERT_EQ(info.Status, 0) << info.Errors;
  EXPECT_EQ(ReportValue(info.Output, "Pages"), std::to_string(first.Pages)) << info.Output;
  EXPECT_EQ(ReportValue(info.Output, "Page size"), "595 x 842 pts (A4)") << info.Output;

  // The next run never replaces it.
  ASSERT_FALSE(RunPrint(Request(false)).Stopped);
  EXPECT_EQ(FilesIn(documents_), (std::vector<std::string>{"rose-print (2).pdf", "rose-print.pdf"}));
}

TEST_F(PdfFilePrinter, AnEmptyOrAStoppedRunLeavesNothing) {
  // Only the floss palette, of a pattern without colours: no page routine runs.
  Setting().PrintFlags = 0x02;
  Pattern() = ChartWithColours(0, 20, 12);
  const PrintRunResult empty = RunPrint(Request(false));
  EXPECT_FALSE(empty.ContentOutput);
  // A run stopped after drawing two pages.
  PrintPage().PrintToPageImages = false;
  ASSERT_TRUE(BeginPrintTarget(0, 0));
  PrintTarget()->Surface().FilledBox(1440, 1440, 2880, 2880, 0);
  ASSERT_TRUE(NewPrintPage());
  PrintTarget()->Surface().FilledBox(1440, 1440, 2880, 2880, 0);
  CancelPrintTarget();
  EXPECT_TRUE(FilesIn(documents_).empty());
  EXPECT_TRUE(FilesIn(work_).empty());
  EXPECT_TRUE(messages_.Shown.empty());
  EXPECT_EQ(empty.PrintedFile.MessageCode, 0);
  EXPECT_EQ(TakePrintedPdfReport().MessageCode, 0);
}

TEST_F(PdfFilePrinter, AFolderThatCannotTakeTheFileIsNamedAndNothingIsLeft) {
  // The documents folder, and the home folder it falls back to, would lie
  // under a file.
  std::ofstream(documents_ + "/older.pdf") << "an older file";
  MainState().DocumentsFolder = documents_ + "/older.pdf/Documents";
  const std::string nowhere = documents_ + "/older.pdf/home";
  MainState().HomeFolder = nowhere;
  const PrintRunResult run = RunPrint(Request(false));
  EXPECT_TRUE(run.Stopped);
  EXPECT_EQ(FilesIn(documents_), std::vector<std::string>{"older.pdf"});
  EXPECT_TRUE(FilesIn(work_).empty());
  EXPECT_EQ(run.PrintedFile.MessageCode, message_code::kPrintedFileNotWritten);
  EXPECT_EQ(run.PrintedFile.File, nowhere + "/rose-print.pdf");
  EXPECT_EQ(run.PrintedFile.Reason, SystemErrorReason(ENOTDIR));
}

// A spool the work folder could not take whole (here a file size limit, as
// a disk that fills up part-way) is neither kept nor called printed: the
// user reads that no file was written, naming the PDF file he would have
// had and the work folder that could not hold the pages.
TEST_F(PdfFilePrinter, ASpoolCutShortLeavesNoFileAndSaysSo) {
  PrintRunResult run;
  ASSERT_TRUE(RunWithFileSizeLimit(4096, [&] { run = RunPrint(Request(false)); }));
  EXPECT_TRUE(run.Stopped);
  EXPECT_TRUE(FilesIn(documents_).empty());
  EXPECT_TRUE(FilesIn(work_).empty());
  EXPECT_EQ(run.PrintedFile.MessageCode, message_code::kPrintedFileSpoolFailed);
  EXPECT_EQ(run.PrintedFile.File, documents_ + "/rose-print.pdf");
  EXPECT_EQ(run.PrintedFile.WorkFolder, work_);
  EXPECT_EQ(run.PrintedFile.Reason, SystemErrorReason(EFBIG));
}

// A spool the work folder cannot even begin (here a folder this user may
// not write into, as one with no inode left) is told as the spool's
// failure with the system's reason, not as a printer that would not open;
// nothing is left anywhere.
TEST_F(PdfFilePrinter, ASpoolTheWorkFolderCannotBeginIsToldWithItsReason) {
  ASSERT_TRUE(GiveToUnprivilegedUser(folder_.Path()));
  fs::permissions(work_, fs::perms::owner_read | fs::perms::owner_exec);
  PrintRunResult run;
  {
    FileRightsOfUnprivilegedUser user;
    run = RunPrint(Request(false));
  }
  fs::permissions(work_, fs::perms::owner_all);
  EXPECT_TRUE(run.Stopped);
  EXPECT_EQ(run.ErrorState, 0);
  EXPECT_TRUE(messages_.Shown.empty());  // told by the print command, once the panel is back
  EXPECT_EQ(run.PrintedFile.MessageCode, message_code::kPrintedFileSpoolFailed);
  EXPECT_EQ(run.PrintedFile.File, documents_ + "/rose-print.pdf");
  EXPECT_EQ(run.PrintedFile.WorkFolder, work_);
  EXPECT_EQ(run.PrintedFile.Reason, SystemErrorReason(EACCES));
  EXPECT_TRUE(FilesIn(documents_).empty());
  EXPECT_TRUE(FilesIn(work_).empty());
}

// The check at the document's end: every page went into the spool, and only
// what ending the document writes (the last page, the fonts, the table of
// the file's parts) does not fit. Two pages drawn as the page routines do;
// the spool's size once the last page is drawn, and the whole document's.
TEST_F(PdfFilePrinter, ASpoolCutAtTheDocumentsEndLeavesNoFileAndSaysSo) {
  std::uintmax_t after_last_page = 0;
  const auto print_two_pages = [&] {
    if (!BeginPrintTarget(0, 0)) return false;
    PrintTarget()->Surface().FilledBox(1440, 1440, 2880, 2880, 0);
    if (!NewPrintPage()) return false;
    PrintTarget()->Surface().FilledBox(1440, 1440, 4320, 4320, 0);
    const std::vector<std::string> spools = FilesIn(work_);
    after_last_page = spools.size() == 1 ? fs::file_size(fs::path(work_) / spools[0]) : 0;
    return EndPrintTarget();
  };
  ASSERT_TRUE(print_two_pages());
  const std::string whole_document = documents_ + "/rose-print.pdf";
  const std::uintmax_t whole = fs::file_size(whole_document);
  const std::uintmax_t after_pages = after_last_page;
  ASSERT_LT(after_pages, whole);
  fs::remove(whole_document);
  TakePrintedPdfReport();

  const std::uintmax_t limit = (after_pages + whole) / 2;
  bool ended = true;
  ASSERT_TRUE(RunWithFileSizeLimit(limit, [&] { ended = print_two_pages(); }));
  EXPECT_EQ(after_last_page, after_pages);  // the pages went in as before
  EXPECT_FALSE(ended);
  EXPECT_TRUE(FilesIn(documents_).empty());
  EXPECT_TRUE(FilesIn(work_).empty());
  const PrintedPdfReport report = TakePrintedPdfReport();
  EXPECT_EQ(report.MessageCode, message_code::kPrintedFileSpoolFailed);
  EXPECT_EQ(report.File, whole_document);
  EXPECT_EQ(report.Reason, SystemErrorReason(EFBIG));
  EXPECT_TRUE(messages_.Shown.empty());  // told by the print command, once the panel is back
}

// A spool the work folder fills while the pages are drawn (the chart's, the
// palette's or the notes'): the page routine that stops says nothing of a
// printer, and the user reads only the spool's own message.
TEST_F(PdfFilePrinter, ASpoolFilledMidwayIsToldOnlyByItsOwnMessage) {
  ASSERT_FALSE(RunPrint(Request(false)).Stopped);
  const std::string whole_document = documents_ + "/rose-print.pdf";
  const std::uintmax_t whole = fs::file_size(whole_document);
  fs::remove(whole_document);
  for (int quarter = 1; quarter <= 3; ++quarter) {
    SCOPED_TRACE(quarter);
    messages_.Shown.clear();
    PrintRunResult run;
    ASSERT_TRUE(RunWithFileSizeLimit(whole * quarter / 4, [&] { run = RunPrint(Request(false)); }));
    EXPECT_TRUE(run.Stopped);
    EXPECT_NE(run.ErrorState, 0);  // a page routine stopped it
    EXPECT_EQ(messages_.Shown, std::vector<int>{});
    EXPECT_EQ(run.PrintedFile.MessageCode, message_code::kPrintedFileSpoolFailed);
    EXPECT_EQ(run.PrintedFile.WorkFolder, work_);
    EXPECT_EQ(run.PrintedFile.Reason, SystemErrorReason(EFBIG));
    EXPECT_TRUE(FilesIn(documents_).empty());
    EXPECT_TRUE(FilesIn(work_).empty());
  }
}

}  // namespace pdf_file_printer_test
