// The end of a run gives each control back as its owner set it meanwhile,
// on the Qt window offscreen: a button the window dimmed while the run held
// it stays dimmed, one it lit comes back lit, and one it left alone comes
// back as it was.
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "commands/command_state.h"
#include "kit/event_turns.h"
#include "mainwindow/forms/main_form.h"
#include "model/main_state.h"
#include "services/settings.h"
#include "startup_fixture.h"

namespace fs = std::filesystem;

namespace {

namespace ci = command_index;

class RunReleaseFormTest : public StartupTest {
 protected:
  // Waits, letting the heartbeat keep the controls, until it holds.
  static bool Settles(const std::function<bool()>& condition) { return TurnUntil(condition); }
};

TEST_F(RunReleaseFormTest, TheReleaseKeepsWhatTheOwnerSetMeanwhile) {
  const fs::path patterns = temp_.Path() / "patterns";
  fs::create_directories(patterns);
  std::ofstream(patterns / "a.uxs", std::ios::binary) << SmallChartBytes(6);
  MainForm main;
  main.FormLoad(Inputs());
  ASSERT_TRUE(MainState().MainWindowReady);
  main.ShowFolder(patterns.string());
  TurnEventLoop();
  QPushButton& dimmed_meanwhile = *main.cBtn[ci::kExport];
  QPushButton& lit_meanwhile = *main.cBtn[ci::kNotes];
  QPushButton& left_alone = *main.cBtn[ci::kPalette];
  ASSERT_TRUE(dimmed_meanwhile.isEnabled());
  main.SetCommandEnabled(ci::kNotes, false);
  ASSERT_TRUE(left_alone.isEnabled());

  MainState().BrowserArchiveToolRuns = true;
  ASSERT_TRUE(Settles([&] { return !main.cBtn[ci::kQuit]->isEnabled(); }));
  // The window's own changes while the run holds it: none shows yet.
  main.SetCommandEnabled(ci::kExport, false);
  main.SetCommandEnabled(ci::kNotes, true);
  EXPECT_FALSE(lit_meanwhile.isEnabled()) << "lit under the run";

  MainState().BrowserArchiveToolRuns = false;
  ASSERT_TRUE(Settles([&] { return main.cBtn[ci::kQuit]->isEnabled(); }));
  EXPECT_FALSE(dimmed_meanwhile.isEnabled()) << "the release lit a button its owner dimmed meanwhile";
  EXPECT_TRUE(lit_meanwhile.isEnabled());
  EXPECT_TRUE(left_alone.isEnabled());
}

}  // namespace
