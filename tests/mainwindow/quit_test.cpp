// The Quit command and the window's own events, with a fake window.
#include <chrono>
#include <filesystem>
#include <fstream>

#include "drawing/sewing_state.h"
#include "mainwindow/quit_command.h"
#include "mainwindow/window_events.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/dialog_state.h"
#include "services/language_texts.h"
#include "services/status_line_port.h"
#include "services/text_keys.h"
#include "services/update_check.h"
#include "services/window_effects.h"
#include "startup_fixture.h"

namespace fs = std::filesystem;

namespace {

// Adds nothing to its base: it gives these tests their own suite name. They drive the quit code
// against the fake `window_`, which logs calls by name, so they can check both how often and in
// what order things happen.
class QuitTest : public StartedWindowTest {};

TEST_F(QuitTest, ReleasesEverythingThenSavesAndUnloads) {
  // Sampled inside the font hook, so it proves the download cancel was already requested when the
  // fonts were released, not merely by the end. It stays false if the hook never runs with `add`
  // false.
  bool handles_closed_before_fonts = false;
  window_.on_register_fonts = [&](bool add) {
    if (!add) handles_closed_before_fonts = UpdateCheck().DownloadCancelRequested;
  };
  const fs::path archive = MainState().ArchiveTempFolder;
  // Nested folders, a loose file and a bitmap one level up: the removal has to cope with folders
  // that are not empty.
  fs::create_directories(archive / "set.zip/inner");
  std::ofstream(archive / "set.zip/inner/rose.pat") << "x";
  std::ofstream(archive / "loose.txt") << "x";
  std::ofstream(fs::path(MainState().InstanceTempFolder) / "Prv1.bmp") << "x";
  MainState().ArchiveExtracted = true;
  // The timer steps the fade while Quit waits.
  window_.on_process_events = [&] { FadeTick(window_.FadingWindow()); };

  RunQuitCommand(window_);

  EXPECT_TRUE(handles_closed_before_fonts);
  EXPECT_EQ(window_.calls.front(), "SetBusy on");
  EXPECT_EQ(window_.Count("RegisterSymbolFonts off"), 1);
  // The instance's own folder goes, but the root above it stays.
  EXPECT_FALSE(fs::exists(WorkRoot() / "4242"));
  EXPECT_TRUE(fs::is_directory(WorkRoot()));
  EXPECT_TRUE(fs::exists(MainState().SettingsFilePath));
  EXPECT_TRUE(fs::exists(MainState().FolderHistoryPath));
  EXPECT_LE(WindowEffects().FadeAlpha, 90);
  const std::vector<std::string> tail = {"SetBusy off", "EnableTimer off", "Minimize", "WaitSeconds", "Unload"};
  // Each call must come strictly later than the one before it, counting from the font release, so
  // a swapped pair fails at the name that came too early.
  int last = window_.IndexOf("RegisterSymbolFonts off");
  for (const std::string& call : tail) {
    EXPECT_GT(window_.IndexOf(call), last) << call;
    last = window_.IndexOf(call);
  }
  EXPECT_EQ(window_.Count("EndProgramNow"), 0);
  EXPECT_TRUE(MainState().Quitting);
}

TEST_F(QuitTest, SettingsAreWrittenOnceOnly) {
  RunQuitCommand(window_);
  ASSERT_TRUE(fs::exists(MainState().SettingsFilePath));
  // Removing the file makes a second save visible: if the close request wrote the settings again,
  // the file would be back.
  fs::remove(MainState().SettingsFilePath);
  // The close that the unload raises leaves the quit alone.
  EXPECT_FALSE(QueryUnload(window_));
  EXPECT_FALSE(fs::exists(MainState().SettingsFilePath));
  EXPECT_EQ(window_.Count("Unload"), 1);
}

TEST_F(QuitTest, FadeWaitIsBoundedWithoutTimer) {
  // No hook steps the fade in this test, so only the time limit can end the wait. The upper bound
  // of three limits leaves room for a slow machine.
  WindowEffects().FadeAlpha = 256;
  const auto start = std::chrono::steady_clock::now();
  RunQuitCommand(window_);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, kFadeOutWaitLimit);
  EXPECT_LT(waited, kFadeOutWaitLimit * 3);
  EXPECT_EQ(window_.Count("Unload"), 1);
}

TEST_F(QuitTest, DuringStartupTheProgramEndsAtOnce) {
  MainState().MainWindowReady = false;
  // The fade-in took one step: 105.
  WindowEffects().FadeAlpha = 105;
  WindowEffects().FadeState = 1;
  RunQuitCommand(window_);
  EXPECT_EQ(window_.Count("EndProgramNow"), 1);
  EXPECT_EQ(window_.Count("Unload"), 0);
  // One step of 15 down from 105, though the state was set to fading in and no hook here calls
  // `FadeTick`.
  EXPECT_EQ(WindowEffects().FadeAlpha, 90);
  EXPECT_LE(window_.process_events_count, 1);  // only the one after the folders go
}

