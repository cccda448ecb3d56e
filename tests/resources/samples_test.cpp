// The sample patterns read back with the program's own reader.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "formats/uxs/uxs_reader.h"
#include "installed_tree.h"
#include "kit/test_files.h"
#include "model/cell_classification.h"
#include "model/main_state.h"

namespace {

class SamplesTest : public ::testing::Test {
 protected:
  void TearDown() override { MainState() = MainWindowState{}; }
  // The reader takes its path from the main state, so that is set first. The checks are EXPECT
  // because ASSERT cannot be used in a function that returns a value; after a failed read the test
  // goes on with whatever the pattern holds.
  static PatternModel Read(const std::string& name) {
    PatternModel pattern;
    MainState().CurrentPatternPath = (ProgramFolder() / "Samples" / name).string();
    EXPECT_TRUE(ReadUxsFile(pattern)) << name;
    EXPECT_TRUE(IsPatternSizeValid(pattern)) << name;
    return pattern;
  }
  static void ExpectDmcColoursWithOurSymbols(const PatternModel& pattern) {
    std::set<std::string> faces;
    for (const SymbolFontFile& font : kSymbolFonts) faces.insert(font.Face);
    ASSERT_GT(pattern.ColorCount, 0);
    // Palette colours are counted from 1, so ColorCount itself is a valid index.
    for (int i = 1; i <= pattern.ColorCount; ++i) {
      const PaletteEntry& e = pattern.Palette[static_cast<std::size_t>(i)];
      EXPECT_EQ(e.BrandCode[0], "DMC");
      EXPECT_FALSE(e.FlossNumber[0].empty());
      EXPECT_EQ(faces.count(e.SymbolFont), 1u) << e.SymbolFont;
      // Code 32 is the space and shows nothing, so a visible symbol starts at 33.
      EXPECT_GE(e.SymbolCode, 33);
    }
  }
};

TEST_F(SamplesTest, TheChartHoldsEveryKindOfStitch) {
  const PatternModel chart = Read("Sampler.uxs");
  EXPECT_TRUE(chart.IsChart());
  ExpectDmcColoursWithOurSymbols(chart);
  std::set<int> kinds;
  bool petites = false;
  for (int y = 1; y <= chart.PatternHeight; ++y)
    for (int x = 1; x <= chart.PatternWidth; ++x) {
      StitchCell cell = chart.Grid.Get(x, y);
      if (cell.IsEmpty()) continue;
      kinds.insert(ClassifyCellStitches(cell, 0));
      // The part list is shared and belongs to the cell classified last, so it must be read before
      // the next cell is classified. Element -1 holds the exclusive end of the parts, which start
      // at 1.
      const CellParts& parts = CellPartList();
      for (int i = 1; i < parts[-1]; ++i) {
        kinds.insert(parts[i]);
        // The four petite kinds have consecutive codes from kCellPetite0.
        petites = petites || (parts[i] >= kCellPetite0 && parts[i] <= kCellPetite0 + 3);
      }
    }
  for (const int kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})  // full to mixed
    EXPECT_EQ(kinds.count(kind), 1u) << "kind " << kind;
  EXPECT_TRUE(petites);
  EXPECT_GT(chart.BackStitchCount(), 0);
  EXPECT_GT(chart.KnotCount(), 0);
  EXPECT_GT(chart.BeadCount(), 0);
  std::set<int> styles;
  for (const BackStitch& s : chart.BackStitches) styles.insert(s.Style);
  EXPECT_GE(styles.size(), 3u);
  bool blend = false;
  for (int i = 1; i <= chart.ColorCount; ++i) blend = blend || chart.Palette[static_cast<std::size_t>(i)].HasBlend();
  EXPECT_TRUE(blend);
}

TEST_F(SamplesTest, TheEmbroideryDesignHasSeveralColoursAndJumps) {
  const PatternModel design = Read("Flower.uxs");
  EXPECT_TRUE(design.IsEmbroideryPattern);
  ExpectDmcColoursWithOurSymbols(design);
  EXPECT_GE(design.ColorCount, 3);
  EXPECT_GT(design.EmbroideryStitchCount(), 100);
  EXPECT_GT(design.EmbroideryJumpCount, 0);
  std::set<int> colours;
  for (const PointStitch& s : design.EmbroideryStitches) colours.insert(s.ColorIndex);
  // The stitches must use as many different colours as the palette counts, so a palette colour
  // without a stitch would fail.
  EXPECT_EQ(static_cast<int>(colours.size()), design.ColorCount);
}

// What is checked is the smallest X and the smallest Y over the whole path, which may come from
// different points; the first point itself need not be at 0, 0. Points at (0, 5) and (7, 0) would
// pass.
TEST_F(SamplesTest, TheQuiltingPathStartsAtTheOrigin) {
  const PatternModel quilt = Read("Loops.uxs");
  EXPECT_TRUE(quilt.IsQuiltPattern);
  EXPECT_GT(quilt.QuiltPointCount(), 100);
  // Starting from the largest value makes an empty path fail the checks for 0 instead of passing
  // them.
  std::int32_t min_x = INT32_MAX, min_y = INT32_MAX;
  for (const QuiltPoint& q : quilt.QuiltPoints) {
    min_x = std::min(min_x, q.X);
    min_y = std::min(min_y, q.Y);
  }
  EXPECT_EQ(min_x, 0);
  EXPECT_EQ(min_y, 0);
}

}  // namespace
