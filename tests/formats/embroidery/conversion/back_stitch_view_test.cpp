/*
 * Checks the temporary conversion of an embroidery design into back stitches on millimetre cells,
 * and the way back. StitchesToBackStitches does both: with kMakeBackStitches it converts and keeps
 * the old size in a SavedDesignSize, with 0 it restores the design, so both calls need the same
 * object. BackStitchView wraps the pair and restores when it goes out of scope. The outcome is
 * also left in the global ExportStage.
 */
#include "formats/embroidery/conversion/back_stitch_view.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "model/export_state.h"

namespace {

using Rows = std::vector<std::string>;

// Gives both ends in half cells, then colour and style. Comparing whole lists also checks number
// and order.
Rows Lines(const PatternModel& pattern) {
  Rows rows;
  for (const BackStitch& s : pattern.BackStitches)
    rows.push_back(std::to_string(s.X1) + "," + std::to_string(s.Y1) + "-" + std::to_string(s.X2) + "," +
                   std::to_string(s.Y2) + " c" + std::to_string(s.ColorIndex) + " s" + std::to_string(s.Style));
  return rows;
}

class BackStitchViewTest : public ::testing::Test {
 protected:
  // The stage is global, and a conversion over the limit leaves it at kStageTooManyStitches.
  void SetUp() override { ExportRun().ExportStage = kStageIdle; }
  void TearDown() override { ExportRun().ExportStage = kStageIdle; }
};

TEST_F(BackStitchViewTest, ADesignBecomesMillimetreCellsWithAOneCellBorder) {
  ModelBuilder b;
  // The width becomes 1000 / 10 = 100 cells plus a border cell on each side, 102; the height 400 /
  // 10 + 2 = 42. Stitch coordinates become half cells: 2000 / 10 + 2 = 202.
  b.Embroidery(1000, 400).AddColor(1, "CUS", "1", 0).Stitch(0, 0, 1, 1).Stitch(2000, 800, 1);
  PatternModel pattern = b.Build();
  SavedDesignSize saved;
  StitchesToBackStitches(pattern, kMakeBackStitches, saved);
  EXPECT_EQ(pattern.PatternWidth, 102);
  EXPECT_EQ(pattern.PatternHeight, 42);
  EXPECT_EQ(pattern.FabricCountX, 13);
  EXPECT_EQ(pattern.FabricCountY, 13);
  // 100 mm lands on half cell 202, the right edge of cell 101.
  EXPECT_EQ(Lines(pattern), (Rows{"2,2-202,82 c1 s0"}));
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);

  StitchesToBackStitches(pattern, 0, saved);
  EXPECT_EQ(pattern.PatternWidth, 1000);
  EXPECT_EQ(pattern.PatternHeight, 400);
  EXPECT_EQ(pattern.BackStitchCount(), 0);
  EXPECT_EQ(pattern.FabricCountX, 254);

  // The extra margin adds one cell to each dimension, not to each side: 103, not 104.
  StitchesToBackStitches(pattern, kMakeBackStitches | kExtraMarginCell, saved);
  EXPECT_EQ(pattern.PatternWidth, 103);
  EXPECT_EQ(pattern.PatternHeight, 43);
  StitchesToBackStitches(pattern, 0, saved);
}

TEST_F(BackStitchViewTest, StitchesJumpsAndTiesTable) {
  ModelBuilder b;
  b.Embroidery(100, 100).AddColor(1, "CUS", "1", 0).AddColor(2, "CUS", "2", 0);
  // A half cell is the coordinate / 10 + 2 with halves rounded up: 20 gives 4, and in the last
  // record 15 gives 4 and 5 gives 3. A line takes the colour of the stitch it ends at.
  b.Stitch(20, 20, 1)               // the first record a stitch: from the grid's corner
      .Stitch(40, 20, 1)
      .Stitch(44, 20, 1, 4)         // lock stitches and trim markers leave nothing
      .Stitch(40, 20, 1, 5)
      .Stitch(40, 20, 1, 2)
      .Stitch(40, 20, 1, 3)
      .Stitch(100, 100, 1, 1)       // two jumps: only the last one counts
      .Stitch(60, 60, 1, 1)
      .Stitch(60, 80, 1)
      .Stitch(60, 80, 1)            // the same point again: length 0
      .Stitch(15, 5, 2);            // a thread change draws on from the last point
  PatternModel pattern = b.Build();
  SavedDesignSize saved;
  StitchesToBackStitches(pattern, kMakeBackStitches, saved);
  EXPECT_EQ(Lines(pattern), (Rows{"0,0-4,4 c1 s0", "4,4-6,4 c1 s0", "8,8-8,10 c1 s0", "8,10-8,10 c1 s0",
                                  "8,10-4,3 c2 s0"}));
  StitchesToBackStitches(pattern, 0, saved);
}

