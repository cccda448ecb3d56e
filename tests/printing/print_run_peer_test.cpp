// The print run through the Qt printer into a PDF file, which poppler's
// pdfinfo reads: it has as many pages as the preview run of the same
// pattern made page images. The PDF file printer, listed without any print
// queue, keeps a good run as a new file in the documents folder, which qpdf
// and pdfinfo read, and leaves the word on it to the run's caller; an empty or
// a stopped run leaves no file and no spool, and a print queue gets its job
// from lp only at a good run's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "kit/run_program.h"
#include "kit/test_files.h"
#include "page_routine_support.h"
#include "printing/print_queue_submit.h"
#include "printing/print_target.h"
#include "printing/printed_pdf_file.h"
#include "printing/printer_lists.h"
#include "qt_print_run_support.h"
#include "services/message_catalog.h"
#include "services/message_port.h"

namespace {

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

TEST_F(PrintRunPeer, ThePrintedDocumentHasThePreviewsPages) {
  const std::string path = folder_.File("run.pdf");
  qt_printers_.SetOutputFile(path);
  const PrintRunResult preview = RunPrint(Request(true));
  ASSERT_EQ(preview.ErrorState, 0);
  ASSERT_EQ(preview.Pages, 4);
  for (int page = 1; page <= 4; ++page) EXPECT_TRUE(std::filesystem::exists(PageImagePath(page))) << page;

  const PrintRunResult printed = RunPrint(Request(false));
  ASSERT_EQ(printed.ErrorState, 0);
  EXPECT_EQ(printed.Pages, preview.Pages);
  const ProgramResult info = RunProgram({"pdfinfo", path});
  ASSERT_EQ(info.Status, 0) << info.Errors;
  EXPECT_EQ(ReportValue(info.Output, "Pages"), std::to_string(preview.Pages)) << info.Output;
  EXPECT_EQ(ReportValue(info.Output, "Page size"), "595 x 842 pts (A4)") << info.Output;
}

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
  // The documents folder would lie under a file.
  std::ofstream(documents_ + "/older.pdf") << "an older file";
  const std::string nowhere = documents_ + "/older.pdf/Documents";
  MainState().DocumentsFolder = nowhere;
  const PrintRunResult run = RunPrint(Request(false));
  EXPECT_TRUE(run.Stopped);
  EXPECT_EQ(FilesIn(documents_), std::vector<std::string>{"older.pdf"});
  EXPECT_TRUE(FilesIn(work_).empty());
  EXPECT_EQ(run.PrintedFile.MessageCode, message_code::kPrintedFileNotWritten);
  EXPECT_EQ(run.PrintedFile.File, nowhere + "/rose-print.pdf");
}

// A spool the work folder could not take whole (here a file size limit, as
// a disk that fills up part-way) is neither kept nor called printed: the
// user reads that no file was written, naming the spool.
TEST_F(PdfFilePrinter, ASpoolCutShortLeavesNoFileAndSaysSo) {
  PrintRunResult run;
  ASSERT_TRUE(RunWithFileSizeLimit(4096, [&] { run = RunPrint(Request(false)); }));
  EXPECT_TRUE(run.Stopped);
  EXPECT_TRUE(FilesIn(documents_).empty());
  EXPECT_TRUE(FilesIn(work_).empty());
  EXPECT_EQ(run.PrintedFile.MessageCode, message_code::kPrintedFileNotWritten);
  EXPECT_EQ(fs::path(run.PrintedFile.File).parent_path(), fs::path(work_));
}

// lp is given the queue, the paper and the spooled file from an argument
// list; a fake records them and keeps a copy of the file.
TEST(PrintQueueSubmit, RunsLpWithTheQueueThePaperAndTheFile) {
  TempFolder folder;
  const std::string fake = folder.File("lp");
  const std::string record = folder.File("args");
  std::ofstream(fake) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record << "'\ncp \"$5\" '" << record
                      << ".pdf'\n";
  ::chmod(fake.c_str(), 0755);
  SetPrintQueueProgram(fake);
  const std::string file = folder.File("spool one.pdf");
  std::ofstream(file) << "%PDF-1.4";
  EXPECT_TRUE(SubmitToPrintQueue("Office Laser", "A4", file));
  SetPrintQueueProgram("");
  std::ifstream in(record);
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);) args.push_back(line);
  EXPECT_EQ(args, (std::vector<std::string>{"-d", "Office Laser", "-o", "media=A4", file}));
  EXPECT_TRUE(fs::exists(record + ".pdf"));
  // A program that fails, or none, is a failed submission.
  SetPrintQueueProgram("/bin/false");
  EXPECT_FALSE(SubmitToPrintQueue("Office Laser", "A4", file));
  SetPrintQueueProgram(folder.File("missing"));
  EXPECT_FALSE(SubmitToPrintQueue("Office Laser", "A4", file));
  SetPrintQueueProgram("");
}

}  // namespace
