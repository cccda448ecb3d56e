// The main window's layout rules at the design size and around it, the
// selection kept in view, and when the layout runs: at once during start-up,
// afterwards ten ticks after the last size change, never for minimising.
#include "mainwindow/main_layout.h"

#include "commands/command_state.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/side_panels.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/settings.h"
#include "services/window_effects.h"
#include "window_controls_fixture.h"

namespace {

LayoutInputs DesignInputs() {
  LayoutInputs in;
  in.Width = 9480;
  in.Height = 6690;
  in.WorkArea = {0, 0, 28800, 16200};
  in.ScreenWidth = 28800;
  in.ScreenHeight = 16200;
  in.MinWidth = 9480;
  in.MinHeight = 6690;
  in.ClientWidth = 9360;
  in.ClientHeight = 6150;
  return in;
}

TEST(MainLayoutRules, DesignSize) {
  const MainLayout layout = ComputeMainLayout(DesignInputs());
  EXPECT_EQ(layout.H, 6690);
  EXPECT_EQ(layout.FileList.Height, 1845);
  EXPECT_EQ(static_cast<int>((layout.FileList.Height - 90) / 195), 9);
  EXPECT_EQ(layout.FileList.Top, 2265);
  EXPECT_EQ(layout.FoundFilesHeight, 1650);
  EXPECT_EQ(layout.NotesBoxHeight, 5355);
  EXPECT_EQ(layout.EditorListHeight, 1455);
  EXPECT_EQ(layout.PalettePageRows, 4);
  EXPECT_EQ(layout.PreviewAreaWidth, 9480 - 4560);
  EXPECT_EQ(layout.PreviewAreaHeight, 6690 - 1695);
  EXPECT_EQ(layout.CommandRowTop, 6690 - 840);
  EXPECT_EQ(layout.PanelHeight, 6690 - 885);
  EXPECT_EQ(layout.PanelButtonTop, 6690 - 1275);
  EXPECT_EQ(layout.PrintPreviewButtonTop, 6690 - 1275 - 420);
  EXPECT_EQ(layout.QuitLeft, 9480 - 1170);
  EXPECT_EQ(layout.InformationLeft, 9480 - 2505);
  EXPECT_EQ(layout.MemberLabelTop, 6690 - 2415);
  EXPECT_EQ(layout.MemberListTop, 6690 - 2175);
  EXPECT_EQ(layout.FolderList.Height, 1215);
  EXPECT_EQ(layout.VersionsList.Height, layout.FileList.Height);
  EXPECT_EQ(layout.VersionsList.Left, 3030);
}

TEST(MainLayoutRules, TallerCaptionLowersEveryRule) {
  LayoutInputs in = DesignInputs();
  in.CaptionHeightDelta = 60;  // 4 pixels taller
  const MainLayout layout = ComputeMainLayout(in);
  EXPECT_EQ(layout.H, 6630);
  EXPECT_EQ(layout.Hw, 6690);
  EXPECT_EQ(layout.PreviewAreaHeight, 6630 - 1695);
  EXPECT_EQ(layout.CommandRowTop, 6630 - 840);
  // (6630 - 4875) / 195 + 0.5 = 9.5: nine rows still.
  EXPECT_EQ(layout.FileList.Height, 1845);
  // B = 5355: 27 rows of notes.
  EXPECT_EQ(layout.NotesBoxHeight, 5355);
  // (6630 - 5215) / 195 + 0.5 = 7.76: one row fewer than at the design size.
  EXPECT_EQ(layout.FoundFilesHeight, 1455);
  EXPECT_EQ(layout.EditorListHeight, 1455);
  EXPECT_EQ(layout.PalettePageRows, 4);
}

TEST(MainLayoutRules, LimitsToScreenAndWorkArea) {
  LayoutInputs in = DesignInputs();
  in.Width = 5000;  // below the minimum
  in.Height = 40000;  // above the screen
  in.Left = -3000;
  in.Top = 20000;
  const MainLayout layout = ComputeMainLayout(in);
  EXPECT_EQ(layout.W, 9480);
  EXPECT_EQ(layout.Hw, 16200);
  EXPECT_EQ(layout.L, 0);
  EXPECT_EQ(layout.T, 0);
}

TEST(MainLayoutRules, ExpFoldrSwapsWhichListGrows) {
  LayoutInputs in = DesignInputs();
  in.Height = 6690 + 1950;  // ten rows more
  const MainLayout short_folders = ComputeMainLayout(in);
  EXPECT_EQ(short_folders.FolderList.Height, 1215);
  EXPECT_EQ(short_folders.FileList.Height, 1845 + 1950);
  in.ExpFoldr = true;
  const MainLayout long_folders = ComputeMainLayout(in);
  // (8640 - 4875) / 225 = 16.7: 16 whole rows of folders.
  const float D = 16 * 225 + 90;
  EXPECT_EQ(long_folders.FolderList.Height, D);
  EXPECT_EQ(long_folders.FileList.Height, 1260);
  EXPECT_EQ(long_folders.FileList.Top, D + 1050);
  EXPECT_EQ(long_folders.BrowserButtonTop, D + 765);
  EXPECT_EQ(long_folders.VersionsLabel.Top, D + 810);
  EXPECT_EQ(long_folders.VersionsList.Top, D + 1050);
  EXPECT_EQ(long_folders.VersionsList.Height, 1260);
}

// The file list ends above the member list's label ("Embedded files") at
// every height, with the folder list long or short.
TEST(MainLayoutRules, TheFileListEndsAboveTheMemberLabel) {
  LayoutInputs in = DesignInputs();
  for (const bool long_folders : {false, true}) {
    in.ExpFoldr = long_folders;
    for (float height = 6690; height <= 16200; height += 15) {
      in.Height = height;
      const MainLayout layout = ComputeMainLayout(in);
      SCOPED_TRACE(std::to_string(height) + (long_folders ? " long" : " short"));
      EXPECT_LE(layout.FileList.Top + layout.FileList.Height, layout.MemberLabelTop);
      if (long_folders) {
        EXPECT_GE(layout.MemberLabelTop - (layout.FileList.Top + layout.FileList.Height), 60);
      }
    }
  }
}

TEST(MainLayoutRules, SelectionKeptInView) {
  // Nine rows visible from row 10.
  EXPECT_EQ(KeepSelectionInView(19, 10, 1845), 11);  // one below: the last visible row
  EXPECT_EQ(KeepSelectionInView(9, 10, 1845), 9);    // one above: the top row
  EXPECT_EQ(KeepSelectionInView(18, 10, 1845), 10);  // visible: nothing moves
  EXPECT_EQ(KeepSelectionInView(-1, 10, 1845), 10);
}

using LayoutRunTest = WindowControlsTest;

TEST_F(LayoutRunTest, LayoutAppliesTheRulesAndSetsTheSharedValues) {
  window_.selection = 20;
  window_.top_index = 2;
  LayoutMainWindow(window_);
  EXPECT_EQ(window_.layouts_applied, 1);
  EXPECT_EQ(MainState().PreviewAreaWidth, 4920);
  EXPECT_EQ(MainState().PreviewAreaHeight, 4995);
  EXPECT_EQ(MainState().PalettePageRows, 4);
  EXPECT_EQ(window_.top_index, 12);  // row 20 the last of nine
  EXPECT_FALSE(LayoutRun().LayoutRunning);
  EXPECT_EQ(window_.Count("MoveWindow"), 1);
  EXPECT_TRUE(window_.browsing.Browser);
  EXPECT_FALSE(window_.browsing.Preview);
  EXPECT_EQ(MainState().InfoPageMode, -1);
}

TEST_F(LayoutRunTest, MinimiseAndRestoreMoveNothing) {
  window_.minimized = true;
  LayoutMainWindow(window_);
  EXPECT_EQ(LayoutRun().WindowWasMinimized, 1);
  window_.minimized = false;
  LayoutMainWindow(window_);
  EXPECT_EQ(LayoutRun().WindowWasMinimized, 0);
  EXPECT_EQ(window_.layouts_applied, 0);
  EXPECT_TRUE(window_.calls.empty());
}

TEST_F(LayoutRunTest, EventsMutedLaysOutNothing) {
  MainState().EventsMuted = true;
  LayoutMainWindow(window_);
  EXPECT_EQ(window_.layouts_applied, 0);
}

TEST_F(LayoutRunTest, LayoutClosesAnOpenPanel) {
  Setting().ScrollFx = 3;
  Click(9);  // the print panel
  ASSERT_TRUE(window_.panels[5].shown);
  const int pauses = window_.pauses;
  LayoutMainWindow(window_);
  EXPECT_FALSE(window_.panels[5].shown);
  EXPECT_EQ(MainState().OpenPanelState, 0);
  EXPECT_EQ(window_.pauses, pauses);  // closed without the slide
  EXPECT_EQ(Setting().ScrollFx, 3);
  EXPECT_EQ(window_.captions[9], "P&rint");
}

// A size change during a run: the run keeps its panel (an export its
// narrowed panel, a search its wide one) and the window is laid out round
// it, with nothing refused: the layout is no click of the user's. A wide
// panel takes the new client width, and both their background again.
TEST_F(LayoutRunTest, ASizeChangeDuringARunKeepsItsPanel) {
  struct Case {
    const char* name;
    std::int16_t opener;
    int panel;
    bool wide;
    bool* running;
  };
  const Case cases[] = {
      {"export", 2, 1, false, &ExportRun().ExportRunning},
      {"search", 14, 6, true, &MainState().SearchRunning},
  };
  Setting().ScrollFx = 0;
  MainState().MainWindowReady = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Click(c.opener);
    ASSERT_TRUE(window_.panels[static_cast<std::size_t>(c.panel)].shown);
    if (c.wide) SetPanelWide(window_, c.panel);
    const std::int16_t state = MainState().OpenPanelState;
    const std::string close = window_.captions[c.opener];
    // The window was narrower when the panel opened.
    if (c.wide) window_.panels[static_cast<std::size_t>(c.panel)].width = 8000;
    *c.running = true;
    const int layouts = window_.layouts_applied;
    window_.calls.clear();
    WindowEffects().WindowResized = -1;
    for (int tick = 0; tick <= kLayoutDelayTicks && window_.layouts_applied == layouts; ++tick) {
      WatchWindowSize(window_);
    }
    EXPECT_EQ(window_.layouts_applied, layouts + 1);
    EXPECT_TRUE(window_.panels[static_cast<std::size_t>(c.panel)].shown);
    EXPECT_EQ(MainState().OpenPanelState, state);
    EXPECT_FALSE(Commands().RunRefusalShown);
    EXPECT_EQ(window_.captions[c.opener], close);
    EXPECT_EQ(window_.panels[static_cast<std::size_t>(c.panel)].width, c.wide ? window_.ClientWidth() : 4260);
    EXPECT_EQ(window_.Count("CopyPanelBackground " + std::to_string(c.panel)), 1);
    EXPECT_FALSE(window_.browsing.Browser);
    EXPECT_TRUE(window_.browsing.CommandRow);
    // Once the run has ended, a size change closes it.
    *c.running = false;
    LayoutMainWindow(window_);
    EXPECT_FALSE(window_.panels[static_cast<std::size_t>(c.panel)].shown);
    EXPECT_EQ(MainState().OpenPanelState, 0);
  }
}

