// The one gate while a run holds the window, over a main window of plain
// values: the Stop of a running export or search passes while an item's
// preview is drawn, as Sew does; every other click is refused; Quit, a key
// or the close request get a word in the status line, which says "or stop
// it" only where the run has a Stop (an export has none at its last item).
#include <string>
#include <vector>

#include "commands/command_dispatch.h"
#include "commands/command_state.h"
#include "drawing/chart_drawing.h"
#include "drawing/sewing_state.h"
#include "mainwindow/window_controls_fixture.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/main_window_port.h"
#include "services/status_line_port.h"

namespace {

// The fake window, telling the commands that reach a run.
class StopWindow : public FakeWindowControls {
 public:
  void StartExport() override { calls.push_back("StartExport"); }
  void RunSearchCommand(int index) override { calls.push_back("RunSearchCommand " + std::to_string(index)); }
};

// A status line that shows the last text it was given, as the window's
// does: unless the text waits behind the word on a refused input.
class RefusalLine : public StatusLinePort {
 public:
  void SetStatusText(const std::string& text) override {
    if (!KeptBehindRunRefusal(text)) shown = text;
  }
  std::string ShownStatusText() override { return shown; }
  std::string shown;
};

// The window's controls held for a run, as the form dims them.
class HeldWindowControls : public MainWindowPort {
 public:
  void SetCommandEnabled(int, bool) override {}
  void HoldControlsForRun(bool on, int stop_command) override {
    held = on;
    stop = stop_command;
  }
  bool held = false;
  int stop = -1;
};

class RunGateTest : public WindowControlsTest {
 protected:
  void SetUp() override {
    WindowControlsTest::SetUp();
    SetStatusLinePort(&line_);
    SetMainWindowPort(&controls_);
  }
  void TearDown() override {
    SetStatusLinePort(nullptr);
    SetMainWindowPort(nullptr);
    ChartDrawing().PreviewDrawing = false;
    Sewing().SewingRunning = false;
    ExportRun() = ExportRunState{};
    WindowControlsTest::TearDown();
  }
  void Press(std::int16_t index) { ::RunCommand(run_window_, index); }

  StopWindow run_window_;
  RefusalLine line_;
  HeldWindowControls controls_;
};

struct HoldingRun {
  const char* name;
  bool* flag;
  int stop;               // the command that stops it, -1 none
  const char* stop_call;  // what the stop reaches
  bool last_item = false;  // an export with no item after the one in hand
};

std::vector<HoldingRun> HoldingRuns() {
  return {{"export", &ExportRun().ExportRunning, 7, "StartExport"},
          {"export at its last item", &ExportRun().ExportRunning, -1, "", true},
          {"search", &MainState().SearchRunning, 13, "RunSearchCommand 13"},
          {"stitch-out", &Sewing().SewingRunning, 20, ""},
          {"browser's archive tool", &MainState().BrowserArchiveToolRuns, -1, ""},
          {"read of the shown file", &MainState().ShownFileReadRuns, -1, ""}};
}

// While an item's preview is drawn, the Stop of the run reaches it as Sew
// does; Palette, Print, another Start, Quit and the panels do nothing and
// make no sound.
TEST_F(RunGateTest, WhileThePreviewIsDrawnTheRunsStopPassesAndNothingElse) {
  for (const HoldingRun& run : HoldingRuns()) {
    if (run.stop_call[0] == '\0') continue;
    SCOPED_TRACE(run.name);
    *run.flag = true;
    ExportRun().LastItemInHand = run.last_item;
    ChartDrawing().PreviewDrawing = true;
    run_window_.calls.clear();
    sounds_.played.clear();
    for (std::int16_t index : {0, 2, 4, 7, 9, 12, 13, 14, 17, 31}) {
      if (index != run.stop) Press(index);
    }
    EXPECT_TRUE(run_window_.calls.empty()) << run_window_.calls.front();
    EXPECT_TRUE(sounds_.played.empty());
    Press(static_cast<std::int16_t>(run.stop));
    EXPECT_EQ(run_window_.calls, std::vector<std::string>{run.stop_call});
    ChartDrawing().PreviewDrawing = false;
    *run.flag = false;
  }
}

// Without a run the drawing's gate is the one it was: only Sew passes.
TEST_F(RunGateTest, WithoutARunTheDrawingLetsOnlySewPass) {
  ChartDrawing().PreviewDrawing = true;
  for (std::int16_t index : {7, 13}) Press(index);
  EXPECT_TRUE(run_window_.calls.empty());
  EXPECT_TRUE(sounds_.played.empty());
}

// While a run holds the window every command but its Stop is refused, the
// controls are held, and the word says "or stop it" only where there is a
// Stop. The word stays over what the run writes and gives way to the
// line's last text once the run has ended.
TEST_F(RunGateTest, WhileARunHoldsTheWindowOnlyItsStopPasses) {
  const std::string quit_stop = "Cannot quit while a task runs: let it end or stop it first.";
  const std::string quit_end = "Cannot quit while a task runs: let it end first.";
  const std::string other_stop = "A task is running: wait until it ends, or stop it.";
  const std::string other_end = "A task is running: wait until it ends.";
  for (const HoldingRun& run : HoldingRuns()) {
    SCOPED_TRACE(run.name);
    line_.shown = "Flower - 40 x 30 stitches";
    *run.flag = true;
    ExportRun().LastItemInHand = run.last_item;
    KeepControlsWithTheRuns();
    EXPECT_TRUE(controls_.held);
    EXPECT_EQ(controls_.stop, run.stop);
    run_window_.calls.clear();
    for (std::int16_t index : {1, 2, 4, 8, 9, 10, 14, 19, 31, 33, 12, 17}) Press(index);
    // Without a Stop, neither Start reaches its run.
    if (run.stop < 0) {
      for (std::int16_t index : {7, 13}) Press(index);
    }
    EXPECT_TRUE(run_window_.calls.empty()) << run_window_.calls.front();
    EXPECT_EQ(line_.shown, run.stop >= 0 ? other_stop : other_end);
    Press(0);
    EXPECT_EQ(run_window_.Count("Quit"), 0);
    EXPECT_EQ(line_.shown, run.stop >= 0 ? quit_stop : quit_end);
    line_.SetStatusText("Sampler - 40 x 30 stitches");
    EXPECT_EQ(line_.shown, run.stop >= 0 ? quit_stop : quit_end);
    if (run.stop_call[0] != '\0') {
      Press(static_cast<std::int16_t>(run.stop));
      EXPECT_EQ(run_window_.calls, std::vector<std::string>{run.stop_call});
    }
    *run.flag = false;
    KeepControlsWithTheRuns();
    EXPECT_FALSE(controls_.held);
    EXPECT_EQ(controls_.stop, -1);
    EXPECT_EQ(line_.shown, "Sampler - 40 x 30 stitches");
  }
  Press(0);
  EXPECT_EQ(run_window_.Count("Quit"), 1);
}

}  // namespace
