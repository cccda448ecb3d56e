/*
 * Checks the order in which VisitRing offers the cells at a given distance, and the search built
 * around a walk position. FindNearestUnsewnCell starts from WalkCellX and WalkCellY and moves them
 * to the cell it finds; claiming that cell is a separate step. The search tests therefore mark
 * cells as taken themselves before searching again.
 */
#include "formats/embroidery/conversion/nearest_cell_search.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "kit/model_builder.h"
#include "model/conversion_state.h"

namespace {

using Offsets = std::vector<std::pair<int, int>>;

Offsets Ring(int d) {
  Offsets offsets;
  VisitRing(d, [&offsets](int dx, int dy) {
    offsets.emplace_back(dx, dy);
    // Returning true would end the visit, so false collects the whole ring.
    return false;
  });
  return offsets;
}

TEST(RingOrderTest, AxisCellsThenSidesThenCornersClockwiseFromTheTop) {
  EXPECT_EQ(Ring(0), (Offsets{{0, 0}}));
  EXPECT_EQ(Ring(1), (Offsets{{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
  EXPECT_EQ(Ring(2), (Offsets{{0, -2}, {2, 0}, {0, 2}, {-2, 0}, {-1, -2}, {1, -2}, {2, -1}, {2, 1}, {1, 2}, {-1, 2},
                              {-2, 1}, {-2, -1}, {-2, -2}, {2, -2}, {2, 2}, {-2, 2}}));
}

// A ring is the border of a square, (2d + 1)² - (2d - 1)² = 8d cells. The loop starts at 1 because
// ring 0 is the single centre cell, which the formula would count as none.
TEST(RingOrderTest, EachRingHoldsEveryCellAtItsDistanceOnce) {
  for (int d = 1; d <= 6; ++d) {
    const Offsets ring = Ring(d);
    EXPECT_EQ(ring.size(), static_cast<std::size_t>(8 * d));
    const std::set<std::pair<int, int>> unique(ring.begin(), ring.end());
    EXPECT_EQ(unique.size(), ring.size());
    for (const auto& [dx, dy] : ring) EXPECT_EQ(std::max(std::abs(dx), std::abs(dy)), d);
  }
}

TEST(RingOrderTest, VisitingStopsAtTheFirstHit) {
  int visited = 0;
  EXPECT_TRUE(VisitRing(3, [&visited](int dx, int dy) {
    ++visited;
    return dx == 3 && dy == -1;
  }));
  // The four axis cells come first, then (-1, -3), (1, -3) and the hit (3, -1).
  EXPECT_EQ(visited, 4 + 3);
}

class NearestCellTest : public ::testing::Test {
 protected:
  void SetUp() override { Conversion().ExportColorOrder.Clear(); }
};

TEST_F(NearestCellTest, FindsTheFirstFreeCellOfTheColourInRingOrder) {
  ModelBuilder b;
  b.Chart(9, 9).AddColor(1, "DMC", "1", 0).AddColor(2, "DMC", "2", 0);
  // The start cell (5, 5) holds the other colour, so ring 0 gives no hit. The quarter cell at (8,
  // 8) lies in ring 3, behind all the full cells of colour 1.
  b.Full(5, 5, 2).Full(7, 5, 1).Full(5, 3, 1).Full(4, 4, 1).Cell(8, 8, StitchCell{0, 0, 0, 1, 0});
  PatternModel pattern = b.Build();
  ConversionWork work(pattern, BuiltInCrossShape(0, 1));
  StartThreadBlock(work, 1);
  work.WalkCellX = 5;
  work.WalkCellY = 5;
  // (4, 4) is a corner of ring 1, so it comes before (5, 3) and (7, 5), the
  // axis cells of ring 2.
  ASSERT_TRUE(FindNearestUnsewnCell(work));
  EXPECT_EQ(work.WalkCellX, 4);
  EXPECT_EQ(work.WalkCellY, 4);
  // The search does not claim the cell.
  EXPECT_EQ(work.Taken[work.CellIndex(4, 4)], 0);
  work.Taken[work.CellIndex(4, 4)] = 1;
  // The cell is claimed by hand here, so the count of cells left has to be lowered along with it.
  work.CellsLeft[1] -= 1;
  work.WalkCellX = 5;
  work.WalkCellY = 5;
  ASSERT_TRUE(FindNearestUnsewnCell(work));
  EXPECT_EQ(work.WalkCellX, 5);  // (0, -2) before (2, 0)
  EXPECT_EQ(work.WalkCellY, 3);
}

TEST_F(NearestCellTest, FindsQuarterCellsAndReportsWhenNoneIsLeft) {
  ModelBuilder b;
  // The only cell is in the far corner, max(5, 3) = 5 rings from (1, 1), so the rings reach past
  // the chart's top and left edges before it is found.
  b.Chart(6, 4).AddColor(1, "DMC", "1", 0).Cell(6, 4, StitchCell{0, 0, 0, 1, 0});
  PatternModel pattern = b.Build();
  ConversionWork work(pattern, BuiltInCrossShape(0, 1));
  StartThreadBlock(work, 1);
  work.WalkCellX = 1;
  work.WalkCellY = 1;
  ASSERT_TRUE(FindNearestUnsewnCell(work));
  EXPECT_EQ(work.WalkCellX, 6);
  EXPECT_EQ(work.WalkCellY, 4);
  ASSERT_TRUE(TakeCellOfColor(work, 6, 4));
  // A value other than the found 6 shows that a failed search leaves the position as it was.
  work.WalkCellX = 2;
  EXPECT_FALSE(FindNearestUnsewnCell(work));
  EXPECT_EQ(work.WalkCellX, 2);
}

}  // namespace
