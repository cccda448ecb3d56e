#include "formats/embroidery/conversion/back_stitch_chains.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "conversion_test_support.h"
#include "kit/model_builder.h"
#include "model/conversion_state.h"

namespace {

using Rows = std::vector<std::string>;

// Back stitches and knots are sewn at 10 units a half cell (size index 1).
class LineStitchTest : public ::testing::Test {
 protected:
  void Make(ModelBuilder& b) {
    Conversion().ExportColorOrder.Clear();
    pattern_ = b.Build();
    work_ = std::make_unique<ConversionWork>(pattern_, BuiltInCrossShape(0, 1));
    work_->ConversionCellSize = 10;
    work_->BackStitchMarks.assign(static_cast<std::size_t>(pattern_.BackStitchCount()) + 1, 0);
    StartThreadBlock(*work_, 1);
  }
  void MakeEmpty() {
    ModelBuilder b;
    b.Chart(10, 10).AddColor(1, "DMC", "1", 0);
    Make(b);
  }
  // Needle points in half cells, "J" before a jump.
  Rows Points() const {
    Rows rows;
    for (const PointStitch& s : NeedlePoints(pattern_)) {
      char text[32];
      std::snprintf(text, sizeof text, "%s%g,%g", s.Style == 1 ? "J" : "", s.X / 10.0, s.Y / 10.0);
      rows.push_back(text);
    }
    return rows;
  }
  // Points along x only, as offsets from x0.
  std::vector<int> Offsets(int x0) const {
    std::vector<int> offsets;
    for (const PointStitch& s : NeedlePoints(pattern_)) offsets.push_back(s.X / 10 - x0);
    return offsets;
  }

