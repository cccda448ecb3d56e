/*
 * Builds small charts, converts them to stitch lists and compares the records, block order and
 * refusals with worked results. Helpers turn records into short rows such as "S 50,30 b1", so an
 * expected walk can be read point by point. The fixture hands the same options object to each
 * conversion of a test. The list of block colours is shared state outside the pattern: it is
 * cleared before each test, and by hand where one test needs a fresh list between conversions.
 * Where a chart must stay or come back unchanged, its text dump is taken before and compared
 * after.
 */
#include "formats/embroidery/conversion/chart_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "conversion_test_support.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "kit/test_files.h"
#include "model/conversion_state.h"

namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::string>;

// One tie is six records: three times a lock 3 units to the right, then one back on the point.
// Locks(40, 20, 1) gives "L4 43,20 b1" and "L5 40,20 b1" three times over.
Rows Locks(int x, int y, int block) {
  Rows rows;
  for (int i = 0; i < 3; ++i) {
    rows.push_back("L4 " + std::to_string(x + 3) + "," + std::to_string(y) + " b" + std::to_string(block));
    rows.push_back("L5 " + std::to_string(x) + "," + std::to_string(y) + " b" + std::to_string(block));
  }
  return rows;
}

// Flattens the parts in the order given, so an expected list can mix single rows with whole ties.
Rows Join(std::initializer_list<Rows> parts) {
  Rows all;
  for (const Rows& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Entry n - 1 of the result is the colour sewn in block n, since blocks count from 1. The entries
// are widened to int to compare with plain int lists.
std::vector<int> BlockOrder() {
  std::vector<int> order;
  for (const std::int16_t c : Conversion().ExportColorOrder) order.push_back(c);
  return order;
}

// Kinds are the Style values behind StitchRow's letters: 0 stitch, 1 jump, 2 and 3 trim markers, 4
// and 5 locks.
int CountKind(const PatternModel& pattern, int kind) {
  return static_cast<int>(std::count_if(pattern.EmbroideryStitches.begin(), pattern.EmbroideryStitches.end(),
                                        [kind](const PointStitch& s) { return s.Style == kind; }));
}

class ChartConversionTest : public ::testing::Test {
 protected:
  // The list outlives both a conversion and its undo, so entries left by an earlier test would
  // show up in BlockOrder.
  void SetUp() override { Conversion().ExportColorOrder.Clear(); }
  ConversionResult Convert(PatternModel& pattern) { return ConvertCrossesToStitches(pattern, options_); }
  ConversionOptions options_;
};

// A 3 x 2 chart of two colours, shape 0 sewn once, size index 1 (20 units a
// cell), needle point by needle point.
TEST_F(ChartConversionTest, GoldenStitchListOfASmallTwoColourChart) {
  ModelBuilder b;
  b.Chart(3, 2).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "666", 0xFF);
  // Cells count from 1 and cell (x, y) has its top-left corner at (20x, 20y), so (2, 1) starts at
  // 40,20. The chart's middle is taken as half its size: 3 / 2 * 20 = 30 and 2 / 2 * 20 = 20.
  b.Full(1, 1, 1).Full(2, 1, 1).Full(1, 2, 1).Full(3, 1, 2).Full(2, 2, 2).Full(3, 2, 2);
  PatternModel pattern = b.Build();
  const ConversionResult result = Convert(pattern);
  EXPECT_EQ(result.Refusal, ConversionRefusal::kNone);
  EXPECT_EQ(result.SizeIndex, 1);
  EXPECT_FALSE(result.UserShapeFellBack);
  EXPECT_EQ(BlockOrder(), (std::vector<int>{1, 2}));

  // A path of shape 0 has seven points. When it reaches a corner shared with an unsewn cell of the
  // same colour, that neighbour is sewn in full and ends on the corner it was entered by, so the
  // interrupted cross can go on from there. That is why 40,40 stands twice in a row before each
  // neighbour. Block 1 thus has the middle jump and 3 * 7 needle points, block 2 has 3 * 7 with
  // its opening jump counted as the first.
  const Rows expected = Join({
      // Colour 1 from the middle cell (2, 1): a jump to the chart's middle,
      // a jump to the cell's top-left corner, tied in, the first stitch tied.
      {"J 30,20 b1", "J 40,20 b1"}, Locks(40, 20, 1), {"S 50,30 b1"}, Locks(50, 30, 1),
      {"S 40,40 b1"},
      // Bottom-left corner: the left neighbour, entered bottom-right ...
      {"S 40,40 b1", "S 30,30 b1", "S 20,40 b1", "S 40,20 b1", "S 30,30 b1", "S 20,20 b1", "S 40,40 b1"},
      // ... then the one down-left, entered top-right.
      {"S 40,40 b1", "S 20,60 b1", "S 30,50 b1", "S 40,60 b1", "S 20,40 b1", "S 30,50 b1", "S 40,40 b1"},
      {"S 60,20 b1", "S 50,30 b1", "S 60,40 b1", "S 40,20 b1"},
      // Colour 2 from the nearest cell (3, 1): tie-off, jump, tie-in.
      Locks(40, 20, 1), {"J 60,20 b2"}, Locks(60, 20, 2), {"S 70,30 b2"}, Locks(70, 30, 2),
      {"S 60,40 b2"},
      {"S 60,40 b2", "S 40,60 b2", "S 50,50 b2", "S 60,60 b2", "S 40,40 b2", "S 50,50 b2", "S 60,40 b2"},
      {"S 80,20 b2", "S 70,30 b2", "S 80,40 b2"},
      {"S 80,40 b2", "S 60,60 b2", "S 70,50 b2", "S 80,60 b2", "S 60,40 b2", "S 70,50 b2", "S 80,40 b2"},
      {"S 60,20 b2"},
  });
  // The order matters as much as the points: a changed choice of neighbour or start cell fails
  // here even if the same crosses are sewn.
  EXPECT_EQ(StitchRows(pattern), expected);
}

TEST_F(ChartConversionTest, OneColourInCellsBackStitchesAndKnotsGivesThreeBlocks) {
  ModelBuilder b;
  b.Chart(4, 4).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "666", 0xFF);
  b.Full(2, 2, 1).Back(0, 0, 2, 0, 1).Knot(4, 4, 1).Knot(6, 6, 2).Knot(2, 6, 1);
  PatternModel pattern = b.Build();
  Convert(pattern);
  // Cells, back stitches and knots of one colour each take a block of their own, so colour 1 is
  // listed three times. Colour 2 has just a knot and takes one.
  EXPECT_EQ(BlockOrder(), (std::vector<int>{1, 1, 1, 2}));
  // Blocks follow each other: every stitch of block n before block n + 1.
  int block = 0;
  for (const PointStitch& s : pattern.EmbroideryStitches) {
    // Block numbers may repeat but not fall, which keeps a machine from returning to a finished
    // thread.
    EXPECT_GE(s.ColorIndex, block);
    block = s.ColorIndex;
  }
  // Each knot is reached by a jump: its centre at 10 units a half cell.
  std::vector<std::string> knot_jumps;
  for (const PointStitch& s : pattern.EmbroideryStitches)
    if (s.Style == 1 && s.ColorIndex >= 3) knot_jumps.push_back(StitchRow(s));
  // Knot positions are in half cells and sit one cell, or two half cells, in from the origin: (4,
  // 4) gives (4 + 2) * 10 = 60. The two knots of colour 1 come first although the one of colour 2
  // was added between them.
  EXPECT_EQ(knot_jumps, (Rows{"J 60,60 b3", "J 40,80 b3", "J 80,80 b4"}));
}