TEST_F(LayoutRunTest, StartupResizeLaysOutAtOnceLaterOnlyThroughTheTick) {
  WindowEffects().WindowResized = -1;
  FormResize(window_);
  EXPECT_EQ(window_.layouts_applied, 1);
  EXPECT_EQ(WindowEffects().WindowResized, 0);
  MainState().MainWindowReady = true;
  FormResize(window_);
  EXPECT_EQ(window_.layouts_applied, 1);
}

TEST_F(LayoutRunTest, OneLayoutTenTicksAfterTheLastSizeChange) {
  MainState().MainWindowReady = true;
  WindowEffects().WindowResized = -1;
  WatchWindowSize(window_);  // the change is seen
  EXPECT_EQ(WindowEffects().WindowResized, 10);
  EXPECT_FALSE(window_.browsing.Browser);
  for (int tick = 0; tick < 5; ++tick) WatchWindowSize(window_);
  WindowEffects().WindowResized = -1;  // the user drags on
  WatchWindowSize(window_);
  for (int tick = 1; tick < 10; ++tick) {
    WatchWindowSize(window_);
    EXPECT_EQ(window_.layouts_applied, 0) << tick;
  }
  WatchWindowSize(window_);
  EXPECT_EQ(window_.layouts_applied, 1);
  for (int tick = 0; tick < 30; ++tick) WatchWindowSize(window_);
  EXPECT_EQ(window_.layouts_applied, 1);
}

