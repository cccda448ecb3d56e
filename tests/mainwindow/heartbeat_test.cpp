// The heartbeat tick without a timer: the order of its steps, the deferred
// redraw that ends a tick uncounted, the blinking opener, the drive refresh,
// the control upkeep, the thumbnail step, the palette swatches and autofocus.
#include "mainwindow/heartbeat_timer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "commands/command_state.h"
#include "drawing/chart_drawing.h"
#include "drawing/sewing_state.h"
#include "fake_heartbeat.h"
#include "formats/loader_ports.h"
#include "kit/test_files.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/thumbnail_sheet.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/main_window_port.h"
#include "model/pattern_model.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"
#include "services/window_effects.h"

namespace {

// Stands in for the window that shows a loaded pattern. Only ShowLoadedPattern is counted, so
// `shown` is the number of redraws a test caused; the other calls are accepted and dropped.
class CountingDisplay final : public LoaderWindowPort {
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

// Puts the globals that the tick reads back to their defaults. For the chart drawing, the sewing
// and the export only the one busy flag is cleared; their other fields stay as they are. The
// language texts are left alone, so a test can call this halfway and still compare captions.
void ResetHeartbeatState() {
  MainState() = MainWindowState{};
  Setting() = Settings{};
  Commands() = CommandState{};
  LayoutRun() = LayoutRunState{};
  WindowEffects() = WindowEffectsState{};
  Heartbeat() = HeartbeatState{};
  Thumbnails() = ThumbnailSheetState{};
  ChartDrawing().PreviewDrawing = false;
  Sewing().SewingRunning = false;
  ExportRun().ExportRunning = false;
  Pattern() = PatternModel{};
}

// Runs ticks by direct calls against a fake port, so a test decides exactly how many ticks pass
// and no real time is involved. Each test starts with reset globals, the English texts and three
// listed files.
class HeartbeatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetHeartbeatState();
    // The English texts come from the program's own resource file, because the caption tests
    // compare with GetText. Binary mode hands the bytes to the parser without any translation of
    // line ends.
    std::ifstream english(SourceFolder() / "resources" / "Languages" / "English.lng", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(english)), std::istreambuf_iterator<char>());
    Languages().LanguageTexts = ParseLanguageFile(bytes);
    SetLoaderWindowPort(&display_);
    // A list that is not empty is the normal case: with no files the upkeep disables the file
    // list, the versions list and the thumbnails button.
    port_.files = 3;
  }
  void TearDown() override {
    // display_ is a member of the fixture, so the global pointer to it has to go before the
    // fixture does.
    SetLoaderWindowPort(nullptr);
    Languages() = LanguageTextState{};
    ResetHeartbeatState();
  }

  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) RunHeartbeatTick(port_);
  }

  // The thumbnail view on over `files` entries in 4 columns at the default size.
  void ThumbnailsOn(int files) {
    // The file count and the length of Done have to agree, since both are indexed by the list
    // entry. NextIndex is still 0 from the reset, so drawing starts with the first entry.
    port_.files = files;
    MainState().ThumbnailViewActive = true;
    LayoutRun().ThumbnailColumns = 4;
    Thumbnails().Geometry = ComputeThumbnailGeometry(3, 15);
    Thumbnails().Done.assign(static_cast<std::size_t>(files), false);
  }

  FakeHeartbeat port_;
  CountingDisplay display_;
};

TEST_F(HeartbeatTest, StepsRunInOrder) {
  ThumbnailsOn(3);
  Setting().Versions = true;
  Tick();
  // This order is the contract: thumbnails first, control upkeep last. There is no drive refresh
  // in the list because that comes only with the 600th counted tick.
  const std::vector<std::string> expected{"DrawThumbnailCell 0", "SyncVersionsColumn", "SetPreviousFolderButton",
                                          "SetFolderListButtonCaption", "ApplyControlUpkeep"};
  EXPECT_EQ(port_.calls, expected);
  EXPECT_EQ(LayoutRun().HeartbeatTick, 1);
}