  PatternModel pattern_;
  std::unique_ptr<ConversionWork> work_;
};

TEST_F(LineStitchTest, StraightStitchesGoInCellStepsAndBack) {
  MakeEmpty();
  work_->PendingJump = true;
  SewBackStitch(*work_, 1, 4, 2, 9, 2);
  EXPECT_EQ(Offsets(4), (std::vector<int>{0, 2, 4, 5}));

  MakeEmpty();
  work_->PendingJump = true;
  SewBackStitch(*work_, 3, 4, 2, 9, 2);
  EXPECT_EQ(Offsets(4), (std::vector<int>{0, 2, 4, 5, 5, 3, 1, 0, 2, 4, 5, 5, 3, 1, 0, 2, 4, 5}));

  MakeEmpty();
  work_->PendingJump = true;
  SewBackStitch(*work_, 2, 8, 2, 4, 2);  // leftwards, an even length
  EXPECT_EQ(Offsets(8), (std::vector<int>{0, -2, -4, -4, -2, 0, -2, -4}));
}

TEST_F(LineStitchTest, VerticalDiagonalAndZeroLengthStitches) {
  MakeEmpty();
  work_->PendingJump = true;
  SewBackStitch(*work_, 2, 3, 3, 3, 6);
  EXPECT_EQ(Points(), (Rows{"J3,3", "3,5", "3,6", "3,6", "3,4", "3,3", "3,5", "3,6"}));

  MakeEmpty();
  work_->PendingJump = true;
  SewBackStitch(*work_, 2, 3, 3, 5, 6);
  EXPECT_EQ(Points(), (Rows{"J3,3", "5,6", "3,3", "5,6"}));

  MakeEmpty();
  work_->PendingJump = true;
  SewBackStitch(*work_, 2, 3, 3, 3, 3);
  EXPECT_EQ(Points(), (Rows{"J3,3", "3,3"}));
}

TEST_F(LineStitchTest, ChainsRunFromTheirStartTurningStitchesThatMeetBackwards) {
  ModelBuilder b;
  b.Chart(10, 10).AddColor(1, "DMC", "1", 0).AddColor(2, "DMC", "2", 0);
  b.Back(2, 0, 4, 0, 1).Back(0, 0, 2, 0, 1).Back(6, 0, 4, 0, 1).Back(4, 0, 5, 0, 2);
  Make(b);
  work_->WalkCellX = 5;
  work_->WalkCellY = 0;
  SewBackStitchChains(*work_, 1, 1);
  // Nearest is the first stitch; its chain starts at (0, 0) with the second,
  // and the third joins by its second end, so it is sewn reversed. The
  // other colour's stitch is left alone.
  EXPECT_EQ(Points(), (Rows{"J2,2", "4,2", "4,2", "6,2", "6,2", "8,2"}));
  EXPECT_EQ(work_->BackStitchMarks[3] & kBackStitchReversed, kBackStitchReversed);
  EXPECT_EQ(work_->BackStitchMarks[4], 0);
  EXPECT_EQ(work_->WalkCellX, 6);
}

TEST_F(LineStitchTest, ALoopOfStitchesEndsAndSeparateChainsJump) {
  ModelBuilder b;
  b.Chart(10, 10).AddColor(1, "DMC", "1", 0);
  b.Back(0, 0, 2, 0, 1).Back(2, 0, 2, 2, 1).Back(2, 2, 0, 0, 1).Back(10, 10, 12, 10, 1);
  Make(b);
  work_->WalkCellX = 0;
  work_->WalkCellY = 0;
  SewBackStitchChains(*work_, 1, 1);
  const Rows points = Points();
  int jumps = 0;
  for (const std::string& p : points) jumps += p[0] == 'J';
  EXPECT_EQ(jumps, 2);
  for (int i = 1; i <= 4; ++i) EXPECT_NE(work_->BackStitchMarks[static_cast<std::size_t>(i)] & kBackStitchSewn, 0) << i;
  EXPECT_EQ(points.back(), "14,12");
}

TEST_F(LineStitchTest, TheNearestSearchReachesStitchesFarAway) {
  // Farther than 10,000 half cells from the walk's position, as the far
  // corner of a chart of 4,000 cells a side is.
  ModelBuilder b;
  b.Chart(10, 10).AddColor(1, "DMC", "1", 0);
  b.Back(7998, 7998, 8000, 8000, 1);
  Make(b);
  work_->WalkCellX = 1;
  work_->WalkCellY = 1;
  EXPECT_EQ(FindNextBackStitch(*work_, 1 + kNearestBackStitch, 0, 0, 0), 1);
}

TEST_F(LineStitchTest, NearestTiesKeepTheLowerIndex) {
  ModelBuilder b;
  b.Chart(10, 10).AddColor(1, "DMC", "1", 0);
  b.Back(8, 4, 9, 4, 1).Back(2, 4, 1, 4, 1).Back(4, 2, 4, 1, 1);
  Make(b);
  work_->WalkCellX = 4;
  work_->WalkCellY = 4;
  EXPECT_EQ(FindNextBackStitch(*work_, 1, 0, 0, 0), 2);
}

TEST_F(LineStitchTest, LaterStitchesHideEarlierOnesTheyCover) {
  ModelBuilder b;
  b.Chart(10, 10).AddColor(1, "DMC", "1", 0).AddColor(2, "DMC", "2", 0);
  b.Back(0, 0, 4, 4, 1)    // 1: hidden by 2, the same ends reversed
      .Back(4, 4, 0, 0, 2)  // 2: another colour hides as well
      .Back(0, 6, 6, 6, 1)  // 3: long, drawn before a short one: stays
      .Back(2, 6, 4, 6, 1)  // 4: short, hidden by 6
      .Back(8, 0, 8, 3, 1)  // 5: hidden by 7 in the same column
      .Back(5, 6, 1, 6, 1)  // 6
      .Back(8, 4, 8, 0, 1)  // 7
      .Back(0, 0, 4, 5, 1); // 8: last, hides nothing
  Make(b);
  MarkHiddenBackStitches(*work_);
  const std::vector<bool> hidden = {true, false, false, true, true, false, false, false};
  for (int i = 1; i <= 8; ++i)
    EXPECT_EQ((work_->BackStitchMarks[static_cast<std::size_t>(i)] & kBackStitchSewn) != 0,
              hidden[static_cast<std::size_t>(i - 1)])
        << i;
}

TEST_F(LineStitchTest, KnotsAreStarsThroughTheirCentre) {
  MakeEmpty();
  work_->PendingJump = true;
  SewFrenchKnot(*work_, 2, 5, 5);
  const Rows star{"5.2,4.6", "4.8,5.4", "5,5", "5.4,5", "4.6,5", "5,5", "5.2,5.4", "4.8,4.6", "5,5"};
  Rows expected{"J5,5"};
  for (int pass = 0; pass < 2; ++pass) expected.insert(expected.end(), star.begin(), star.end());
  EXPECT_EQ(Points(), expected);
}

}  // namespace
