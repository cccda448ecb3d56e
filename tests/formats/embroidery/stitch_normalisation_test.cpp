/*
 * Checks how a finished stitch design is moved to the corner, doubled, optionally flipped and, on
 * request, shrunk. Each test builds a model from plain file points, pairs it with the extents of
 * those points and hands both to NormalizeStitchDesign, which changes the records in place. The
 * extents go in by reference and are checked afterwards too, since shrinking alters them while
 * moving does not. Pattern sizes are in file units, whereas record coordinates are twice as large.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "formats/embroidery/stitch_normalisation.h"
#include "model/pattern_model.h"

namespace {

// All points get colour 1 and style 0. The model already has a record 0 after ResetPattern, so
// points[0] becomes EmbroideryStitches[1], and the tests index from 1.
PatternModel Design(const std::vector<std::pair<int, int>>& points) {
  PatternModel pattern;
  ResetPattern(pattern);
  pattern.IsEmbroideryPattern = true;
  for (const auto& [x, y] : points)
    pattern.EmbroideryStitches.Add({x, y, 1, 0});
  return pattern;
}

// Works out the box a reader would have gathered while decoding. An empty list leaves the start
// values as they are.
StitchExtents ExtentsOf(const std::vector<std::pair<int, int>>& points) {
  StitchExtents e{kExtentsMinimumStart, kExtentsMaximumOfPoints, kExtentsMinimumStart, kExtentsMaximumOfPoints};
  for (const auto& [x, y] : points) {
    e.MinX = std::min(e.MinX, x);
    e.MaxX = std::max(e.MaxX, x);
    e.MinY = std::min(e.MinY, y);
    e.MaxY = std::max(e.MaxY, y);
  }
  return e;
}

TEST(StitchNormalisation, ADesignWithoutRecordsIsRefused) {
  PatternModel pattern = Design({});
  // A minimum of 65536 above a maximum of 0 is the state before any move has been recorded.
  StitchExtents extents{65536, 0, 65536, 0};
  EXPECT_THROW(NormalizeStitchDesign(pattern, extents, false), std::length_error);
  EXPECT_EQ(pattern.PatternWidth, 0);
}

TEST(StitchNormalisation, RecordsWithoutExtentsAreOneMillimetreSquare) {
  PatternModel pattern = Design({{5, 5}});
  StitchExtents extents{65536, 0, 65536, 0};
  NormalizeStitchDesign(pattern, extents, false);
  // Without usable extents the size falls back to 10 by 10. At 254 counts to the inch, which is 10
  // to the millimetre, that is 1 mm each way.
  EXPECT_EQ(pattern.PatternWidth, 10);
  EXPECT_EQ(pattern.PatternHeight, 10);
  EXPECT_EQ(pattern.FabricCountX, 254);
  EXPECT_EQ(pattern.FabricCountY, 254);
  EXPECT_TRUE(pattern.Grid.IsVirtual());
  EXPECT_EQ(pattern.Grid.Width(), 10);
}

TEST(StitchNormalisation, MovesDoublesAndFlips) {
  const std::vector<std::pair<int, int>> points{{-20, 30}, {40, -10}, {10, 5}};
  for (bool y_down : {false, true}) {
    PatternModel pattern = Design(points);
    StitchExtents extents = ExtentsOf(points);
    NormalizeStitchDesign(pattern, extents, y_down);
    // The spans are 40 - (-20) = 60 and 30 - (-10) = 40, in file units and the same for both Y
    // directions.
    EXPECT_EQ(pattern.PatternWidth, 60);
    EXPECT_EQ(pattern.PatternHeight, 40);
    const auto& s = pattern.EmbroideryStitches;
    EXPECT_EQ(s[1].X, 0);
    EXPECT_EQ(s[2].X, 120);
    // X becomes 2 * (x - MinX): 2 * (10 + 20) = 60. With Y down the same rule gives 2 * (5 + 10) =
    // 30 for the third point; with Y up it is 2 * (MaxY - y) = 2 * (30 - 5) = 50.
    EXPECT_EQ(s[3].X, 60);
    // Y up: the highest file point lands on row 0.
    EXPECT_EQ(s[1].Y, y_down ? 80 : 0);
    EXPECT_EQ(s[2].Y, y_down ? 0 : 80);
    EXPECT_EQ(s[3].Y, y_down ? 30 : 50);
    EXPECT_EQ(extents.MinX, -20);  // the extents stay in file units
  }
}

TEST(StitchNormalisation, SpanLimitsAndTheWholeWidth) {
  {
    // Every point keeps its place however far from the corner it lies.
    PatternModel pattern = Design({{0, 0}, {32767, 1}, {16383, 0}, {20000, 1}});
    StitchExtents extents = ExtentsOf({{0, 0}, {32767, 1}});
    NormalizeStitchDesign(pattern, extents, true);
    // 32767 is the widest span accepted. Doubled it is 65534, so a stored coordinate may exceed
    // the signed 16-bit range, as 40000 does below.
    EXPECT_EQ(pattern.PatternWidth, 32767);
    EXPECT_EQ(pattern.EmbroideryStitches[1].X, 0);
    EXPECT_EQ(pattern.EmbroideryStitches[2].X, 65534);
    EXPECT_EQ(pattern.EmbroideryStitches[3].X, 32766);
    EXPECT_EQ(pattern.EmbroideryStitches[4].X, 40000);
    EXPECT_EQ(pattern.ReadScale, 1);
  }
  {
    // Far from the file's origin, on both sides.
    PatternModel pattern = Design({{-400000, 35000}, {-367233, 35100}});
    // Only the span counts, not the distance from the origin: -367233 + 400000 = 32767. Y is up
    // here, so 35100 lands on 0 and 35000 on 2 * 100 = 200.
    StitchExtents extents = ExtentsOf({{-400000, 35000}, {-367233, 35100}});
    NormalizeStitchDesign(pattern, extents, false);
    EXPECT_EQ(pattern.PatternWidth, 32767);
    EXPECT_EQ(pattern.EmbroideryStitches[2], (PointStitch{65534, 0, 1, 0}));
    EXPECT_EQ(pattern.EmbroideryStitches[1], (PointStitch{0, 200, 1, 0}));
  }
  // The span is 32768, one more than the limit.
  PatternModel pattern = Design({{-1, 0}, {32767, 1}});
  StitchExtents extents = ExtentsOf({{-1, 0}, {32767, 1}});
  EXPECT_THROW(NormalizeStitchDesign(pattern, extents, true), std::overflow_error);
  EXPECT_EQ(pattern.EmbroideryStitches[1].X, -1);  // nothing changed
  // The fabric count is still the one the model had before the call, so the refusal comes before
  // any field is written.
  EXPECT_EQ(pattern.FabricCountX, 13);

}

TEST(StitchNormalisation, FlatDesignsAreOneUnitAcross) {
  // A vertical line, a horizontal one and a single point.
  const std::vector<std::pair<int, int>> lines[] = {{{5, 0}, {5, 9}}, {{-3, 7}, {12, 7}}, {{4, 4}, {4, 4}}};
  // A span of 0 is raised to 1, so the vertical line is 1 by 9 and the doubled point 1 by 1.
  const std::pair<int, int> sizes[] = {{1, 9}, {15, 1}, {1, 1}};
  for (int i = 0; i < 3; ++i) {
    PatternModel flat = Design(lines[i]);
    StitchExtents extents = ExtentsOf(lines[i]);
    NormalizeStitchDesign(flat, extents, false);
    EXPECT_EQ(flat.PatternWidth, sizes[i].first) << i;
    EXPECT_EQ(flat.PatternHeight, sizes[i].second) << i;
    EXPECT_TRUE(IsPatternSizeValid(flat)) << i;
    EXPECT_EQ(flat.EmbroideryStitches[1].X, 0) << i;
  }
  PatternModel vertical = Design(lines[0]);
  StitchExtents extents = ExtentsOf(lines[0]);
  NormalizeStitchDesign(vertical, extents, false);
  EXPECT_EQ(vertical.EmbroideryStitches[2].X, 0);
  EXPECT_EQ(vertical.EmbroideryStitches[2].Y, 0);  // the top of the line
  // With Y up the lower end lies at 2 * (9 - 0) = 18.
  EXPECT_EQ(vertical.EmbroideryStitches[1].Y, 18);
}

TEST(StitchNormalisation, ShrinkStepsScaleEverything) {
  const std::vector<std::pair<int, int>> points{{0, 0}, {5, 10}, {3, 7}};
  PatternModel pattern = Design(points);
  StitchExtents extents = ExtentsOf(points);
  int attempts = 0;
  // The callback is asked whether the current size will do. It refuses once, which causes one
  // shrink step of 0.9, and then accepts.
  NormalizeStitchDesign(pattern, extents, true, [&](int, int) { return ++attempts > 1; });
  EXPECT_EQ(attempts, 2);
  // 0.9 in single precision lies just below 0.9: 5 gives 4, 10 gives 9.
  EXPECT_EQ(pattern.PatternWidth, 4);
  EXPECT_EQ(pattern.PatternHeight, 9);
  // The caller's extents are scaled along with the design.
  EXPECT_EQ(extents.MaxX, 4);
  EXPECT_EQ(extents.MaxY, 9);
  EXPECT_EQ(pattern.EmbroideryStitches[3].X, 2 * 3);  // 3 x 0.9 + 0.5 -> 3
  EXPECT_EQ(pattern.EmbroideryStitches[3].Y, 2 * 6);  // 7 x 0.9 + 0.5 -> 6
  EXPECT_FLOAT_EQ(pattern.ReadScale, 0.9f);

  // Two steps: 0.9 x 0.9 held in single precision lies just above 0.81, so
  // 50 gives 41.
  const std::vector<std::pair<int, int>> wide{{0, 0}, {50, 50}};
  PatternModel twice = Design(wide);
  StitchExtents twice_extents = ExtentsOf(wide);
  attempts = 0;
  NormalizeStitchDesign(twice, twice_extents, true, [&](int, int) { return ++attempts > 2; });
  // The combined scale is applied to the original 50. Rounding after each step would give 45 and
  // then 40.
  EXPECT_EQ(twice.PatternWidth, 41);
  EXPECT_EQ(twice_extents.MaxX, 41);

  PatternModel never = Design(points);
  StitchExtents never_extents = ExtentsOf(points);
  // A callback that never accepts ends in an exception, not in an endless loop.
  EXPECT_THROW(NormalizeStitchDesign(never, never_extents, true, [](int, int) { return false; }),
               std::length_error);
}

}  // namespace