TEST_F(ChartConversionTest, AMixedCellIsSewnOnceInTheFirstColourAHalfStitchAsAWholeCross) {
  ModelBuilder b;
  b.Chart(5, 5).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "666", 0xFF);
  // The first cell names colour 2 before colour 1, yet it is sewn in block 1: the block order
  // decides, not the order inside the cell.
  b.Cell(2, 2, StitchCell{2, 1, 0, 0, 0}).Cell(4, 4, StitchCell{0, 2, 2, 0, 0});
  PatternModel pattern = b.Build();
  Convert(pattern);
  EXPECT_EQ(BlockOrder(), (std::vector<int>{1, 2}));
  // Counts needle points for each block, seven to a cross. Slot 0 stays unused because blocks
  // count from 1.
  std::vector<int> crosses_per_block(3, 0);
  for (const PointStitch& s : NeedlePoints(pattern)) crosses_per_block[s.ColorIndex] += 1;
  // Block 1: the middle jump and one cross; block 2: the half stitch only.
  EXPECT_EQ(crosses_per_block[1], 1 + 7);
  // The jump that opens the block is the cross's first point, so a jump and six stitches make up
  // the seven.
  EXPECT_EQ(crosses_per_block[2], 7);
}

TEST_F(ChartConversionTest, BackStitchPassesAlongAStraightStitch) {
  for (const int passes : {1, 3}) {
    Conversion().ExportColorOrder.Clear();
    ModelBuilder b;
    b.Chart(10, 10).AddColor(1, "DMC", "310", 0).Back(1, 3, 6, 3, 1);
    PatternModel pattern = b.Build();
    // The second entry sets the passes of back stitches. The first, for crosses, has no effect on
    // this chart.
    options_.Passes = {1, passes, 1};
    Convert(pattern);
    std::vector<int> offsets;
    // Turns units back into half cells from the start of the line: x = 1 lies at (1 + 2) * 10 = 30
    // units, which gives 30 / 10 - 3 = 0.
    for (const PointStitch& s : NeedlePoints(pattern)) offsets.push_back(s.X / 10 - 3);
    // The line of five half cells is sewn in steps of two with a short last step. No jump to the
    // middle comes first, as the chart has no cells.
    if (passes == 1) EXPECT_EQ(offsets, (std::vector<int>{0, 2, 4, 5}));
    else
      EXPECT_EQ(offsets, (std::vector<int>{0, 2, 4, 5, 5, 3, 1, 0, 2, 4, 5, 5, 3, 1, 0, 2, 4, 5}));
  }
}