TEST_F(HeartbeatTest, QuittingRunsOnlyTheFade) {
  ThumbnailsOn(3);
  MainState().Quitting = true;
  MainState().RedrawPending = true;
  // Thirty ticks are more than a blink interval of 25, so steps that come only now and then would
  // have had their turn as well.
  Tick(30);
  EXPECT_TRUE(port_.calls.empty());
  EXPECT_EQ(LayoutRun().HeartbeatTick, 0);
  EXPECT_EQ(display_.shown, 0);
}

TEST_F(HeartbeatTest, DeferredRedrawEndsTheTickUncounted) {
  ThumbnailsOn(3);
  MainState().RedrawPending = true;
  Tick();
  EXPECT_EQ(display_.shown, 1);
  EXPECT_FALSE(MainState().RedrawPending);
  // The tick counter stands still on a tick that redraws, and every interval measured in counted
  // ticks grows by that one tick.
  EXPECT_EQ(LayoutRun().HeartbeatTick, 0);
  // The thumbnail step came first; nothing after the redraw ran.
  const std::vector<std::string> expected{"DrawThumbnailCell 0"};
  EXPECT_EQ(port_.calls, expected);
  Tick();
  EXPECT_EQ(LayoutRun().HeartbeatTick, 1);
}

// Quit is dimmed with the held controls from the first tick of a run to
// the first tick after it, also on ticks that a deferred redraw ends early.
TEST_F(HeartbeatTest, QuitIsDimmedWhileARunHoldsTheWindow) {
  // Keeps only the state of the Quit button. It can change in two ways, by a direct command or by
  // the hold for a run, and the hold leaves Quit enabled only when nothing is held and Quit is not
  // the run's stop command.
  class QuitButton : public MainWindowPort {
   public:
    void SetCommandEnabled(int command, bool on) override {
      if (command == kCommandQuit) enabled = on;
    }
    void HoldControlsForRun(bool held, int stop_command) override {
      enabled = !held && stop_command != kCommandQuit;
    }
    bool enabled = true;
  } quit;
  SetMainWindowPort(&quit);
  ExportRun().ExportRunning = true;
  // The first tick of the run is also one that a redraw ends early. Quit must be dimmed all the
  // same, so the hold cannot depend on the steps that such a tick skips.
  MainState().RedrawPending = true;
  Tick();
  EXPECT_FALSE(quit.enabled);
  Tick();
  EXPECT_FALSE(quit.enabled);
  ExportRun().ExportRunning = false;
  Tick();
  EXPECT_TRUE(quit.enabled);
  // `quit` is a local object, so the global port must let go of it before the test returns.
  SetMainWindowPort(nullptr);
}

TEST_F(HeartbeatTest, RedrawWaitsWhileThePreviewIsDrawn) {
  MainState().RedrawPending = true;
  ChartDrawing().PreviewDrawing = true;
  Tick();
  EXPECT_EQ(display_.shown, 0);
  EXPECT_TRUE(MainState().RedrawPending);
  // Unlike a tick that carries out the redraw, one that has to put it off runs to its end and is
  // counted.
  EXPECT_EQ(LayoutRun().HeartbeatTick, 1);
}

