/*
 * Feeds points in cell coordinates to AddEmbroideryPoint and compares the records left in the
 * pattern, in order. A thread block is started first, and PendingJump is set before a point that
 * must be reached by a jump; adding the point clears it. One fixed run of six points serves two
 * tests, which differ only in whether trim markers are asked for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion_test_support.h"
#include "formats/embroidery/conversion/conversion_work.h"
#include "kit/model_builder.h"
#include "model/conversion_state.h"

namespace {

using Rows = std::vector<std::string>;

class EmbroideryPointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Conversion().ExportColorOrder.Clear();
    ModelBuilder b;
    b.Chart(4, 4).AddColor(1, "DMC", "1", 0).AddColor(2, "DMC", "2", 0);
    pattern_ = b.Build();
  }
  Rows Run(bool trims) {
    ConversionWork work(pattern_, BuiltInCrossShape(0, 1));
    work.AddTrimMarkers = trims;
    StartThreadBlock(work, 1);
    work.PendingJump = true;
    AddEmbroideryPoint(work, 1, 1);  // A: the first record, a jump
    AddEmbroideryPoint(work, 2, 1);  // B: the block's first stitch
    AddEmbroideryPoint(work, 2, 2);  // C
    work.PendingJump = true;
    AddEmbroideryPoint(work, 3, 3);  // D: reached by a jump
    AddEmbroideryPoint(work, 3, 4);  // E: the landing is tied in first
    StartThreadBlock(work, 2);
    AddEmbroideryPoint(work, 4, 4);  // F: the next block, without a jump
    EXPECT_EQ(work.LastPointX, 4);
    EXPECT_EQ(work.LockedColor, 2);
    EXPECT_FALSE(work.PendingJump);
    return StitchRows(pattern_);
  }
  PatternModel pattern_;
};

// The six lock records around a point alternate between 3 units to its right and the point itself,
// so the last one ends back on the point.
Rows Locks(int x, int y, int block) {
  Rows rows;
  for (int i = 0; i < 6; ++i)
    rows.push_back((i % 2 == 0 ? "L4 " + std::to_string(x + 3) : "L5 " + std::to_string(x)) + "," +
                   std::to_string(y) + " b" + std::to_string(block));
  return rows;
}

Rows Join(std::initializer_list<Rows> parts) {
  Rows all;
  for (const Rows& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A lock group follows the first stitch of a block, the last stitch before a jump or a new block,
// and the landing of a later jump. The opening jump at 20,20 gets none: its tie-in comes after the
// stitch at 40,20.
TEST_F(EmbroideryPointTest, RunsAreTiedInAndOffAroundJumpsAndBlocks) {
  EXPECT_EQ(Run(false), Join({{"J 20,20 b1", "S 40,20 b1"}, Locks(40, 20, 1), {"S 40,40 b1"}, Locks(40, 40, 1),
                              {"J 60,60 b1"}, Locks(60, 60, 1), {"S 60,80 b1"}, Locks(60, 80, 1), {"S 80,80 b2"},
                              Locks(80, 80, 2)}));
}

// The landing at 60,60 gets the markers too, while the locks after each block's first stitch come
// without them.
TEST_F(EmbroideryPointTest, TrimMarkersComeBeforeEachTieOffOnlyWhenAsked) {
  EXPECT_EQ(Run(true), Join({{"J 20,20 b1", "S 40,20 b1"}, Locks(40, 20, 1), {"S 40,40 b1", "T2 40,40 b1",
                             "T3 40,40 b1"}, Locks(40, 40, 1), {"J 60,60 b1", "T2 60,60 b1", "T3 60,60 b1"},
                             Locks(60, 60, 1), {"S 60,80 b1", "T2 60,80 b1", "T3 60,80 b1"}, Locks(60, 80, 1),
                             {"S 80,80 b2"}, Locks(80, 80, 2)}));
}

TEST_F(EmbroideryPointTest, PointsRoundHalvesToEven) {
  ConversionWork work(pattern_, BuiltInCrossShape(0, 1));
  work.ConversionCellSize = 10;
  StartThreadBlock(work, 1);
  work.PendingJump = true;
  // At 10 units a cell these are 2.5 and 7.5, which become 2 and 8; 12.5 below becomes 12.
  // Quarters are exact in a float, so the products are true halves.
  AddEmbroideryPoint(work, 0.25f, 0.75f);
  AddEmbroideryPoint(work, 1.25f, 2.5f);
  EXPECT_EQ(StitchRows(pattern_)[0], "J 2,8 b1");
  EXPECT_EQ(StitchRows(pattern_)[1], "S 12,25 b1");
}

}  // namespace