TEST_F(ChartConversionTest, TheFirstRecordIsAJumpToTheMiddleAndTheFirstStitchIsTied) {
  ModelBuilder b;
  b.Chart(7, 4).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Full(7, 4, 1);
  PatternModel pattern = b.Build();
  options_.SizeIndex = 2;
  Convert(pattern);
  const Rows rows = StitchRows(pattern);
  ASSERT_GE(rows.size(), 10u);
  EXPECT_EQ(rows[0], "J 140,80 b1");  // (3.5, 2) cells at 40 units
  const auto first_stitch = std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return r[0] == 'S'; });
  ASSERT_NE(first_stitch, rows.end());
  const Rows after(first_stitch + 1, first_stitch + 7);
  // All six records of one tie must follow the first stitch, before the next needle point.
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i][0], 'L') << i;
  EXPECT_EQ(CountKind(pattern, 2), 0);
  EXPECT_EQ(CountKind(pattern, 3), 0);
}

TEST_F(ChartConversionTest, TrimMarkersOnlyWhenAsked) {
  ModelBuilder b;
  // The far-apart crosses and the separate back stitch make the thread break off more than once,
  // which gives the markers places to stand.
  b.Chart(7, 4).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Full(7, 4, 1).Back(0, 0, 4, 0, 1);
  PatternModel pattern = b.Build();
  options_.AddTrimMarkers = true;
  Convert(pattern);
  EXPECT_GT(CountKind(pattern, 2), 0);
  EXPECT_EQ(CountKind(pattern, 2), CountKind(pattern, 3));
  // Every pair of markers stands right before a tie-off on the same spot.
  const auto& stitches = pattern.EmbroideryStitches;
  // The stitch list is indexed from 1 up to and including Count().
  for (int i = 1; i <= stitches.Count(); ++i)
    if (stitches[i].Style == 2) {
      // Stops the test before the reads below could run past the end of the list.
      ASSERT_LE(i + 2, stitches.Count());
      EXPECT_EQ(stitches[i + 1].Style, 3);
      EXPECT_EQ(stitches[i + 2].Style, 4);
      // The first lock of a tie lies 3 units to the right of its point, so a marker on that point
      // is 3 units less.
      EXPECT_EQ(stitches[i + 2].X, stitches[i].X + 3);
      EXPECT_EQ(stitches[i + 2].Y, stitches[i].Y);
    }
}

TEST_F(ChartConversionTest, HiddenBackStitchesAreLeftOutWhenAsked) {
  ModelBuilder b;
  // The same diagonal in both directions: the two count as covering each other although their ends
  // are swapped.
  b.Chart(10, 10).AddColor(1, "DMC", "310", 0).Back(2, 2, 6, 6, 1).Back(6, 6, 2, 2, 1);
  const PatternModel chart = b.Build();
  // Conversion writes into the pattern, so each run starts from its own copy of the chart.
  PatternModel both = chart;
  Convert(both);
  EXPECT_EQ(NeedlePoints(both).size(), 4u);  // the diagonal there and back
  Conversion().ExportColorOrder.Clear();
  PatternModel one = chart;
  options_.RemoveHiddenBackStitches = true;
  Convert(one);
  EXPECT_EQ(NeedlePoints(one).size(), 2u);
  // Only the later stitch, from (6, 6) + 2 half cells.
  EXPECT_EQ(StitchRow(NeedlePoints(one)[0]), "J 80,80 b1");
  EXPECT_EQ(StitchRow(NeedlePoints(one)[1]), "S 40,40 b1");
}

