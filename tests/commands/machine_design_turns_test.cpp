// Quarter turns and mirrors of machine designs on the model.
#include "commands/machine_design_turns.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "kit/model_builder.h"
#include "kit/pattern_dump.h"

namespace {

// 10 mm wide and 20 mm high, with stitches at the corners and inside.
PatternModel Embroidery() {
  // The first two arguments are the pattern's size in tenths of a millimetre, while stitches count
  // in 0.05 mm, so this box spans 200 by 400 stitch units. The off-centre stitch at x 37 tells a
  // mirror from a plain swap of corners.
  return ModelBuilder()
      .Embroidery(100, 200)
      .AddColor(1, "MAD", "1000", Color{0x102030})
      .Stitch(0, 0, 1)
      .Stitch(200, 0, 1, 1)
      .Stitch(37, 400, 1)
      .Stitch(200, 400, 1, 2)
      .Build();
}

// The same 100 by 200 size as a quilt, whose points are in micrometres: the box spans 10000 by
// 20000. The third argument of the second point marks it as a jump.
PatternModel TurnedQuilt() {
  return ModelBuilder().Quilt(100, 200).QuiltAt(0, 0).QuiltAt(10000, 5, true).QuiltAt(3700, 20000).Build();
}

// Reads whichever list the pattern's type uses, in stored order, so a comparison also catches
// points that were reordered.
std::vector<std::pair<int, int>> Points(const PatternModel& p) {
  std::vector<std::pair<int, int>> points;
  if (p.IsEmbroideryPattern)
    for (const PointStitch& s : p.EmbroideryStitches) points.emplace_back(s.X, s.Y);
  else
    for (const QuiltPoint& q : p.QuiltPoints) points.emplace_back(q.X, q.Y);
  return points;
}

TEST(MachineDesignTurns, EachButtonMovesThePointsInsideTheBox) {
  struct Case {
    std::int16_t index;
    std::vector<std::pair<int, int>> stitches;  // in 0.05 mm
    std::vector<std::pair<int, int>> quilt;     // in micrometres
    int width, height;
  };
  // With W and H the box in point units, 21 maps (x, y) to (y, W - x), 22 to (H - y, x), 23 to (W
  // - x, y) and 24 to (x, H - y). Stitch (37, 400) under 21 becomes (400, 200 - 37) = (400, 163);
  // quilt point (10000, 5) under 22 becomes (20000 - 5, 10000). The two quarter turns also swap
  // width and height.
  const Case cases[] = {
      {21, {{0, 200}, {0, 0}, {400, 163}, {400, 0}}, {{0, 10000}, {5, 0}, {20000, 6300}}, 200, 100},
      {22, {{400, 0}, {400, 200}, {0, 37}, {0, 200}}, {{20000, 0}, {19995, 10000}, {0, 3700}}, 200, 100},
      {23, {{200, 0}, {0, 0}, {163, 400}, {0, 400}}, {{10000, 0}, {0, 5}, {6300, 20000}}, 100, 200},
      {24, {{0, 400}, {200, 400}, {37, 0}, {200, 0}}, {{0, 20000}, {10000, 19995}, {3700, 0}}, 100, 200},
  };
  for (const Case& c : cases) {
    PatternModel stitches = Embroidery();
    ASSERT_TRUE(TurnMachineDesign(stitches, c.index)) << c.index;
    EXPECT_EQ(Points(stitches), c.stitches) << c.index;
    EXPECT_EQ(stitches.PatternWidth, c.width) << c.index;
    EXPECT_EQ(stitches.PatternHeight, c.height) << c.index;
    PatternModel quilt = TurnedQuilt();
    ASSERT_TRUE(TurnMachineDesign(quilt, c.index)) << c.index;
    EXPECT_EQ(Points(quilt), c.quilt) << c.index;
    EXPECT_EQ(quilt.PatternWidth, c.width) << c.index;
  }
}

TEST(MachineDesignTurns, OnlyTheCoordinatesChange) {
  PatternModel p = Embroidery();
  ASSERT_TRUE(TurnMachineDesign(p, 22));
  // The list is indexed from 1 here: entry 2 is the second stitch added, the one built with style
  // 1.
  EXPECT_EQ(p.EmbroideryStitches[2].Style, 1);
  EXPECT_EQ(p.EmbroideryStitches[4].Style, 2);
  EXPECT_EQ(p.EmbroideryStitches[4].ColorIndex, 1);
  PatternModel q = TurnedQuilt();
  ASSERT_TRUE(TurnMachineDesign(q, 21));
  EXPECT_EQ(q.QuiltPoints[2].Jump, 1);
}

TEST(MachineDesignTurns, SequencesThatUndoEachOtherGiveTheDesignBack) {
  const std::vector<std::vector<std::int16_t>> sequences = {
      {21, 21, 21, 21}, {22, 22, 22, 22}, {21, 22}, {22, 21}, {23, 23}, {24, 24}};
  for (const PatternModel& start : {Embroidery(), TurnedQuilt()}) {
    for (const auto& sequence : sequences) {
      PatternModel p = start;
      // Each turn has to use the size left by the one before, since a quarter turn swaps width and
      // height; using the starting size would shift the points of this oblong box.
      for (std::int16_t index : sequence) ASSERT_TRUE(TurnMachineDesign(p, index));
      EXPECT_EQ(DumpPattern(p), DumpPattern(start));
    }
    // Both mirrors together equal a half turn, (W - x, H - y). Stitch (37, 400) goes through (163,
    // 400) to (163, 0) by mirrors, and through (400, 163) to (163, 0) by two turns.
    PatternModel mirrored = start, half_turned = start;
    TurnMachineDesign(mirrored, 23);
    TurnMachineDesign(mirrored, 24);
    TurnMachineDesign(half_turned, 21);
    TurnMachineDesign(half_turned, 21);
    EXPECT_EQ(DumpPattern(mirrored), DumpPattern(half_turned));
  }
}

TEST(MachineDesignTurns, FourQuarterTurnsOfAMillionStitchesGiveTheDesignBack) {
  ModelBuilder builder;
  builder.Embroidery(3000, 2000).AddColor(1, "MAD", "1000", Color{0x102030});
  PatternModel p = builder.Build();
  // The remainders keep x within 0 to 6000 and y within 0 to 4000, exactly the 3000 by 2000 box in
  // stitch units.
  for (int k = 0; k < 1'000'000; ++k)
    p.EmbroideryStitches.Add(PointStitch{static_cast<std::int16_t>(k * 7 % 6001),
                                         static_cast<std::int16_t>(k * 13 % 4001), 1, 0});
  const std::string before = DumpPattern(p);
  for (int turn = 0; turn < 4; ++turn) ASSERT_TRUE(TurnMachineDesign(p, 22));
  EXPECT_EQ(DumpPattern(p), before);
}

TEST(MachineDesignTurns, APointTheTypeCannotHoldLeavesTheDesignUnchanged) {
  // A stitch far outside its box would land beyond 32 bits.
  PatternModel p = Embroidery();
  // Mirroring gives 200 + 2147483648, just above the 32-bit maximum of 2147483647. The bad stitch
  // is the third, so the unchanged dump also shows that the valid stitches before it were not left
  // moved.
  p.EmbroideryStitches[3].X = std::numeric_limits<std::int32_t>::min();
  const std::string before = DumpPattern(p);
  EXPECT_FALSE(TurnMachineDesign(p, 23));
  EXPECT_EQ(DumpPattern(p), before);
}

TEST(MachineDesignTurns, TheLargestDesignTurnsWhole) {
  // 3,276.7 mm wide: its right edge lies at 65,534 units of 0.05 mm.
  ModelBuilder builder;
  builder.Embroidery(32767, 100).AddColor(1, "MAD", "1000", Color{0x102030});
  PatternModel wide = builder.Build();
  wide.EmbroideryStitches.Add(PointStitch{0, 0, 1, 0});
  wide.EmbroideryStitches.Add(PointStitch{65534, 200, 1, 0});
  ASSERT_TRUE(TurnMachineDesign(wide, 21));
  EXPECT_EQ(wide.PatternWidth, 100);
  EXPECT_EQ(wide.PatternHeight, 32767);
  // The first stitch lands at y = 65534 - 0, which 16 bits with a sign could not hold, so this
  // fails if a coordinate is narrowed on the way.
  EXPECT_EQ(wide.EmbroideryStitches[1], (PointStitch{0, 65534, 1, 0}));
  EXPECT_EQ(wide.EmbroideryStitches[2], (PointStitch{200, 0, 1, 0}));
}

TEST(MachineDesignTurns, ChartsAndOtherButtonsAreLeftAlone) {
  PatternModel chart = ModelBuilder().Chart(4, 4).AddColor(1, "DMC", "310", Color{0}).Full(1, 1, 1).Build();
  const std::string before = DumpPattern(chart);
  EXPECT_FALSE(TurnMachineDesign(chart, 21));
  EXPECT_EQ(DumpPattern(chart), before);
  PatternModel p = Embroidery();
  // 20 and 25 lie directly either side of the accepted range 21 to 24.
  EXPECT_FALSE(TurnMachineDesign(p, 20));
  EXPECT_FALSE(TurnMachineDesign(p, 25));
}

}  // namespace