// A tick inside a stitch-out (which turns the event loop for Sew) or inside
// a read of the shown file that shows its progress: the drawing holds its
// picture and the model is half read, so neither the deferred redraw nor
// the layout of a size change comes in between. The size change stops the
// stitch-out at once; the layout and the redraw follow once it has ended.
TEST_F(HeartbeatTest, NoRedrawOrLayoutInsideADrawingOrARead) {
  // Names a busy state and points at the global flag that stands for it, so that one loop body can
  // raise and lower either flag. The pointers outlast the resets because those assign into the
  // same objects.
  struct Busy {
    const char* name;
    bool* flag;
  };
  for (const Busy& busy : {Busy{"stitch-out", &ChartDrawing().PreviewDrawing},
                           Busy{"read of the shown file", &MainState().ShownFileReadRuns}}) {
    SCOPED_TRACE(busy.name);
    ResetHeartbeatState();
    display_.shown = 0;
    // The reset covers only the globals. The counters of the fakes live as long as the fixture and
    // would carry the first round's numbers into the second.
    port_.controls.layouts_applied = 0;
    MainState().MainWindowReady = true;
    MainState().PatternDisplayed = true;
    MainState().CurrentPatternPath = "/somewhere/design.dst";
    *busy.flag = true;
    // Only the stitch-out counts as sewing. In the round for the file read the flag is false from
    // the start, so the check after the ticks says something only for the stitch-out.
    Sewing().SewingRunning = busy.flag == &ChartDrawing().PreviewDrawing;
    MainState().RedrawPending = true;
    // -1 marks a size change that no tick has seen yet. The next tick turns it into a countdown of
    // kLayoutDelayTicks.
    WindowEffects().WindowResized = -1;
    // Without a busy flag the layout would come after 1 + kLayoutDelayTicks ticks. Three times the
    // delay therefore shows that it is held back and not merely late.
    Tick(3 * kLayoutDelayTicks);
    EXPECT_EQ(display_.shown, 0);
    EXPECT_EQ(port_.controls.layouts_applied, 0);
    EXPECT_FALSE(Sewing().SewingRunning);

    *busy.flag = false;
    // Twice the delay leaves room for the countdown and for the tick that the owed redraw ends
    // early.
    Tick(2 * kLayoutDelayTicks);
    EXPECT_EQ(port_.controls.layouts_applied, 1);
    EXPECT_FALSE(MainState().RedrawPending);
    EXPECT_EQ(display_.shown, 2);  // the redraw owed, then the layout's
  }
}

TEST_F(HeartbeatTest, BlinksEveryTwentyFiveTicks) {
  Commands().BlinkingButton = 4;
  // The underline changes on ticks 25, 50, 75 and 100 and then the cycle starts again: on, off,
  // on, off. It is therefore still off after 24 ticks, on after 25, off after 100 and on again
  // after 125.
  Tick(24);
  EXPECT_FALSE(port_.controls.underline[4]);
  Tick();
  EXPECT_TRUE(port_.controls.underline[4]);
  Tick(75);
  // Four changes per cycle of the counter.
  EXPECT_FALSE(port_.controls.underline[4]);
  Tick(25);
  EXPECT_TRUE(port_.controls.underline[4]);
}

TEST_F(HeartbeatTest, ButtonZeroNeverBlinks) {
  Commands().BlinkingButton = 0;
  // 200 ticks hold eight blink intervals, so a button 0 that was treated like the others would
  // have been touched by now.
  Tick(200);
  EXPECT_TRUE(port_.controls.underline.empty());
}

TEST_F(HeartbeatTest, DrivesRefreshOncePerSixHundredTicks) {
  Tick(599);
  EXPECT_EQ(port_.Count("RefreshDriveLists"), 0);
  Tick();
  EXPECT_EQ(port_.Count("RefreshDriveLists"), 1);
  // The counter starts again from 0 at the refresh, so the next one takes a full 600 ticks and not
  // 599.
  EXPECT_EQ(Heartbeat().DriveRefreshCounter, 0);
  Tick(600);
  EXPECT_EQ(port_.Count("RefreshDriveLists"), 2);
}

TEST_F(HeartbeatTest, RedrawTicksDelayTheRefresh) {
  for (int i = 0; i < 600; ++i) {
    // True for i = 50, 150, 250, 350, 450 and 550. The 600 ticks then count as 594, and the six
    // below complete the interval.
    if (i % 100 == 50) MainState().RedrawPending = true;
    Tick();
  }
  // Six ticks did a redraw and did not count.
  EXPECT_EQ(port_.Count("RefreshDriveLists"), 0);
  Tick(6);
  EXPECT_EQ(port_.Count("RefreshDriveLists"), 1);
}

