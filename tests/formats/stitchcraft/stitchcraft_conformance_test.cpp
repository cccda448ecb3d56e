// Reads every StitchCraft file of the shared data and writes it back with
// our writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "formats/stitchcraft/stitchcraft_format.h"
#include "formats/stitchcraft/stitchcraft_reader.h"
#include "formats/stitchcraft/stitchcraft_writer.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "scc_fields_dump.h"

namespace {

// Gives the paths sorted, so the run order does not depend on how the file system lists them. The
// list is empty when there is no data folder, which makes the test skip.
std::vector<std::filesystem::path> SccFiles() {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path folder = SharedDataFolder() / "crossstitch";
  // With an empty shared folder the path would be a relative "crossstitch", so that case is ruled
  // out separately.
  if (SharedDataFolder().empty() || !std::filesystem::is_directory(folder)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && ToUpperAscii(entry.path().extension().string()) == ".SCC")
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The reader takes its path and modes from the global main state, so they are set before the call
// and the whole state is reset after it. The result goes to read, which leaves the return value
// for the pattern.
PatternModel ReadIn(const std::string& path, bool scan_only, bool size_only, bool& read) {
  MainState().CurrentPatternPath = path;
  MainState().ScanOnlyMode = scan_only;
  MainState().SizeOnlyMode = size_only;
  PatternModel m;
  ResetPattern(m);
  read = ReadStitchCraftFile(m);
  MainState() = MainWindowState{};
  return m;
}

// What our writer's copy keeps: the symbols become the index + 32, the
// rest of the palette's fields, the grid, back stitches and marks stay.
TEST(StitchCraftConformance, RealFilesReadAndSurviveOurWriter) {
  const std::vector<std::filesystem::path> files = SccFiles();
  if (files.empty()) GTEST_SKIP() << "no .scc file under the shared data folder's crossstitch/";
  TempFolder temp;
  for (const std::filesystem::path& path : files) {
    SCOPED_TRACE(path.string());
    bool read = false;
    const PatternModel scanned = ReadIn(path.string(), true, false, read);
    ASSERT_TRUE(read);
    // A file of an unlisted version also reads with success but stays empty, and the comparisons
    // below would then hold without proving anything.
    EXPECT_NE(std::find(std::begin(scc::kReadVersions), std::end(scc::kReadVersions), scanned.FileVersionText),
              std::end(scc::kReadVersions))
        << "version " << scanned.FileVersionText;

    const PatternModel sized = ReadIn(path.string(), false, true, read);
    ASSERT_TRUE(read);
    const PatternModel whole = ReadIn(path.string(), false, false, read);
    ASSERT_TRUE(read);
    EXPECT_EQ(whole.PatternWidth, sized.PatternWidth);
    EXPECT_EQ(whole.PatternHeight, sized.PatternHeight);
    // One quarter is enough here, because the reader gives all four the same colour. Index 0 is an
    // empty cell.
    for (int x = 1; x <= whole.PatternWidth; ++x)
      for (int y = 1; y <= whole.PatternHeight; ++y) ASSERT_LE(whole.Grid.Get(x, y).TopLeft, whole.ColorCount);
    for (const BackStitch& b : whole.BackStitches) EXPECT_LE(b.ColorIndex, whole.ColorCount);

    const std::string copy = temp.File("copy.scc");
    WriteStitchCraftFile(whole, copy);
    ASSERT_EQ(ExportRun().ExportStage, 0);
    const PatternModel again = ReadIn(copy, false, false, read);
    ASSERT_TRUE(read);
    EXPECT_EQ(SccFieldsDump(again), SccFieldsDump(whole));
    // Colour 1 gets 33 and colour 223 gets 255; later colours stay at 255.
    for (int i = 1; i <= whole.ColorCount; ++i)
      EXPECT_EQ(again.Palette[static_cast<std::size_t>(i)].SymbolCode, std::min(i + 32, 255)) << i;
  }
}

}  // namespace
