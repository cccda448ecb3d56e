#include "formats/embroidery/conversion/region_walker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "conversion_test_support.h"
#include "kit/model_builder.h"
#include "model/conversion_state.h"

namespace {

using Rows = std::vector<std::string>;

// A chart of one colour and a work state on it, as the driver leaves it
// before a region: colour 1 current, 20 units a cell.
class WalkTest : public ::testing::Test {
 protected:
  void Chart(int width, int height, const std::vector<std::pair<int, int>>& cells) {
    ModelBuilder b;
    b.Chart(width, height).AddColor(1, "DMC", "310", 0);
    for (const auto& [x, y] : cells) b.Full(x, y, 1);
    pattern_ = b.Build();
  }
  void Start(const CrossShape& shape = BuiltInCrossShape(0, 1)) {
    Conversion().ExportColorOrder.Clear();
    work_ = std::make_unique<ConversionWork>(pattern_, shape);
    StartThreadBlock(*work_, 1);
    ClearNeighborMasks(*work_);
  }
  // The needle points in cells, "J" before a jump.
  Rows Points() const {
    Rows rows;
    for (const PointStitch& s : NeedlePoints(pattern_)) {
      char text[32];
      std::snprintf(text, sizeof text, "%s%g,%g", s.Style == 1 ? "J" : "", s.X / 20.0, s.Y / 20.0);
      rows.push_back(text);
    }
    return rows;
  }
  int Jumps() const {
    int jumps = 0;
    for (const PointStitch& s : pattern_.EmbroideryStitches) jumps += s.Style == 1;
    return jumps;
  }

  PatternModel pattern_;
  std::unique_ptr<ConversionWork> work_;
};

TEST(DirectionTableTest, EightNeighboursInReadingOrder) {
  const int dx[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
  const int dy[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(kDirections[static_cast<std::size_t>(i)].Bit, 1 << i);
    EXPECT_EQ(kDirections[static_cast<std::size_t>(i)].Dx, dx[i]);
    EXPECT_EQ(kDirections[static_cast<std::size_t>(i)].Dy, dy[i]);
  }
}

TEST(ClassifyExitCornerTest, CornersByExactValueTheFirstPointNever) {
  const CrossShape shape = ShapeOf("00;00;A0;0A;AA;55;50;FF", "", "", "");
  const std::uint8_t expected[] = {kNoCorner, 0, 2, 5, 7, kNoCorner, kNoCorner, kNoCorner};
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(ClassifyExitCorner(shape, kCornerTopLeft, k), expected[k - 1]) << k;
}

// The same claims in the same order as a fill that recurses per cell.
void RecursiveFill(ConversionWork& work, int x, int y) {
  if (!ComputeNeighborMask(work, x, y)) return;
  for (const Direction& d : kDirections)
    if ((work.NeighborMasks[work.CellIndex(x, y)] & d.Bit) != 0) RecursiveFill(work, x + d.Dx, y + d.Dy);
}

TEST(FloodFillTest, ExplicitStackClaimsAsTheRecursionDoes) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 30; ++round) {
    const int width = 5 + static_cast<int>(random() % 40);
    const int height = 5 + static_cast<int>(random() % 30);
    ModelBuilder b;
    b.Chart(width, height);
    for (int c = 1; c <= 3; ++c) b.AddColor(c, "DMC", std::to_string(c), 0);
    for (int y = 1; y <= height; ++y)
      for (int x = 1; x <= width; ++x) {
        const int c = static_cast<int>(random() % 5);  // 0 and 4: fabric
        if (c >= 1 && c <= 3) b.Full(x, y, c);
      }
    PatternModel explicit_chart = b.Build();
    PatternModel recursive_chart = b.Build();
    // A shape that misses corners, so that the fill lists the cells it claims.
    const CrossShape shape = ShapeOf("00;55;00", "A0", "AA", "0A");
    ConversionWork ours(explicit_chart, shape);
    ConversionWork reference(recursive_chart, shape);
    ASSERT_FALSE(ours.ReachesEveryCorner);
    for (int c = 1; c <= 3; ++c) {
      StartThreadBlock(ours, c);
      StartThreadBlock(reference, c);
      ClearNeighborMasks(ours);
      ClearNeighborMasks(reference);
      for (int y = 1; y <= height; ++y)
        for (int x = 1; x <= width; ++x) {
          if (ours.Taken[ours.CellIndex(x, y)] != 0 || !ours.HoldsCurrentColor(x, y)) continue;
          ours.RegionCells.clear();
          reference.RegionCells.clear();
          FloodFillRegion(ours, x, y);
          RecursiveFill(reference, x, y);
          ASSERT_EQ(ours.NeighborMasks, reference.NeighborMasks) << "round " << round;
          ASSERT_EQ(ours.Taken, reference.Taken) << "round " << round;
          ASSERT_FALSE(ours.RegionCells.empty());
          ASSERT_EQ(ours.RegionCells.size(), reference.RegionCells.size());
          for (std::size_t i = 0; i < ours.RegionCells.size(); ++i) {
            EXPECT_EQ(ours.RegionCells[i].X, reference.RegionCells[i].X);
            EXPECT_EQ(ours.RegionCells[i].Y, reference.RegionCells[i].Y);
          }
        }
    }
  }
}