TEST_F(HeartbeatTest, SizeWatchRunsInTheTick) {
  WindowEffects().WindowResized = -1;
  Tick();
  // The first tick only starts the countdown and takes nothing off it. The layout follows
  // kLayoutDelayTicks ticks later, once the value has reached 0.
  EXPECT_EQ(WindowEffects().WindowResized, kLayoutDelayTicks);
  Tick(kLayoutDelayTicks);
  EXPECT_EQ(WindowEffects().WindowResized, 0);
  EXPECT_EQ(port_.controls.layouts_applied, 1);
}

// Setting the option is enough: the next tick brings the column into line without any other call.
TEST_F(HeartbeatTest, VersionsColumnFollowsOnlyWithVersions) {
  Tick();
  EXPECT_EQ(port_.Count("SyncVersionsColumn"), 0);
  Setting().Versions = true;
  Tick();
  EXPECT_EQ(port_.Count("SyncVersionsColumn"), 1);
}

// The previous-folder button.
struct PreviousCase {
  const char* name;
  bool layout_running;
  const char* previous_folder;
  std::int16_t archive_members;
  std::int16_t archives;
  std::int16_t open_panel;
  bool hidden;
  std::uint16_t caption_key;
};

// Combines the fixture with one row of the table, so each case runs on freshly reset state.
class PreviousFolderTest : public HeartbeatTest, public ::testing::WithParamInterface<PreviousCase> {};

TEST_P(PreviousFolderTest, ShownAndCaptioned) {
  const PreviousCase& c = GetParam();
  LayoutRun().LayoutRunning = c.layout_running;
  MainState().PreviousFolder = c.previous_folder;
  MainState().ArchiveMemberCount = c.archive_members;
  Setting().Archives = c.archives;
  MainState().OpenPanelState = c.open_panel;
  Tick();
  // While a layout runs the port is not called at all, so `hidden` is then the value that the fake
  // started with.
  EXPECT_EQ(port_.previous_hidden, c.hidden);
  if (c.layout_running) {
    EXPECT_EQ(port_.Count("SetPreviousFolderButton"), 0);
  } else {
    EXPECT_EQ(port_.previous.Caption, GetText(c.caption_key));
  }
}

