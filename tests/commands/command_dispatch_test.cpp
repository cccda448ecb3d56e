// The command dispatcher: the gate, the click sound, the panel protocol.
#include "commands/command_dispatch.h"

#include <algorithm>
#include <string>
#include <utility>

#include "commands/command_state.h"
#include "commands/output_target.h"
#include "drawing/sewing_state.h"
#include "model/export_state.h"
#include "drawing/chart_drawing.h"
#include "formats/loader_ports.h"
#include "mainwindow/window_controls_fixture.h"
#include "model/main_state.h"
#include "model/main_window_port.h"
#include "services/settings.h"
#include "services/status_line_port.h"
#include "services/update_check.h"

namespace {

using CommandDispatchTest = WindowControlsTest;

TEST_F(CommandDispatchTest, WhilePreviewDrawingOnlySewPasses) {
  ChartDrawing().PreviewDrawing = true;
  for (std::int16_t index : {0, 2, 4, 9, 14, 99}) Click(index);
  EXPECT_TRUE(sounds_.played.empty());
  EXPECT_TRUE(window_.calls.empty());
  EXPECT_TRUE(window_.captions.empty());
  Click(20);
  EXPECT_EQ(sounds_.played.size(), 1u);
  ChartDrawing().PreviewDrawing = false;
}

TEST_F(CommandDispatchTest, ClickSoundExceptUpdatePanelAndSilentCheck) {
  Click(31);
  EXPECT_EQ(sounds_.played.size(), 1u);
  Click(99);
  EXPECT_EQ(sounds_.played.size(), 1u);
  UpdateCheck().SilentUpdateCheck = true;
  Click(1);
  EXPECT_EQ(sounds_.played.size(), 1u);
  UpdateCheck().SilentUpdateCheck = false;
  Click(1234);  // an unknown index: only the sound
  EXPECT_EQ(sounds_.played.size(), 2u);
}

TEST_F(CommandDispatchTest, PaletteWhileTheEditorIsOpenClosesTheEditor) {
  Setting().ScrollFx = 0;
  Click(4);  // palette information
  std::int16_t editor = 26;
  RunCommand(window_, editor);
  ASSERT_TRUE(window_.panels[8].shown);
  EXPECT_FALSE(window_.panels[2].shown);
  EXPECT_EQ(window_.captions[4], "&Close");
  std::int16_t palette = 4;
  RunCommand(window_, palette);
  EXPECT_EQ(palette, 26);
  EXPECT_FALSE(window_.panels[8].shown);
  EXPECT_EQ(MainState().OpenPanelState, 0);
  EXPECT_EQ(window_.captions[4], "&Palette");
}

TEST_F(CommandDispatchTest, OpenerClickedTwiceOpensThenCloses) {
  Setting().ScrollFx = 3;
  Click(8);
  EXPECT_TRUE(window_.panels[3].shown);
  EXPECT_FALSE(window_.browsing_page);
  EXPECT_EQ(window_.captions[8], "&Close");
  EXPECT_EQ(window_.focus_cue_panel, 3);
  EXPECT_EQ(window_.Count("CopyPanelBackground 3"), 2);  // the width's and the case's
  EXPECT_EQ(window_.pauses, 21);
  Click(8);
  EXPECT_FALSE(window_.panels[3].shown);
  EXPECT_TRUE(window_.browsing_page);
  EXPECT_EQ(window_.captions[8], "&Notes");
  EXPECT_EQ(window_.pauses, 42);  // slid out
  EXPECT_EQ(Commands().ActivePanel, 0);
  EXPECT_EQ(Commands().BlinkingButton, 0);
  // The browsing page came back before the slide.
  EXPECT_EQ(window_.calls.back(), "BrowsingPage on");
}

TEST_F(CommandDispatchTest, SearchPanelOverThePrintPanel) {
  Setting().ScrollFx = 3;
  Click(9);
  ASSERT_TRUE(window_.panels[5].shown);
  EXPECT_EQ(MainState().OutputTarget, 1);
  const std::size_t print_moves = window_.panels[5].moves.size();
  Click(14);
  EXPECT_FALSE(window_.panels[5].shown);
  EXPECT_EQ(window_.panels[5].moves.size(), print_moves);  // vanished at once
  EXPECT_TRUE(window_.panels[6].shown);
  EXPECT_EQ(window_.panels[6].moves.size(), 21u);  // slid in
  EXPECT_EQ(window_.captions[9], "P&rint");
  EXPECT_EQ(window_.captions[14], "&Close");
  EXPECT_EQ(Commands().BlinkingButton, 14);
  EXPECT_EQ(Commands().ActivePanel, 6);
  EXPECT_EQ(MainState().OutputTarget, 0);
  EXPECT_FALSE(window_.underline[9]);
}

TEST_F(CommandDispatchTest, ScrollFxZeroWithoutSlide) {
  Setting().ScrollFx = 0;
  Click(14);
  EXPECT_TRUE(window_.panels[6].shown);
  Click(14);
  EXPECT_FALSE(window_.panels[6].shown);
  EXPECT_EQ(window_.pauses, 0);
}

TEST_F(CommandDispatchTest, UpdatePanelIsAlwaysWideAndBlinksNothing) {
  Setting().ScrollFx = 0;
  Click(99);
  EXPECT_TRUE(window_.panels[7].shown);
  EXPECT_EQ(window_.panels[7].width, 9360);
  EXPECT_EQ(Commands().BlinkingButton, 0);
  EXPECT_EQ(window_.focus_cue_panel, 0);
  EXPECT_EQ(window_.help_context, 0);
}

// A panel its opener opened takes the keys typed next, once it shows; its
// closing, the editor (its keys stay with Palette, which closes it) and the
// update panel take none.
TEST_F(CommandDispatchTest, APanelOpenedTakesTheKeys) {
  Setting().ScrollFx = 0;
  const std::pair<std::int16_t, int> openers[] = {{2, 1}, {4, 2}, {8, 3}, {10, 4}, {9, 5}, {14, 6}};
  for (const auto& [index, panel] : openers) {
    SCOPED_TRACE(index);
    const std::string keys = "FocusPanel " + std::to_string(panel);
    window_.calls.clear();
    Click(index);
    ASSERT_TRUE(window_.panels[panel].shown);
    const auto taken = std::find(window_.calls.begin(), window_.calls.end(), keys);
    ASSERT_NE(taken, window_.calls.end());
    EXPECT_LT(std::find(window_.calls.begin(), window_.calls.end(), "BrowsingPage off"), taken);
    Click(index);
    EXPECT_EQ(window_.Count(keys), 1);
  }
  Click(4);
  std::int16_t editor = 26;
  RunCommand(window_, editor);
  ASSERT_TRUE(window_.panels[8].shown);
  EXPECT_EQ(window_.Count("FocusPanel 8"), 0);
  Click(99);
  ASSERT_TRUE(window_.panels[7].shown);
  EXPECT_EQ(window_.Count("FocusPanel 7"), 0);
}

TEST_F(CommandDispatchTest, QuitRunsOnce) {
  Click(0);
  EXPECT_EQ(window_.Count("Quit"), 1);
  MainState().Quitting = true;
  Click(0);
  EXPECT_EQ(window_.Count("Quit"), 1);
}

// A status line that shows the last text it was given, as the window's
// does: unless the text waits behind the word on a refused Quit.
class ShownLine : public StatusLinePort {
 public:
  void SetStatusText(const std::string& text) override {
    if (!KeptBehindRunRefusal(text)) shown = text;
  }
  std::string ShownStatusText() override { return shown; }
  std::string shown;
};

// The main window's Quit, enabled or dimmed with the controls a run holds.
class QuitButton : public MainWindowPort {
 public:
  void SetCommandEnabled(int command, bool on) override {
    if (command == kCommandQuit) enabled = on;
  }
  void HoldControlsForRun(bool held, int stop_command) override { enabled = !held && stop_command != kCommandQuit; }
  bool enabled = true;
};

// While an export, a search, the browser's extraction or the stitch-out
// holds the window, Quit is dimmed and, clicked, quits nothing: the status
// line says why. Once the run has ended Quit is back, the line shows again
// what it showed, and Quit quits.
TEST_F(CommandDispatchTest, QuitDuringARunSaysWhyAndIsDimmed) {
  ShownLine line;
  SetStatusLinePort(&line);
  QuitButton quit;
  SetMainWindowPort(&quit);
  const std::string refusal = "Cannot quit while a task runs: let it end or stop it first.";
  // The browser's archive tool has no Stop: its word says to let it end.
  const std::string refusal_without_stop = "Cannot quit while a task runs: let it end first.";
  const struct {
    bool* run;
    const std::string& refusal;
  } runs[] = {{&ExportRun().ExportRunning, refusal},
              {&MainState().SearchRunning, refusal},
              {&MainState().BrowserArchiveToolRuns, refusal_without_stop},
              {&Sewing().SewingRunning, refusal}};
  for (const auto& [run, word] : runs) {
    line.shown = "Flower - 40 x 30 stitches";
    *run = true;
    KeepControlsWithTheRuns();
    EXPECT_FALSE(quit.enabled);
    Click(0);
    EXPECT_EQ(window_.Count("Quit"), 0);
    EXPECT_EQ(line.shown, word);
    // Clicked again while the run goes on: the line keeps its word.
    Click(0);
    KeepControlsWithTheRuns();
    EXPECT_EQ(line.shown, word);
    *run = false;
    KeepControlsWithTheRuns();
    EXPECT_TRUE(quit.enabled);
    EXPECT_EQ(line.shown, "Flower - 40 x 30 stitches");
  }
  // A run that writes the line meanwhile (each exported file's caption):
  // the word stays while the run goes on, and the run's last text comes
  // back once it has ended.
  ExportRun().ExportRunning = true;
  Click(0);
  line.SetStatusText("Loops - 317.6x72 mm");
  line.SetStatusText("Sampler - 40 x 30 stitches");
  KeepControlsWithTheRuns();
  EXPECT_EQ(line.shown, refusal);
  ExportRun().ExportRunning = false;
  KeepControlsWithTheRuns();
  EXPECT_EQ(line.shown, "Sampler - 40 x 30 stitches");
  line.SetStatusText("Loops - 317.6x72 mm");
  EXPECT_EQ(line.shown, "Loops - 317.6x72 mm");
  Click(0);
  EXPECT_EQ(window_.Count("Quit"), 1);
  SetStatusLinePort(nullptr);
  SetMainWindowPort(nullptr);
}

TEST_F(CommandDispatchTest, PreviewPutBackOnlyWhenLent) {
  Setting().ScrollFx = 0;
  Click(2);
  EXPECT_EQ(window_.Count("PutPreviewBack"), 0);
  Commands().PreviewReplaced = true;
  MainState().InfoPageMode = 8;
  Click(2);
  EXPECT_EQ(window_.Count("PutPreviewBack"), 1);
  EXPECT_FALSE(Commands().PreviewReplaced);
  EXPECT_EQ(MainState().InfoPageMode, -1);
}

TEST_F(CommandDispatchTest, SourceDiffersFromExportComparesCanonicalPaths) {
  Setting().ReadPath = temp_.Path().string();
  Setting().ExportTo = temp_.Path().string() + "/";
  Click(31);
  EXPECT_FALSE(Commands().SourceDiffersFromExport);
  Setting().ExportTo = "/";
  Click(31);
  EXPECT_TRUE(Commands().SourceDiffersFromExport);
}

class CountingLoaderWindow final : public LoaderWindowPort {
 public:
  int shown = 0;
  void ShowLoadedPattern() override { ++shown; }
  void BuildPatternInfo() override {}
  void ShowInfoPage(int, int) override {}
  void EnablePreview(bool) override {}
  void ShowMemberList(const std::vector<MemberRow>&) override {}
  void SetMemberLabel(const std::string&) override {}
  void ClearPreviewLabel() override {}
  void SetPreviousFolderCaption(const std::string&) override {}
};

TEST_F(CommandDispatchTest, SetOutputTargetRedrawsOnlyOnAChange) {
  CountingLoaderWindow loader;
  SetLoaderWindowPort(&loader);
  MainState().PatternDisplayed = true;
  SetOutputTarget(0);
  EXPECT_EQ(loader.shown, 0);
  SetOutputTarget(1);
  EXPECT_EQ(loader.shown, 1);
  EXPECT_EQ(MainState().OutputTarget, 1);
  MainState().PatternDisplayed = false;
  SetOutputTarget(0);
  EXPECT_EQ(loader.shown, 1);
  SetLoaderWindowPort(nullptr);
}

}  // namespace
