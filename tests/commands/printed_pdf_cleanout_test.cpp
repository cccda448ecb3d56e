// A file the PDF file printer kept, and a file of the user's of that name,
// outlive the next export that empties its folder first ("Empty destination
// folder before exporting"): the printed files are in the documents folder,
// which no export empties.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "export_fakes.h"
#include "printing/printed_pdf_file.h"
#include "services/message_catalog.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPictureCode = 1281;
constexpr std::array<ExportWriterRow, 1> kPictureRow{{{kPictureCode, FakeWriters::Write, {}, nullptr}}};

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PrintedPdfAndTheExport, APrintedFileSurvivesAnExportThatEmptiesItsFolder) {
  ExportStateScope state;
  ScopedExportWriters writers(kPictureRow);
  TempFolder home;
  const fs::path documents = home.Path() / "Documents";
  const fs::path exports = documents / "Tolvarenne Exports";
  const fs::path sources = home.Path() / "patterns";
  const fs::path work = home.Path() / "work";
  for (const fs::path& folder : {exports, sources, work}) fs::create_directories(folder);
  MainState().DocumentsFolder = documents.string();
  MainState().ExportsFolder = exports.string();
  MainState().InstanceTempFolder = work.string();
  MainState().CurrentPatternPath = (sources / "rose.uxs").string();
  MainState().ExportVersionMask.fill(~0u);
  Settings& s = Setting();
  s.ReadPath = sources.string();
  s.ExportTo = exports.string();  // the default exports folder: emptied without a question
  s.CleanOut = true;
  s.OverWrit = 0;
  std::ofstream(documents / "rose-print.pdf") << "the user's own";
  std::ofstream(exports / "older export.bmp") << "an earlier export";

  // Printed on the PDF file printer: a private spool in the work folder.
  const std::string spool = (work / "spool-a1.pdf").string();
  std::ofstream(spool) << "%PDF-1.4 the printed pages";
  ::chmod(spool.c_str(), 0600);
  const std::string printed = KeepPrintedPdf(spool);
  ASSERT_EQ(printed, (documents / "rose-print (2).pdf").string());
  ASSERT_EQ(TakePrintedPdfReport().MessageCode, message_code::kPrintedToFile);

  // The next export, with its folder emptied first.
  FakeItem rose;
  rose.Path = (sources / "rose.uxs").string();
  rose.Model = std::make_shared<const PatternModel>(SmallChart());
  FakeSource source(Pattern(), {rose});
  FakeView view(kPictureCode);
  RunFormatChoice(Pattern(), source, view);
  StartExportClicked(Pattern(), source, view);
  ASSERT_EQ(ExportRun().ExportedCount, 1);
  EXPECT_EQ(FilesIn(exports), std::vector<std::string>{"Picture.bmp"});  // emptied, then written

  EXPECT_EQ(FilesIn(documents), (std::vector<std::string>{"Tolvarenne Exports", "rose-print (2).pdf", "rose-print.pdf"}));
  EXPECT_EQ(ReadWholeFile(printed), "%PDF-1.4 the printed pages");
  EXPECT_EQ(ReadWholeFile(documents / "rose-print.pdf"), "the user's own");
}

}  // namespace