// The button shows for a remembered previous folder, or for listed archive members when Archives
// is 2, and in both cases only while no panel is open. The caption depends on the previous folder
// alone: PanelOpen hides the button but still gives it the leave-archive text. LayoutRunning has
// key 0 because its caption is not compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviousFolderTest,
    ::testing::Values(PreviousCase{"Idle", false, "", 0, 0, 0, true, text_key::kPreviousFolderCaption},
                      PreviousCase{"InsideArchive", false, "/home/a", 0, 0, 0, false, text_key::kLeaveArchiveCaption},
                      PreviousCase{"ListedArchive", false, "", 3, 2, 0, false, text_key::kPreviousFolderCaption},
                      PreviousCase{"ArchiveNotListed", false, "", 3, 1, 0, true, text_key::kPreviousFolderCaption},
                      PreviousCase{"EmptyArchive", false, "", 0, 2, 0, true, text_key::kPreviousFolderCaption},
                      PreviousCase{"PanelOpen", false, "/home/a", 0, 0, 3, true, text_key::kLeaveArchiveCaption},
                      PreviousCase{"LayoutRunning", true, "/home/a", 0, 0, 0, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeartbeatTest, FolderListButtonShowsTheListState) {
  Tick();
  const std::string collapsed = port_.folder_caption;
  Setting().ExpFoldr = true;
  Tick();
  // Checked against the other state first, since comparing only with FolderListButtonCaption would
  // also pass if that text were the same for both states.
  EXPECT_NE(port_.folder_caption, collapsed);
  EXPECT_EQ(port_.folder_caption, FolderListButtonCaption());
}

// The control upkeep, one rule at a time.
TEST_F(HeartbeatTest, UpkeepWhileIdleWithFiles) {
  Tick();
  const ControlUpkeep& u = port_.upkeep;
  EXPECT_TRUE(u.SourceLabelEnabled && u.FavouritesEnabled && u.DriveListEnabled && u.FolderListEnabled &&
              u.VersionsLabelEnabled && u.ThumbnailsButtonEnabled && u.FileListEnabled && u.VersionsListEnabled);
  EXPECT_TRUE(u.SearchButtonEnabled);
  EXPECT_FALSE(u.SearchReportVisible || u.SewingBarVisible || u.OpenDocumentVisible);
}

TEST_F(HeartbeatTest, UpkeepWhileSewing) {
  Sewing().SewingRunning = true;
  Tick();
  const ControlUpkeep& u = port_.upkeep;
  EXPECT_FALSE(u.SourceLabelEnabled || u.FavouritesEnabled || u.DriveListEnabled || u.FolderListEnabled ||
               u.VersionsLabelEnabled || u.ThumbnailsButtonEnabled || u.FileListEnabled || u.VersionsListEnabled);
  // The search button is the exception: sewing disables the source and list controls around it but
  // leaves this one enabled.
  EXPECT_TRUE(u.SearchButtonEnabled);
}

TEST_F(HeartbeatTest, UpkeepWithAnEmptyList) {
  port_.files = 0;
  Tick();
  const ControlUpkeep& u = port_.upkeep;
  // An empty list disables only what works on its entries. The drives and folders stay enabled, as
  // they are the way to a list with files.
  EXPECT_TRUE(u.DriveListEnabled && u.FolderListEnabled);
  EXPECT_FALSE(u.ThumbnailsButtonEnabled || u.FileListEnabled || u.VersionsListEnabled);
}

TEST_F(HeartbeatTest, UpkeepSearchReport) {
  MainWindowState& main = MainState();
  // Sets all three inputs and runs a tick before it reads the result, because the upkeep reaches
  // the port only through a tick. The report needs results, the wish to show them and a search
  // that has ended; each later call breaks one of the three.
  const auto report = [&](std::int32_t count, bool shown, bool running) {
    main.SearchResultCount = count;
    main.SearchResultsShown = shown;
    main.SearchRunning = running;
    Tick();
    return port_.upkeep.SearchReportVisible;
  };
  EXPECT_TRUE(report(3, true, false));
  EXPECT_FALSE(report(0, true, false));
  EXPECT_FALSE(report(3, false, false));
  EXPECT_FALSE(report(3, true, true));
}

// From here on one condition is broken at a time and then restored, so each hidden bar has a
// single cause. An embroidery or a quilt pattern will do; the other conditions must all hold
// together.
TEST_F(HeartbeatTest, UpkeepSewingBar) {
  MainWindowState& main = MainState();
  main.MainWindowReady = true;
  main.PatternDisplayed = true;
  Pattern().IsEmbroideryPattern = true;
  Tick();
  EXPECT_TRUE(port_.upkeep.SewingBarVisible);
  Pattern().IsEmbroideryPattern = false;
  Pattern().IsQuiltPattern = true;
  Tick();
  EXPECT_TRUE(port_.upkeep.SewingBarVisible);
  main.OpenPanelState = 2;
  Tick();
  EXPECT_FALSE(port_.upkeep.SewingBarVisible);
  main.OpenPanelState = 0;
  WindowEffects().WindowResized = 5;
  Tick();  // counts down to 4: still pending
  EXPECT_FALSE(port_.upkeep.SewingBarVisible);
  // Cleared by hand so that the countdown cannot be what hides the bar in the checks that follow.
  WindowEffects().WindowResized = 0;
  main.PatternDisplayed = false;
  Tick();
  EXPECT_FALSE(port_.upkeep.SewingBarVisible);
  main.PatternDisplayed = true;
  main.MainWindowReady = false;
  Tick();
  EXPECT_FALSE(port_.upkeep.SewingBarVisible);
  main.MainWindowReady = true;
  Pattern().IsQuiltPattern = false;
  Tick();
  EXPECT_FALSE(port_.upkeep.SewingBarVisible);
}

TEST_F(HeartbeatTest, UpkeepOpenDocumentButton) {
  Pattern().PictureViewMode = 1;
  Tick();
  EXPECT_TRUE(port_.upkeep.OpenDocumentVisible);
  MainState().SearchRunning = true;
  Tick();
  EXPECT_FALSE(port_.upkeep.OpenDocumentVisible);
  MainState().SearchRunning = false;
  // Hidden while a panel is open, as the sewing bar (a wide one covers it).
  for (const std::int16_t panel : {4, 128 + 4, 3}) {
    // Any value other than 0 hides the button, with or without 128 added: 4, 132 and 3 give the
    // same result.
    MainState().OpenPanelState = panel;
    Tick();
    EXPECT_FALSE(port_.upkeep.OpenDocumentVisible) << panel;
  }
  MainState().OpenPanelState = 0;
  Tick();
  EXPECT_TRUE(port_.upkeep.OpenDocumentVisible);
  // Only mode 1 is shown to bring up the button; mode 2 hides it again although no panel is open
  // and no search runs.
  Pattern().PictureViewMode = 2;
  Tick();
  EXPECT_FALSE(port_.upkeep.OpenDocumentVisible);
}

// The thumbnail step.
TEST_F(HeartbeatTest, ThumbnailIndexCyclesOverTheList) {
  ThumbnailsOn(3);
  Tick(5);
  // One cell is handled per tick, and the index wraps after the last entry. Cells 0 and 1 come
  // twice because drawing through the fake does not mark them done.
  EXPECT_EQ(port_.drawn, (std::vector<int>{0, 1, 2, 0, 1}));
  EXPECT_EQ(Thumbnails().NextIndex, 2);
}

TEST_F(HeartbeatTest, DoneCellsAreSkipped) {
  ThumbnailsOn(3);
  // A finished cell still uses up its tick: the index goes from 1 to 2 without drawing, so three
  // ticks give two drawings.
  Thumbnails().Done[1] = true;
  Tick(3);
  EXPECT_EQ(port_.drawn, (std::vector<int>{0, 2}));
}

TEST_F(HeartbeatTest, HeldButtonPausesDrawingButNotTheIndex) {
  ThumbnailsOn(3);
  port_.left_button = true;
  Tick(2);
  EXPECT_TRUE(port_.drawn.empty());
  // The two ticks pass cells 0 and 1 undrawn and unmarked, so they get their turn when the index
  // comes round again. The tick after the release carries on with cell 2.
  EXPECT_EQ(Thumbnails().NextIndex, 2);
  port_.left_button = false;
  Tick();
  EXPECT_EQ(port_.drawn, (std::vector<int>{2}));
}

TEST_F(HeartbeatTest, BusyKeepsANestedTickOut) {
  ThumbnailsOn(3);
  Thumbnails().Busy = true;
  Tick(2);
  EXPECT_TRUE(port_.drawn.empty());
  // Here the index stays put as well, unlike with the held button: the whole step is left out, so
  // the drawing that is under way keeps its place.
  EXPECT_EQ(Thumbnails().NextIndex, 0);
}

TEST_F(HeartbeatTest, CellsOutOfSightWait) {
  // Rows of 1800 twips from 240; a window 4000 twips high shows rows 0 and 1.
  ThumbnailsOn(16);
  port_.client_height = 4000;
  Tick(16);
  // With 4 columns 16 files fill 4 rows. Row 1 ends at 240 + 2 x 1800 = 3840 and fits; row 2 would
  // end at 5640, beyond 4000, so cells 8 to 15 are passed over.
  EXPECT_EQ(port_.drawn, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(HeartbeatTest, ProbesInProgressPostponeCells) {
  ThumbnailsOn(2);
  MainState().ScanOnlyMode = true;
  Tick(2);
  EXPECT_TRUE(port_.drawn.empty());
  EXPECT_EQ(Thumbnails().NextIndex, 0);  // went round once
}

TEST_F(HeartbeatTest, NoThumbnailStepWhileTheViewIsOff) {
  ThumbnailsOn(3);
  // The rest of the thumbnail state stays set up, so the flag alone decides that nothing is drawn.
  MainState().ThumbnailViewActive = false;
  Tick(3);
  EXPECT_TRUE(port_.drawn.empty());
}

// The palette editor's swatches.
class FakeSwatches final : public SwatchStrip {
 public:
  bool visible = true;
  int top = 0;
  int count = 20;
  // The 10 left over is less than a row and must not yield a sixth swatch.
  float height = 5 * kSwatchRowHeight + 10;  // five rows
  std::vector<std::string> calls;
  bool StripVisible() override { return visible; }
  int TopIndex() override { return top; }
  int ListCount() override { return count; }
  float ListHeight() override { return height; }
  // The colour is 16 times the index, so a recorded colour tells which list entry was drawn: 224
  // is entry 14. Entry 3 gives -1 to show that such a value is passed on unchanged.
  Color ItemColor(int index) override { return index == 3 ? -1 : index * 16; }
  void SetStripRedraw(bool on) override { calls.push_back(on ? "redraw on" : "redraw off"); }
  void MoveStrip(int rows) override { calls.push_back("move " + std::to_string(rows)); }
  void ClearStrip() override { calls.push_back("clear"); }
  void DrawSwatch(int row, Color color) override {
    calls.push_back("row " + std::to_string(row) + " " + std::to_string(color));
  }
  void KeepStrip() override { calls.push_back("keep"); }
};

TEST_F(HeartbeatTest, SwatchesFollowTheList) {
  FakeSwatches strip;
  port_.swatches = &strip;
  // -1 matches no real top index, so the next tick takes the list as changed and draws every row.
  Heartbeat().SwatchTopIndex = -1;  // a palette was loaded
  Tick();
  // The order matters: redrawing is switched off before the strip is cleared and on again after
  // the last row, and the result is kept at the end. The other changes below are framed in the
  // same way.
  const std::vector<std::string> all{"redraw off", "clear", "row 0 0", "row 1 16", "row 2 32", "row 3 -1",
                                     "row 4 64", "redraw on", "keep"};
  EXPECT_EQ(strip.calls, all);
  EXPECT_EQ(Heartbeat().SwatchTopIndex, 0);

  strip.calls.clear();
  Tick();  // unchanged: nothing
  EXPECT_TRUE(strip.calls.empty());

  strip.top = 1;  // down by one row: the strip moves up, the last row is drawn
  Tick();
  // The four rows that remain in sight are moved, not drawn again. Only row 4 is new and shows
  // entry 1 + 4 = 5, colour 80.
  EXPECT_EQ(strip.calls, (std::vector<std::string>{"redraw off", "move -1", "row 4 80", "redraw on", "keep"}));

  strip.calls.clear();
  strip.top = 0;  // up by one row: the strip moves down, row 0 is drawn
  Tick();
  EXPECT_EQ(strip.calls, (std::vector<std::string>{"redraw off", "move 1", "row 0 0", "redraw on", "keep"}));

  strip.calls.clear();
  strip.top = 14;  // a jump: every row again, as far as the list goes
  Tick();
  EXPECT_EQ(strip.calls, (std::vector<std::string>{"redraw off", "clear", "row 0 224", "row 1 240", "row 2 256",
                                                   "row 3 272", "row 4 288", "redraw on", "keep"}));
  strip.calls.clear();
  strip.top = 17;
  Tick();
  // Going from 14 to 17 is more than one row, so the strip is drawn anew. Only entries 17, 18 and
  // 19 are left of the 20, and the two rows below them stay cleared.
  EXPECT_EQ(strip.calls, (std::vector<std::string>{"redraw off", "clear", "row 0 272", "row 1 288", "row 2 304",
                                                   "redraw on", "keep"}));
}

TEST_F(HeartbeatTest, SwatchesOnlyWhileTheEditorShows) {
  FakeSwatches strip;
  strip.visible = false;
  port_.swatches = &strip;
  Heartbeat().SwatchTopIndex = -1;
  Tick();
  EXPECT_TRUE(strip.calls.empty());
  // The mark is still -1, so the strip is due for drawing as soon as it shows; with no entries in
  // the list there is still nothing to do.
  strip.visible = true;
  strip.count = 0;
  Tick();
  EXPECT_TRUE(strip.calls.empty());
}

// Autofocus.
struct FocusCase {
  const char* name;
  bool option;
  bool exporting;
  bool searching;
  bool active;
  bool registered;
  bool enabled;
  bool already_focused;
  bool focused;
};

// Runs the rule below once for each row of the table, on the same reset state as the other
// heartbeat tests.
class AutofocusTest : public HeartbeatTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(AutofocusTest, Rule) {
  const FocusCase& c = GetParam();
  // The handle is a made-up number that serves only for comparison and must not be dereferenced.
  auto* control = reinterpret_cast<ControlHandle>(0x10);
  Setting().CtlFocus = c.option;
  ExportRun().ExportRunning = c.exporting;
  MainState().SearchRunning = c.searching;
  port_.program_active = c.active;
  port_.under_pointer = control;
  // Another handle comes first in the list, so the control has to be found among several and not
  // just at the front.
  if (c.registered) port_.registered = {reinterpret_cast<ControlHandle>(0x20), control};
  port_.enabled[control] = c.enabled;
  if (c.already_focused) port_.focused = control;
  Tick();
  EXPECT_EQ(port_.focus_given.size(), c.focused ? 1u : 0u);
}

// The first row meets every condition and is the only one that gives the focus. Each other row
// differs from it in a single input, so a failing case names the condition that is no longer
// respected.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutofocusTest,
    ::testing::Values(FocusCase{"Focuses", true, false, false, true, true, true, false, true},
                      FocusCase{"OptionOff", false, false, false, true, true, true, false, false},
                      FocusCase{"Exporting", true, true, false, true, true, true, false, false},
                      FocusCase{"Searching", true, false, true, true, true, true, false, false},
                      FocusCase{"OtherApplication", true, false, false, false, true, true, false, false},
                      FocusCase{"NotRegistered", true, false, false, true, false, true, false, false},
                      FocusCase{"Disabled", true, false, false, true, true, false, false, false},
                      FocusCase{"AlreadyFocused", true, false, false, true, true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeartbeatTest, AutofocusIgnoresErrors) {
  Setting().CtlFocus = true;
  // The error is raised while the tick looks for the control under the pointer. It has to end
  // there, since one that left the tick would upset the whole heartbeat for the sake of a
  // convenience.
  port_.throw_on_pointer = true;
  EXPECT_NO_THROW(Tick());
  EXPECT_TRUE(port_.focus_given.empty());
}

TEST_F(HeartbeatTest, NoControlUnderThePointer) {
  Setting().CtlFocus = true;
  port_.under_pointer = nullptr;
  // The list itself holds a null handle, so a plain search for the null under the pointer would
  // find a match. Null has to be ruled out on its own.
  port_.registered = {nullptr};
  Tick();
  EXPECT_TRUE(port_.focus_given.empty());
}

}  // namespace