TEST_F(LayoutRunTest, NoLayoutForMinimising) {
  MainState().MainWindowReady = true;
  window_.minimized = true;
  WindowEffects().WindowResized = -1;
  WatchWindowSize(window_);
  EXPECT_EQ(WindowEffects().WindowResized, 0);
  EXPECT_EQ(LayoutRun().WindowWasMinimized, 1);
  window_.minimized = false;  // restored
  WindowEffects().WindowResized = -1;
  WatchWindowSize(window_);
  EXPECT_EQ(WindowEffects().WindowResized, 0);
  EXPECT_EQ(LayoutRun().WindowWasMinimized, 0);
  for (int tick = 0; tick < 20; ++tick) WatchWindowSize(window_);
  EXPECT_EQ(window_.layouts_applied, 0);
}

TEST_F(LayoutRunTest, TheOpenersButtonBlinksFourTimesACycle) {
  Click(14);
  ASSERT_EQ(Commands().BlinkingButton, 14);
  int changes = 0;
  bool last = window_.underline[14];
  for (int tick = 0; tick < 100; ++tick) {
    HeartbeatSteps(window_, window_);
    if (window_.underline[14] != last) ++changes;
    last = window_.underline[14];
  }
  EXPECT_EQ(changes, 4);
}

}  // namespace
