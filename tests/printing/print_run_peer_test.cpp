// The print run through the Qt printer into a PDF file, which poppler's
// pdfinfo reads: it has as many pages as the preview run of the same
// pattern made page images. A print queue gets its job from lp only at a
// good run's end. (The PDF file printer: pdf_file_printer_test.cpp.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "kit/run_program.h"
#include "kit/test_files.h"
#include "page_routine_support.h"
#include "printing/print_queue_submit.h"
#include "printing/print_target.h"
#include "qt_print_run_support.h"

namespace {

namespace fs = std::filesystem;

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
