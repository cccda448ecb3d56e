/*
 * Checks the helpers that stitch readers call while decoding and after it. For each move the pen
 * position and extents in StitchReadState advance first, then the point at the pen is appended to
 * the model if the record rule lets it in. Once the moves are done, an unused last colour can be
 * dropped and the records grouped by colour. Start must put the state in order before the first
 * move and again wherever a test begins afresh.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/pattern_model.h"

namespace {

// A record in plain integers; kind is its Style, 1 for a jump and 0 for a stitch.
struct Point {
  int x;
  int y;
  int color;
  int kind;
};

// The walk leaves out record 0, so an expected list begins with the first appended point.
std::vector<Point> Points(const PatternModel& pattern) {
  std::vector<Point> points;
  for (const PointStitch& s : pattern.EmbroideryStitches) points.push_back({s.X, s.Y, s.ColorIndex, s.Style});
  return points;
}

bool operator==(const Point& a, const Point& b) {
  return a.x == b.x && a.y == b.y && a.color == b.color && a.kind == b.kind;
}

class StitchHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPattern(pattern_);
    state_.Start(65536, 0);
  }
  // Moves the pen and enters the point by the record rule.
  void Move(int dx, int dy, int color = 1, bool jump = false) {
    // The pen must move first, because the record takes its coordinates from the pen.
    MoveStitchPosition(state_, dx, dy);
    AppendDecodedPoint(pattern_, state_, color, jump);
  }
  PatternModel pattern_;
  StitchReadState state_;
};

TEST_F(StitchHelpers, RecordRuleDropsPointsThatDoNotMove) {
  Move(0, 0);            // record 0 already lies at the origin
  Move(5, 5, 1, true);   // a jump
  Move(0, 0);            // a stitch on the jump's point
  Move(3, -2);
  Move(-3, 2);
  Move(3, -2);           // back and forth: two records
  // Six moves leave four records. Only a repeat of the latest point is dropped: (5, 5) and (8, 3)
  // each appear twice because another point lies between.
  EXPECT_EQ(Points(pattern_), (std::vector<Point>{{5, 5, 1, 1}, {8, 3, 1, 0}, {5, 5, 1, 0}, {8, 3, 1, 0}}));
  EXPECT_EQ(pattern_.EmbroideryJumpCount, 1);
  EXPECT_EQ(pattern_.Palette[1].UsageFlags, kUsedByMachineStitches);
}

TEST_F(StitchHelpers, JumpsAloneLeaveTheColourUnused) {
  Move(4, 0, 2, true);
  EXPECT_EQ(pattern_.Palette[2].UsageFlags, 0);
  pattern_.ColorCount = 2;
  DropUnusedLastColor(pattern_);
  EXPECT_EQ(pattern_.ColorCount, 1);
  // Once marked as used, the last colour survives a second call.
  pattern_.Palette[1].UsageFlags = kUsedByMachineStitches;
  DropUnusedLastColor(pattern_);
  EXPECT_EQ(pattern_.ColorCount, 1);
  pattern_.ColorCount = 256;  // begun by a final colour change
  DropUnusedLastColor(pattern_);
  EXPECT_EQ(pattern_.ColorCount, 255);
}

TEST_F(StitchHelpers, ExtentsCoverPositionsAfterMovesOnly) {
  MoveStitchPosition(state_, 10, 20);
  MoveStitchPosition(state_, 5, -3);
  const StitchExtents& e = state_.DesignExtents;
  // The pen stood at (10, 20) and then at (15, 17).
  EXPECT_EQ(e.MinX, 10);  // the start (0, 0) is not in the minimum
  EXPECT_EQ(e.MaxX, 15);
  EXPECT_EQ(e.MinY, 17);
  EXPECT_EQ(e.MaxY, 20);

  state_.Start(65536, 0);
  MoveStitchPosition(state_, -4, -6);
  EXPECT_EQ(state_.DesignExtents.MaxX, 0);  // all negative: the maximum stays 0
  EXPECT_EQ(state_.DesignExtents.MinX, -4);
  EXPECT_FALSE(state_.DesignExtents.IsEmpty());
  state_.Start(65536, 0);
  EXPECT_TRUE(state_.DesignExtents.IsEmpty());
}

TEST_F(StitchHelpers, RefusesWhatARecordCannotHold) {
  // 32768 is one more than a signed 16-bit coordinate holds, and nothing is appended.
  EXPECT_THROW(Move(32768, 0), std::out_of_range);
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 0);
  state_.Start(65536, 0);
  EXPECT_THROW(Move(1, 0, 256), std::out_of_range);
  // The colour limit of 255 and a Y of 32767 are still accepted.
  Move(-32768, 32767, 255);
  EXPECT_EQ(pattern_.EmbroideryStitchCount(), 1);
  // The pen is set straight to the 32-bit limit, so a step of 1 must be refused before the sum
  // wraps.
  state_.PenPosition.x = std::numeric_limits<std::int32_t>::max();
  EXPECT_THROW(MoveStitchPosition(state_, 1, 0), std::overflow_error);
}

TEST_F(StitchHelpers, GroupingIsStableByColour) {
  const std::vector<Point> sewn{{1, 0, 2, 0}, {2, 0, 1, 1}, {3, 0, 3, 0}, {4, 0, 1, 0},
                                {5, 0, 2, 1}, {6, 0, 9, 0}, {7, 0, 1, 0}};
  for (const Point& p : sewn)
    pattern_.EmbroideryStitches.Add({static_cast<std::int16_t>(p.x), 0, static_cast<std::uint8_t>(p.color),
                                     static_cast<std::uint8_t>(p.kind)});
  // Colours 1 to 3 are valid. Within each the sewing order stays: colour 1 keeps X 2, 4, 7, jumps
  // included.
  pattern_.ColorCount = 3;
  GroupStitchesByColor(pattern_);
  // Colour 9 lies outside the palette and is dropped.
  EXPECT_EQ(Points(pattern_), (std::vector<Point>{{2, 0, 1, 1}, {4, 0, 1, 0}, {7, 0, 1, 0}, {1, 0, 2, 0},
                                                  {5, 0, 2, 1}, {3, 0, 3, 0}}));
}

}  // namespace