TEST_F(WalkTest, ALoneCellIsOneCrossFromTheTopLeft) {
  Chart(3, 3, {{2, 2}});
  Start();
  SewRegion(*work_, 2, 2);
  EXPECT_EQ(Points(), (Rows{"J2,2", "2.5,2.5", "2,3", "3,2", "2.5,2.5", "3,3", "2,2"}));
  EXPECT_EQ(work_->WalkCellX, 2);
  EXPECT_EQ(work_->WalkCellY, 2);
  EXPECT_TRUE(work_->WalkStack.empty());
}

TEST_F(WalkTest, CellsTouchingAtACornerAreSewnWithoutAJump) {
  Chart(4, 4, {{2, 2}, {3, 3}});
  Start();
  SewRegion(*work_, 2, 2);
  // The child starts at the shared corner, repeating the parent's point.
  EXPECT_EQ(Points(), (Rows{"J2,2", "2.5,2.5", "2,3", "3,2", "2.5,2.5", "3,3", "3,3", "3.5,3.5", "3,4", "4,3",
                            "3.5,3.5", "4,4", "3,3", "2,2"}));
  EXPECT_EQ(Jumps(), 1);
  EXPECT_EQ(work_->WalkCellX, 2);
  EXPECT_EQ(work_->WalkCellY, 2);
}

TEST_F(WalkTest, TheFirstPointNeverBranches) {
  // The up-left neighbour hangs on the top-left corner, where the path
  // starts: it is sewn only when the path comes back to that corner.
  Chart(3, 3, {{2, 2}, {1, 1}});
  Start();
  SewRegion(*work_, 2, 2);
  EXPECT_EQ(Points(), (Rows{"J2,2", "2.5,2.5", "2,3", "3,2", "2.5,2.5", "3,3", "2,2", "2,2", "1.5,1.5", "1,2", "2,1",
                            "1.5,1.5", "1,1", "2,2"}));
  EXPECT_EQ(Jumps(), 1);
}

TEST_F(WalkTest, AfterAChildTheParentTriesItsNextMoveAtTheSamePointThenGoesOn) {
  // Left and down-left neighbours both hang on the bottom-left corner, the
  // third point of the path.
  Chart(4, 4, {{2, 2}, {1, 2}, {1, 3}});
  Start();
  SewRegion(*work_, 2, 2);
  const Rows parent_start{"J2,2", "2.5,2.5", "2,3"};
  const Rows left_child{"2,3", "1.5,2.5", "1,3", "2,2", "1.5,2.5", "1,2", "2,3"};  // entered bottom-right
  const Rows down_left_child{"2,3", "1,4", "1.5,3.5", "2,4", "1,3", "1.5,3.5", "2,3"};  // entered top-right
  const Rows parent_rest{"3,2", "2.5,2.5", "3,3", "2,2"};
  Rows expected = parent_start;
  expected.insert(expected.end(), left_child.begin(), left_child.end());
  expected.insert(expected.end(), down_left_child.begin(), down_left_child.end());
  expected.insert(expected.end(), parent_rest.begin(), parent_rest.end());
  EXPECT_EQ(Points(), expected);
  EXPECT_EQ(Jumps(), 1);
  EXPECT_EQ(work_->WalkCellX, 2);
  EXPECT_EQ(work_->WalkCellY, 2);
}

TEST_F(WalkTest, ACornerVisitedTwiceBranchesOnlyTheFirstTime) {
  // Shape 0 at R = 2 passes the bottom-left corner at points 3 and 5.
  Chart(4, 4, {{2, 2}, {1, 2}});
  Start(BuiltInCrossShape(0, 2));
  SewRegion(*work_, 2, 2);
  const Rows points = Points();
  ASSERT_EQ(points.size(), 22u);
  EXPECT_EQ(points[2], "2,3");
  EXPECT_EQ(points[3], "2,3");  // the child begins at once
  EXPECT_EQ(points[13], "2,3");  // the child ends where it began
  EXPECT_EQ(points[14], "3,2");  // the parent goes on with point 4
  EXPECT_EQ(points[15], "2,3");  // point 5: the same corner, no second child
  EXPECT_EQ(points[16], "3,2");
  EXPECT_EQ(Jumps(), 1);
}

TEST_F(WalkTest, ChildrenOnACornerThePathNeverReachesAreGivenBack) {
  // A shape that only ever comes back to its top-left corner cannot branch
  // right: the right neighbour, claimed by the fill, is freed again for the
  // search, and so is everything it claimed in turn.
  Chart(4, 1, {{1, 1}, {2, 1}, {3, 1}});
  Start(ShapeOf("00;55;00", "A0;55;A0", "AA;55;AA", "0A;55;0A"));
  SewRegion(*work_, 1, 1);
  EXPECT_EQ(Points(), (Rows{"J1,1", "1.5,1.5", "1,1"}));
  EXPECT_NE(work_->Taken[work_->CellIndex(1, 1)], 0);
  EXPECT_EQ(work_->Taken[work_->CellIndex(2, 1)], 0);
  EXPECT_EQ(work_->Taken[work_->CellIndex(3, 1)], 0);
  EXPECT_EQ(work_->CellsLeft[1], 2);
  for (const std::uint8_t mask : work_->NeighborMasks) EXPECT_EQ(mask, 0);
}

}  // namespace