TEST_F(BackStitchViewTest, AnEmptyDesignHasNoBackStitches) {
  ModelBuilder b;
  // A lone jump sets a position but draws nothing.
  b.Embroidery(10, 10).AddColor(1, "CUS", "1", 0).Stitch(5, 5, 1, 1);
  PatternModel pattern = b.Build();
  SavedDesignSize saved;
  StitchesToBackStitches(pattern, kMakeBackStitches | kStopAboveBackStitchLimit, saved);
  EXPECT_EQ(pattern.BackStitchCount(), 0);
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
  StitchesToBackStitches(pattern, 0, saved);
}

TEST_F(BackStitchViewTest, TheLimitStopsOnlyBeyond32767BackStitches) {
  for (const int stitches : {32767, 32768}) {
    ModelBuilder b;
    b.Embroidery(1000, 1000).AddColor(1, "CUS", "1", 0);
    // Each stitch makes one line, the first from the grid's corner, so back stitches and stitches
    // are equal in number.
    for (int i = 0; i < stitches; ++i) b.Stitch(i % 1000, i / 1000, 1);
    PatternModel pattern = b.Build();
    const std::string before = DumpPattern(pattern);
    // Another stage is set first, to see that a successful conversion sets it to idle itself.
    ExportRun().ExportStage = kStageWriting;
    SavedDesignSize saved;
    StitchesToBackStitches(pattern, kMakeBackStitches | kStopAboveBackStitchLimit, saved);
    if (stitches == 32767) {
      EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
      EXPECT_EQ(pattern.BackStitchCount(), 32767);
      StitchesToBackStitches(pattern, 0, saved);
    } else {
      // Given up: the design is already restored.
      EXPECT_EQ(ExportRun().ExportStage, kStageTooManyStitches);
      EXPECT_EQ(DumpPattern(pattern), before);
    }
    // Without the limit any number is made.
    StitchesToBackStitches(pattern, kMakeBackStitches, saved);
    EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
    EXPECT_EQ(pattern.BackStitchCount(), stitches);
    StitchesToBackStitches(pattern, 0, saved);
    EXPECT_EQ(DumpPattern(pattern), before);
  }
}

TEST_F(BackStitchViewTest, TheGuardRestoresTheDesignEvenWhenTheWriterThrows) {
  ModelBuilder b;
  b.Embroidery(300, 200).AddColor(1, "CUS", "1", 0).Stitch(0, 0, 1, 1).Stitch(100, 50, 1).Stitch(300, 200, 1);
  PatternModel pattern = b.Build();
  const std::string before = DumpPattern(pattern);
  const auto writer = [&pattern] {
    // The view is alive when the exception is thrown, so its destructor restores the design while
    // the stack unwinds.
    BackStitchView view(pattern, kMakeBackStitches | kStopAboveBackStitchLimit | kExtraMarginCell);
    EXPECT_FALSE(view.GaveUp());
    EXPECT_EQ(pattern.BackStitchCount(), 2);
    // 300 / 10 + 2 + 1 = 33: the size comes from the design's width, not from the span of its
    // stitches, which is only 300 / 20 = 15 mm.
    EXPECT_EQ(pattern.PatternWidth, 33);
    throw std::runtime_error("disk full");
  };
  EXPECT_THROW(writer(), std::runtime_error);
  EXPECT_EQ(DumpPattern(pattern), before);
  {
    BackStitchView view(pattern, kMakeBackStitches);
    EXPECT_EQ(pattern.BackStitchCount(), 2);
  }
  EXPECT_EQ(DumpPattern(pattern), before);
}

TEST_F(BackStitchViewTest, TheGuardLeavesAChartAloneAndReportsGivingUp) {
  ModelBuilder chart;
  // The chart has a back stitch of its own, which restoring must not remove.
  chart.Chart(5, 5).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Back(0, 0, 2, 2, 1);
  PatternModel pattern = chart.Build();
  const std::string before = DumpPattern(pattern);
  {
    BackStitchView view(pattern, kMakeBackStitches);
    EXPECT_FALSE(view.GaveUp());
    EXPECT_EQ(DumpPattern(pattern), before);
  }
  EXPECT_EQ(DumpPattern(pattern), before);

  ModelBuilder big;
  big.Embroidery(100, 100).AddColor(1, "CUS", "1", 0);
  // One stitch more than the limit allows.
  for (int i = 0; i < 32768; ++i) big.Stitch(i % 100, 0, 1);
  PatternModel design = big.Build();
  const std::string design_before = DumpPattern(design);
  {
    BackStitchView view(design, kMakeBackStitches | kStopAboveBackStitchLimit);
    // Giving up restores the design at once, so it is compared inside the scope and again after
    // it: the destructor must change nothing more.
    EXPECT_TRUE(view.GaveUp());
    EXPECT_EQ(ExportRun().ExportStage, kStageTooManyStitches);
    EXPECT_EQ(DumpPattern(design), design_before);
  }
  EXPECT_EQ(DumpPattern(design), design_before);
}

}  // namespace