TEST_F(ChartConversionTest, UndoLeavesTheChartAsItWas) {
  ModelBuilder b;
  b.Chart(6, 5).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "666", 0xFF);
  // The mixed cell (3, 3) goes to colour 1, which therefore sews three crosses: (1, 1), (2, 2) and
  // (3, 3).
  b.Full(1, 1, 1).Full(2, 2, 1).Cell(3, 3, StitchCell{1, 2, 0, 0, 0x80}).Full(6, 5, 2);
  b.Back(0, 0, 4, 0, 1, 3).Back(4, 0, 4, 4, 1, 0xE1).Knot(3, 3, 2).Texts("Rose", "Ann");
  PatternModel pattern = b.Build();
  const std::string before = DumpPattern(pattern);
  // Turned on so that the undo is also checked after a conversion that looked for hidden back
  // stitches.
  options_.RemoveHiddenBackStitches = true;
  Convert(pattern);
  EXPECT_GT(pattern.EmbroideryStitchCount(), 0);
  EXPECT_FALSE(pattern.IsEmbroideryPattern);
  // The cell whose form byte has the high bit set is sewn like any other.
  int block_one_cross_points = 0;
  for (const PointStitch& s : NeedlePoints(pattern)) block_one_cross_points += s.ColorIndex == 1;
  EXPECT_EQ(block_one_cross_points, 1 + 3 * 7);
  UndoCrossConversion(pattern);
  EXPECT_EQ(DumpPattern(pattern), before);
  // Undo restores the pattern but leaves the shared list alone. The order shows how blocks are
  // laid out: cells of colours 1 and 2, then back stitches of colour 1, then the knot of colour 2.
  // Blocks go by sort first and by colour within it.
  EXPECT_EQ(BlockOrder(), (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(ChartConversionTest, ChartsThatCannotFitAreRefusedUnchanged) {
  ModelBuilder wide;
  // Even at the smallest size, 1639 * 20 = 32,780 units exceeds the 16-bit limit of 32,767.
  wide.Chart(1639, 1).AddColor(1, "DMC", "310", 0).Full(1, 1, 1);
  ModelBuilder many;
  many.Chart(200, 1);
  // 128 colours with cells and back stitches need 256 blocks, one more than the 255 allowed.
  for (int c = 1; c <= 128; ++c) many.AddColor(c, "DMC", std::to_string(c), 0).Full(c, 1, c).Back(0, 0, 2, 0, c);
  for (ModelBuilder* b : {&wide, &many}) {
    PatternModel pattern = b->Build();
    const std::string before = DumpPattern(pattern);
    const ConversionResult result = Convert(pattern);
    EXPECT_NE(result.Refusal, ConversionRefusal::kNone);
    EXPECT_EQ(pattern.EmbroideryStitchCount(), 0);
    EXPECT_EQ(DumpPattern(pattern), before);
  }
}

TEST_F(ChartConversionTest, AChartReachingThe16BitEdgeIsSewnSmaller) {
  ModelBuilder b;
  // At size index 5 the side is 327 * 100 = 32,700 units and fits, but the right edge of the last
  // cell lies at 328 * 100 = 32,800. Size index 4, at 80 units a cell, brings it to 26,240.
  b.Chart(327, 1).AddColor(1, "DMC", "310", 0).Full(327, 1, 1);
  PatternModel pattern = b.Build();
  options_.SizeIndex = 5;
  const ConversionResult result = Convert(pattern);
  EXPECT_EQ(result.SizeIndex, 4);
  std::int32_t largest = 0;
  for (const PointStitch& s : pattern.EmbroideryStitches) largest = std::max(largest, s.X);
  EXPECT_EQ(largest, 328 * 80);
}

TEST_F(ChartConversionTest, HostileUserShapeSettingsSewShapeZero) {
  TempFolder folder;
  fs::create_directories(folder.Path() / "Shapes");
  // This file does exist, one level above the Shapes folder. Its two-point path differs from shape
  // 0, so sewing it would break the comparison below.
  std::ofstream(folder.Path() / "x.esh") << "TL=00;AA\n";
  ModelBuilder b;
  b.Chart(5, 4).AddColor(1, "DMC", "310", 0).Full(2, 2, 1).Full(3, 3, 1).Full(5, 1, 1);
  const PatternModel chart = b.Build();
  PatternModel classic = chart;
  // Sewn with the default options before the loop changes them, to give the reference list.
  Convert(classic);
  for (const std::string setting : {"../x", "1:../../x", "1:../x", "3:Star", "Star", ""}) {
    Conversion().ExportColorOrder.Clear();
    PatternModel pattern = chart;
    options_.CrossStyle = 5;
    options_.UserShape = setting;
    options_.ShapesFolder = (folder.Path() / "Shapes").string();
    options_.DataFolder = (folder.Path() / "Shapes").string();
    const ConversionResult result = Convert(pattern);
    EXPECT_TRUE(result.UserShapeFellBack) << setting;
    EXPECT_EQ(StitchRows(pattern), StitchRows(classic)) << setting;
  }
}

TEST_F(ChartConversionTest, AUserShapeThatMissesACornerStillSewsEveryCell) {
  // The shape only ever returns to its entry corner, so the walk cannot
  // branch to the right neighbour; that cell is sewn after a jump.
  TempFolder folder;
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // conversion reads it.
  std::ofstream(folder.File("Dot.esh")) << "TL=00;55;00\nTR=A0;55;A0\nBR=AA;55;AA\nBL=0A;55;0A\n";
  ModelBuilder b;
  b.Chart(2, 1).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Full(2, 1, 1);
  PatternModel pattern = b.Build();
  options_.CrossStyle = 5;
  options_.UserShape = "1:Dot";
  options_.ShapesFolder = folder.Path().string();
  const ConversionResult result = Convert(pattern);
  EXPECT_FALSE(result.UserShapeFellBack);
  Rows needle;
  for (const PointStitch& s : NeedlePoints(pattern)) needle.push_back(StitchRow(s));
  // The first jump goes to the middle of the 2 x 1 chart, 20,10. Each cell then takes three
  // points, its opening jump included.
  EXPECT_EQ(needle, (Rows{"J 20,10 b1", "J 20,20 b1", "S 30,30 b1", "S 20,20 b1", "J 40,20 b1", "S 50,30 b1",
                          "S 40,20 b1"}));
}

TEST_F(ChartConversionTest, ABlockOfNineIsSewnWithoutAJumpInsideInEveryBuiltInShape) {
  for (int style = 0; style < 5; ++style)
    for (int repeats = 1; repeats <= 3; ++repeats) {
      Conversion().ExportColorOrder.Clear();
      ModelBuilder b;
      b.Chart(3, 3).AddColor(1, "DMC", "310", 0);
      for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x) b.Full(x, y, 1);
      PatternModel pattern = b.Build();
      options_.CrossStyle = style;
      // The first entry sets how often a cross is repeated.
      options_.Passes = {repeats, 1, 1};
      Convert(pattern);
      const std::vector<PointStitch> points = NeedlePoints(pattern);
      // The jump to the middle and the one to the first cross's corner only.
      ASSERT_GE(points.size(), 3u);
      EXPECT_EQ(points[0].Style, 1);
      EXPECT_EQ(points[1].Style, 1);
      // A third jump would mean that the walk failed to reach some cell through a shared corner.
      EXPECT_EQ(CountKind(pattern, 1), 2) << "shape " << style << " R " << repeats;
      // The middle, then every point of nine crosses.
      EXPECT_EQ(points.size(), 1 + 9 * static_cast<std::size_t>(BuiltInCrossShape(style, repeats).PointCount))
          << "shape " << style << " R " << repeats;
    }
}

TEST_F(ChartConversionTest, AFailingConversionLeavesNoStitches) {
  ModelBuilder b;
  b.Chart(3, 3).AddColor(1, "DMC", "310", 0).Full(2, 2, 1);
  PatternModel pattern = b.Build();
  const std::string before = DumpPattern(pattern);
  options_.Passes = {5000, 1, 1};  // no shape holds that many repetitions
  EXPECT_THROW(Convert(pattern), std::length_error);
  // The exception must not leave a half-filled stitch list behind.
  EXPECT_EQ(DumpPattern(pattern), before);
}

TEST_F(ChartConversionTest, AnEmptyChartGivesNoStitches) {
  ModelBuilder b;
  b.Chart(3, 3);
  PatternModel pattern = b.Build();
  const ConversionResult result = Convert(pattern);
  EXPECT_EQ(result.Refusal, ConversionRefusal::kNone);
  // With nothing to sew, even the jump to the middle is left out.
  EXPECT_EQ(pattern.EmbroideryStitchCount(), 0);
  EXPECT_TRUE(BlockOrder().empty());
}

}  // namespace