// The close request.

struct CloseCase {
  const char* name;
  bool sewing, searching, exporting, thumbnails, quitting;
  // What `QueryUnload` returns: true keeps the window open. It is not the opposite of `quits`:
  // when already quitting, both are false, as the close goes through without a second quit.
  bool refused;
  bool quits;
};

// Keeps the last text in memory so the test can read back what the user would see.
class ClosingLine : public StatusLinePort {
 public:
  void SetStatusText(const std::string& text) override { shown = text; }
  std::string ShownStatusText() override { return shown; }
  std::string shown;
};

class CloseRequest : public QuitTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRequest, FollowsWhatRuns) {
  const CloseCase& c = GetParam();
  Sewing().SewingRunning = c.sewing;
  MainState().SearchRunning = c.searching;
  ExportRun().ExportRunning = c.exporting;
  MainState().ThumbnailViewActive = c.thumbnails;
  MainState().Quitting = c.quitting;
  ClosingLine line;
  // The port points at a local, so it must be reset before the test returns. The check in between
  // is an EXPECT, which does not leave early and skip that.
  SetStatusLinePort(&line);
  EXPECT_EQ(QueryUnload(window_), c.refused);
  SetStatusLinePort(nullptr);
  // Refused for a run, the status line says why.
  const bool run = c.sewing || c.searching || c.exporting;
  // Compares two truths, so it also fails if the text appears without a run. Thumbnails alone
  // refuse the close but must not show it.
  EXPECT_EQ(line.shown == GetText(text_key::kStatusQuitWaits), run) << line.shown;
  EXPECT_EQ(window_.Count("Unload"), c.quits ? 1 : 0);
  // A run takes precedence: exporting over thumbnails expects 0 calls, thumbnails alone expects 1.
  EXPECT_EQ(window_.Count("LeaveThumbnails"), c.thumbnails && !c.sewing && !c.searching && !c.exporting ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, CloseRequest,
    ::testing::Values(CloseCase{"Idle", false, false, false, false, false, false, true},
                      CloseCase{"Sewing", true, false, false, false, false, true, false},
                      CloseCase{"Searching", false, true, false, false, false, true, false},
                      CloseCase{"Exporting", false, false, true, false, false, true, false},
                      CloseCase{"ExportingOverThumbnails", false, false, true, true, false, true, false},
                      CloseCase{"Thumbnails", false, false, false, true, false, true, false},
                      CloseCase{"AlreadyQuitting", false, false, false, false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys and activation.

TEST_F(QuitTest, OnlyAltF10OpensTheTestMenu) {
  const struct {
    // The modifiers must match exactly: Alt with a further bit, 1 or 2, is turned down just like
    // no Alt at all.
    int key, shift;
    bool opens;
  } cases[] = {{kKeyF10, kShiftAlt, true}, {kKeyF10, kShiftAlt | 1, false}, {kKeyF10, 0, false},
               {kKeyF10, kShiftAlt | 2, false}, {120, kShiftAlt, false}};
  for (const auto& c : cases) {
    // The window and state are shared by all rows, so without this reset the first row's menu call
    // would be counted again in the later ones.
    window_.calls.clear();
    MainState().TestMenuOpenedByKey = false;
    EXPECT_EQ(FormKeyDown(window_, c.key, c.shift), c.opens);
    EXPECT_EQ(window_.Count("ShowTestMenu"), c.opens ? 1 : 0);
    EXPECT_EQ(MainState().TestMenuOpenedByKey, c.opens);
  }
}

// Coming back to the window, after a dialog or from another program, leaves
// the pointer where the user left it: a click there never reaches Quit.
TEST_F(QuitTest, ActivationLeavesThePointer) {
  // The first activation uses up the flag, so the second one covers the case without a closed
  // dialog.
  Dialog().DialogClosed = true;
  FormActivate(window_);
  EXPECT_EQ(window_.Count("PointAtQuitButton"), 0);
  EXPECT_FALSE(Dialog().DialogClosed);
  FormActivate(window_);
  EXPECT_EQ(window_.Count("PointAtQuitButton"), 0);
}

TEST_F(QuitTest, HeartbeatOnlyFadesWhileQuitting) {
  WindowEffects().FadeAlpha = 200;
  WindowEffects().FadeState = 2;
  EXPECT_TRUE(HeartbeatTick(window_));
  // The fade moves 15 a tick in both halves, 200 to 185 to 170. Only the return value changes once
  // quitting is set.
  EXPECT_EQ(WindowEffects().FadeAlpha, 185);
  MainState().Quitting = true;
  EXPECT_FALSE(HeartbeatTick(window_));
  EXPECT_EQ(WindowEffects().FadeAlpha, 170);
}

}  // namespace
