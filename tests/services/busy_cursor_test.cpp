/*
 * Checks that cursor, redraw and wait calls reach the installed port, that the scan-only and
 * size-only modes hold back the cursor calls, and that the calls return promptly when no port is
 * installed. The fixture installs a recording port, whose lists the tests compare with the calls
 * they made.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <vector>

#include "kit/recording_busy_port.h"
#include "model/main_state.h"
#include "services/busy_cursor.h"

namespace {

class BusyCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    SetBusyPort(&port_);
  }
  void TearDown() override {
    // The port is a member of the fixture, so the global pointer to it is cleared before the
    // fixture goes away.
    SetBusyPort(nullptr);
    MainState() = MainWindowState{};
  }
  RecordingBusyPort port_;
};

TEST_F(BusyCursorTest, CursorCallsReachThePort) {
  SetBusyCursor(true);
  SetBusyCursor(false);
  EXPECT_EQ(port_.cursor, (std::vector<bool>{true, false}));
}

TEST_F(BusyCursorTest, ProbingLeavesThePointerAlone) {
  MainState().ScanOnlyMode = true;
  SetBusyCursor(true);
  SetBusyCursor(false);
  // The first flag is cleared before the second is set, so each mode must hold the pointer back by
  // itself.
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = true;
  SetBusyCursor(true);
  EXPECT_TRUE(port_.cursor.empty());
  // Waiting and redrawing are not affected by probing.
  WaitSeconds(0.5f);
  EXPECT_EQ(port_.waits, (std::vector<float>{0.5f}));
}

TEST_F(BusyCursorTest, RedrawAndWaitCallsReachThePort) {
  int control = 0;
  SetRedraw(&control, false);
  SetRedraw(&control, true);
  WaitSeconds(2);
  ASSERT_EQ(port_.redraws.size(), 2u);
  EXPECT_EQ(port_.redraws[0], std::make_pair(ControlHandle{&control}, false));
  EXPECT_EQ(port_.redraws[1], std::make_pair(ControlHandle{&control}, true));
  EXPECT_EQ(port_.waits, (std::vector<float>{2.0f}));
}

TEST_F(BusyCursorTest, WithoutAPortTheCallsReturnAtOnce) {
  SetBusyPort(nullptr);
  // Busy() still returns a usable reference with no port installed, and it is not the recorder.
  EXPECT_NE(&Busy(), &port_);
  const auto start = std::chrono::steady_clock::now();
  SetBusyCursor(true);
  WaitSeconds(1000);  // a port that waited would hold the test here
  int control = 0;
  SetRedraw(&control, false);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  // A port installed again receives the calls from then on.
  SetBusyPort(&port_);
  SetBusyCursor(false);
  EXPECT_EQ(port_.cursor, std::vector<bool>{false});
}

}  // namespace
