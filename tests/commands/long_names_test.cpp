// A pattern named with as many bytes as a file name may hold still gives
// names the system takes: the printed PDF file and the numbered export
// names cut the pattern's name where a character ends, so that the name
// with its highest number fits in 255 bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/path_helpers.h"
#include "commands/export_output_names.h"
#include "kit/test_files.h"
#include "model/export_names.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "printing/printed_pdf_file.h"
#include "services/message_catalog.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace long_names_test {

constexpr char kEuro[] = "\xE2\x82\xAC";  // three bytes

// A name of `bytes` bytes with a three-byte character over each cut: the
// printed PDF file's at byte 238, the numbered export names' (".pat") at
// byte 243.
std::string LongName(std::size_t bytes) {
  std::string name = std::string(237, 'a') + kEuro + "bb" + kEuro;
  name += std::string(bytes - name.size(), 'c');
  return name;
}

class LongNames : public testing::TestWithParam<std::size_t> {
 protected:
  void TearDown() override { MainState() = MainWindowState{}; }
  TempFolder folder_;
};

TEST_P(LongNames, ThePrintedPdfFileIsCutWhereACharacterEnds) {
  const std::string documents = folder_.File("Documents");
  fs::create_directories(documents);
  MainState().DocumentsFolder = documents;
  MainState().CurrentPatternPath = "/patterns/" + LongName(GetParam()) + ".uxs";
  const std::string cut = std::string(237, 'a');
  for (const std::string expected : {cut + "-print.pdf", cut + "-print (2).pdf"}) {
    const std::string spool = folder_.File("spool.pdf");
    std::ofstream(spool) << "%PDF-1.4 the printed pages";
    EXPECT_EQ(KeepPrintedPdf(spool), documents + "/" + expected);
    EXPECT_EQ(ReadWholeFile(documents + "/" + expected), "%PDF-1.4 the printed pages");
  }
  EXPECT_EQ(TakePrintedPdfReport().MessageCode, message_code::kPrintedToFile);
  // The longest numbered name fits as well.
  EXPECT_LE((cut + "-print (1000).pdf").size(), 255u);
}

TEST_P(LongNames, TheNumberedExportNamesAreCutWhereACharacterEnds) {
  const std::string base = LongName(GetParam());
  const std::string cut = std::string(237, 'a') + kEuro + "bb";
  ASSERT_EQ(cut.size(), 242u);
  EXPECT_EQ(NumberedBaseName(base, "pat"), cut);
  EXPECT_LE((cut + " (10000).pat").size(), 255u);
  ExportNameNumbers numbers;
  for (const std::string expected : {cut + ".pat", cut + " (2).pat", cut + " (3).pat"}) {
    const std::vector<std::optional<std::string>> found = {
        FindFreeOutputName(folder_.Path().string(), base, "pat", {}),
        numbers.FindFree(folder_.Path().string(), base, "pat", {}),
        FindFreeExportName(folder_.Path().string(), base, "pat")};
    for (const auto& path : found) EXPECT_EQ(path, folder_.File(expected));
    // The system takes the name.
    std::ofstream(folder_.File(expected)) << "an export";
    EXPECT_TRUE(fs::is_regular_file(folder_.File(expected))) << expected;
  }
}

// A copy of a taken long name carries its number, though its name is cut:
// without it the cut name would be a second name for the same pattern.
TEST_P(LongNames, ANumberedCopyOfALongNameKeepsItsNumber) {
  const std::string base(FitFileName(LongName(GetParam()), 4));  // with ".pat", a name the system takes
  const std::string cut = std::string(237, 'a') + kEuro + "bb";
  std::ofstream(folder_.File(base + ".pat")) << "the user's file";
  ExportNameNumbers numbers;
  const std::string folder = folder_.Path().string();
  const std::vector<std::optional<std::string>> found = {
      FindFreeOutputName(folder, base, "pat", {}, kFirstCopyNumber),
      numbers.FindFree(folder, base, "pat", {}, kFirstCopyNumber),
      FindFreeExportName(folder, base, "pat", kFirstCopyNumber)};
  for (const auto& path : found) EXPECT_EQ(path, folder_.File(cut + " (2).pat"));
  const Settings saved = Setting();
  Setting().ExportTo = folder;
  Setting().ExportAs = 257;
  ExportRun().ExportOutputPath = folder_.File(base + ".pat");
  EXPECT_EQ(MakeUniqueExportName(0), folder_.File(cut + " (2).pat"));
  Setting() = saved;
  ExportRun() = ExportRunState{};
}

INSTANTIATE_TEST_SUITE_P(Bytes, LongNames, testing::Values(246, 250, 255));

TEST(NumberedBaseName, AShortNameIsNotCut) {
  EXPECT_EQ(NumberedBaseName("rose", "pat"), "rose");
  const std::string longest = std::string(243, 'a');
  EXPECT_EQ(NumberedBaseName(longest, "pat"), longest);
  EXPECT_EQ(NumberedBaseName(longest + "b", "pat"), longest);
}

}  // namespace long_names_test
