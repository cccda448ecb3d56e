/*
 * Checks the animated sewing of a stitch path: the wait and event pump per record, the needle
 * marker, the thread label, and how stopping or not running changes them. The fixture puts a fake
 * overlay and a fake clock behind the sewing ports, fills two palette entries and switches sewing
 * on. Tests then add records, draw the path, and compare the overlay's call log, the clock's pump
 * times and the lines on the recording surface.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "drawing/sewing_state.h"
#include "drawing/stitch_paths.h"
#include "model/main_state.h"
#include "paths_test_support.h"
#include "services/animation_delay.h"
#include "services/settings.h"

namespace {

class SewingSimulationTest : public PathsTest {
 protected:
  void SetUp() override {
    PathsTest::SetUp();
    SetSewingOverlayPort(&overlay_);
    SetSewingClockPort(&clock_);
    // Step 3 means 20 ms per stitch, which is where the bounds of 20 to 22 in the timing tests
    // come from.
    Setting().SewDelay = 3;
    Setting().SewDelayMs = GetAnimationDelay(1, 3);
    Sewing().SewingRunning = true;
    design_.IsEmbroideryPattern = true;
    PaletteEntry& black = design_.Palette[1];
    black.FillColor = 0x000000;
    black.FlossNumber[0] = "310";
    black.FlossName[0] = "Black";
    black.LineDescription[0] = "Cotton";
    PaletteEntry& white = design_.Palette[2];
    white.FillColor = 0xFFFFFF;
    white.FlossNumber[0] = "B5200";
  }
  // The arguments run kind before colour, the reverse of PointStitch, so a call with three
  // arguments sets the kind and leaves the colour at palette entry 1.
  void Add(std::int16_t x, std::int16_t y, std::uint8_t kind = 0, std::uint8_t colour = 1) {
    design_.EmbroideryStitches.Add(PointStitch{x, y, colour, kind});
  }
  void Sew() {
    // At 10 twips per stitch unit the origin lands on (100, 200), so a record at (10, 0) puts the
    // pen at (200, 200).
    ChartContext ctx = PathContext(design_, surface_, 10);
    DrawEmbroideryPath(ctx);
  }
  FakeOverlay overlay_;
  FakeClock clock_;
  PatternModel design_;
  RecordingSurface surface_;
};

TEST(AnimationDelayTest, SpeedStepsGiveMillisecondsPerStitchForKindOneOnly) {
  const std::int32_t want[] = {100, 40, 20, 10, 5, 4, 2, 1};
  // Passing 0 as the second argument makes the function take the step from SewDelay, so the loop
  // varies the setting and not the argument.
  for (std::int16_t step = 1; step <= 8; ++step) {
    Setting().SewDelay = step;
    EXPECT_EQ(GetAnimationDelay(1, 0), want[step - 1]) << "step " << step;
    EXPECT_EQ(GetAnimationDelay(2, step), 0);
  }
  Setting().SewDelay = 0;
  EXPECT_EQ(GetAnimationDelay(1, 0), 0);
  // This test has no fixture to reset the shared settings, so it must put them back itself.
  Setting() = Settings{};
}

TEST_F(SewingSimulationTest, EveryRecordWaitsTheDelayAndThenPumpsTheEventsOnce) {
  Add(0, 0);
  Add(10, 0);
  Add(10, 10, 1);
  Add(0, 0, 2);
  Add(0, 10);
  Sew();
  ASSERT_EQ(clock_.PumpTimes.size(), 4u);  // records 2..5, jumps and trims included
  std::uint32_t previous = 1000;
  // The first wait is measured from 1000, the clock's starting time. Later waits count from just
  // after the previous pump, so time spent in the pump is not taken off the next delay.
  for (std::uint32_t at : clock_.PumpTimes) {
    EXPECT_GE(at - previous, 20u);
    EXPECT_LE(at - previous, 22u);  // a busy poll, no longer than needed
    previous = at + 1;              // the time noted after the pump
  }
  EXPECT_EQ(clock_.Begun, 1);
  EXPECT_EQ(clock_.Ended, 1);
  // The two lines are record 2 and record 5. The jump only moves the pen, and the trim draws
  // nothing, yet both still cost a wait and a needle move.
  EXPECT_EQ(LinesOf(surface_).size(), 2u);
  // The needle's top-left corner sits the marker offset before the pen.
  EXPECT_EQ(overlay_.Count("needle at"), 4);
  EXPECT_NE(std::find(overlay_.Calls.begin(), overlay_.Calls.end(), "needle at 80 80"), overlay_.Calls.end());
  EXPECT_EQ(overlay_.Calls.front(), "needle on");
  EXPECT_EQ(overlay_.Calls.back(), "label off");
}

// The order of calls matters as well as their content. Record 1 only sets the starting point, so
// the first caption comes with record 2. Record 3 has the same thread and only moves the needle.
// Record 4 changes to white, which swaps the two marker colours, and its caption holds the number
// alone because that entry has no name or line description.
TEST_F(SewingSimulationTest, ThreadLabelAndMarkerColoursChangeOnlyWithTheThreadColour) {
  Add(0, 0);
  Add(10, 0, 0, 1);
  Add(20, 0, 0, 1);
  Add(30, 0, 0, 2);
  Sew();
  const std::vector<std::string> want = {
      "needle on", "label on", "caption []", "label colours 14811135 0",
      "needle at 80 80", "needle colours 16777215 0", "caption [ 310 - Black - Cotton ]", "label at 7000 60",
      "needle at 180 80",
      "needle at 280 80", "needle colours 0 16777215", "caption [ B5200 ]", "label at 7000 60",
      "needle off", "label off"};
  EXPECT_EQ(overlay_.Calls, want);
}

TEST_F(SewingSimulationTest, StoppingMidwayFinishesAtFullSpeedAndHidesTheOverlay) {
  for (int i = 0; i < 6; ++i) Add(static_cast<std::int16_t>(i * 10), 0);
  // Six records would give five waits. Stopping at the second pump leaves two needle moves, but
  // all five lines must still be drawn.
  clock_.StopAtPump = 2;
  Sew();
  EXPECT_EQ(clock_.PumpTimes.size(), 2u);
  EXPECT_EQ(overlay_.Count("needle at"), 2);
  EXPECT_EQ(LinesOf(surface_).size(), 5u);  // the rest drawn without waits
  EXPECT_EQ(clock_.Ended, 1);
  EXPECT_EQ(overlay_.Calls[overlay_.Calls.size() - 2], "needle off");
  EXPECT_EQ(overlay_.Calls.back(), "label off");
}

TEST_F(SewingSimulationTest, TheWaitHoldsAcrossTheWrapOfTheMillisecondCounter) {
  FakeClock wrapping(0xFFFFFFF0u);
  // Replaces the clock installed by SetUp, so the pump times must be read from this one and not
  // from clock_.
  SetSewingClockPort(&wrapping);
  Add(0, 0);
  Add(10, 0);
  Add(20, 0);
  Sew();
  ASSERT_EQ(wrapping.PumpTimes.size(), 2u);
  // The unsigned sum wraps: 0xFFFFFFF0 + 16 is 0, so the first pump is expected at 5 and the
  // second at 26. A plain comparison of times, instead of their unsigned difference, would fail
  // here.
  EXPECT_EQ(wrapping.PumpTimes[0], 0xFFFFFFF0u + 21);
  EXPECT_EQ(wrapping.PumpTimes[1] - wrapping.PumpTimes[0], 21u);
}

// A quilting path is sewn as a design is: the marker in the colours of its
// one thread, the label naming it, both hidden at the end.
TEST_F(SewingSimulationTest, QuiltingShowsTheNeedleAndTheThreadLabel) {
  design_.IsEmbroideryPattern = false;
  design_.IsQuiltPattern = true;
  design_.QuiltPoints.Add(QuiltPoint{0, 0, 0});
  design_.QuiltPoints.Add(QuiltPoint{1000, 0, 0});
  design_.QuiltPoints.Add(QuiltPoint{1000, 1000, 0});
  // One micrometre is 0.2 twips here, so 1000 moves the pen by 200, from (100, 200) to (300, 200).
  // The needle is drawn 120 twips before that on both axes, at (180, 80).
  ChartContext ctx = PathContext(design_, surface_, 10);
  DrawQuiltPath(ctx);
  const std::vector<std::string> want = {
      "needle on", "label on", "caption []", "label colours 14811135 0",
      "needle at 180 80", "needle colours 16777215 0", "caption [ 310 - Black - Cotton ]", "label at 7000 60",
      "needle at 180 280",
      "needle off", "label off"};
  EXPECT_EQ(overlay_.Calls, want);
  EXPECT_EQ(clock_.PumpTimes.size(), 2u);
}

// An empty path must not touch the overlay or the clock at all. With records but sewing off, the
// overlay is told to hide first, and no time period is begun.
TEST_F(SewingSimulationTest, NoRecordsNoSimulationAndNoSewingNoWaits) {
  Sew();
  EXPECT_TRUE(overlay_.Calls.empty());
  EXPECT_EQ(clock_.Begun, 0);

  Sewing().SewingRunning = false;
  Add(0, 0);
  Add(10, 0);
  Sew();
  EXPECT_TRUE(clock_.PumpTimes.empty());
  EXPECT_EQ(clock_.Begun, 0);
  EXPECT_EQ(overlay_.Count("needle at"), 0);
  EXPECT_EQ(overlay_.Calls.front(), "needle off");
}

}  // namespace
