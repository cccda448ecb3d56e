// The main window's layout, side panels and command buttons under Qt
// offscreen, with a recording sound player.
#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "commands/command_state.h"
#include "drawing/chart_drawing.h"
#include "fake_window_controls.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/main_layout_run.h"
#include "model/main_state.h"
#include "platform/widgets/control_properties.h"
#include "platform/widgets/help_viewer.h"
#include "services/help_file.h"
#include "services/forms/twips_geometry.h"
#include "services/settings.h"
#include "services/sound_port.h"
#include "services/window_effects.h"
#include "startup_fixture.h"

namespace fs = std::filesystem;

namespace {

// Drives the real main window with mouse clicks and checks what follows: which panel shows, the
// captions on its buttons, the help context, the sounds and the height of the file list. Each test
// builds a MainForm and runs FormLoad before it touches a control, then closes the window at its
// end. Commands, layout, drawing and settings live in global state that outlasts the window, so
// the fixture resets command and layout state on both sides of a test. Clicks are heard only after
// HearClicks has attached the recorder.
class MainFormPanelsTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    WriteDmcTables();
  }
  void TearDown() override {
    // The port holds the address of the fixture's own recorder, so it is detached before the
    // fixture is destroyed.
    SetSoundPort(nullptr);
    // Left set, this global flag would make the next test's clicks be ignored.
    ChartDrawing().PreviewDrawing = false;
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    StartupTest::TearDown();
  }
  // Sounds to play once the window stands.
  void HearClicks() {
    const fs::path sounds = temp_.Path() / "sounds";
    fs::create_directories(sounds);
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before the folder is made known.
    std::ofstream(sounds / "Tolvarenne1.wav") << "RIFF";
    MainState().SoundsFolder = sounds.string();
    Setting().PlaySnds = true;
    SetSoundPort(&sounds_);
  }
  // Saves what the user sees when screenshots are asked for.
  static void Snapshot(QWidget& window, const char* name) {
    const char* folder = std::getenv("TOLVARENNE_SCREENSHOTS");
    if (folder == nullptr) return;
    window.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
  }
  RecordingSounds sounds_;
};

TEST_F(MainFormPanelsTest, StartupLaysOutTheDesignSize) {
  MainForm main;
  main.FormLoad(Inputs());
  ASSERT_TRUE(MainState().MainWindowReady);
  EXPECT_EQ(HeightTwips(*main.cD0Fil), 2235);  // the smallest window, above the design size
  EXPECT_EQ(MainState().PalettePageRows, 5);
  EXPECT_GT(MainState().PreviewAreaWidth, 0);
  EXPECT_TRUE(main.cD0Fil->isVisible());
  EXPECT_TRUE(main.cBtn[0]->isVisible());
  Snapshot(main, "browsing");
  main.close();
}

TEST_F(MainFormPanelsTest, SearchPanelOverThePrintPanel) {
  MainForm main;
  main.FormLoad(Inputs());
  HearClicks();
  // A disabled button ignores a mouse click, and no pattern is loaded here, so the test enables
  // both openers itself.
  for (int index : {9, 14}) main.cBtn[static_cast<std::size_t>(index)]->setEnabled(true);
  QTest::mouseClick(main.cBtn[9], Qt::LeftButton);
  EXPECT_TRUE(main.Panels[5]->isVisible());
  EXPECT_EQ(main.Panels[5]->pos(), QPoint(0, 0));
  EXPECT_FALSE(main.cD0Fil->isVisible());
  EXPECT_EQ(main.cBtn[9]->text(), QStringLiteral("&Close"));
  EXPECT_EQ(HelpContextId(main), 10);
  Snapshot(main, "print-panel");
  // One click does two things: it closes the print panel, giving its opener the old caption back,
  // and opens the search panel in its place.
  QTest::mouseClick(main.cBtn[14], Qt::LeftButton);
  EXPECT_FALSE(main.Panels[5]->isVisible());
  EXPECT_TRUE(main.Panels[6]->isVisible());
  EXPECT_EQ(main.cBtn[9]->text(), QStringLiteral("P&rint"));
  EXPECT_EQ(main.cBtn[14]->text(), QStringLiteral("&Close"));
  EXPECT_EQ(Commands().BlinkingButton, 14);
  // One sound for each of the two clicks; the recorder came after FormLoad, so nothing from
  // start-up is counted.
  EXPECT_EQ(sounds_.played.size(), 2u);
  // The More button widens the panel over the preview.
  QTest::mouseClick(main.cSec[6], Qt::LeftButton);
  EXPECT_GE(main.Panels[6]->width(), main.width());  // the client width in twips is one pixel more
  EXPECT_EQ(main.cSec[6]->text(), QStringLiteral("< &Less"));
  Snapshot(main, "search-panel-wide");
  QTest::mouseClick(main.cBtn[14], Qt::LeftButton);
  EXPECT_FALSE(main.Panels[6]->isVisible());
  EXPECT_TRUE(main.cD0Fil->isVisible());
  EXPECT_EQ(main.cBtn[14]->text(), QStringLiteral("&Search"));
  main.close();
}

TEST_F(MainFormPanelsTest, HelpOpensAtTheOpenPanelsContext) {
  MainForm main;
  main.FormLoad(Inputs());
  std::vector<QString> opened;
  SetHelpPageOpener([&](const QUrl& url) {
    opened.push_back(url.fragment());
    return true;
  });
  ApplicationHelpFile() = (temp_.Path() / "Tolvarenne-EN.html").string();
  main.cBtn[9]->setEnabled(true);
  QTest::mouseClick(main.cBtn[9], Qt::LeftButton);
  main.ShowHelp();
  // The second click closes the print panel, so the next help request falls back from context 10
  // to context 3.
  QTest::mouseClick(main.cBtn[9], Qt::LeftButton);
  main.ShowHelp();
  // The opener refers to a local vector, so it is removed before the assertion below, which can
  // leave the test early.
  SetHelpPageOpener({});
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], QStringLiteral("context-10"));
  EXPECT_EQ(opened[1], QStringLiteral("context-3"));
  main.close();
}

TEST_F(MainFormPanelsTest, ClickWhilePreviewDrawingIsIgnored) {
  MainForm main;
  main.FormLoad(Inputs());
  // Without the recorder attached, an empty list of sounds would prove nothing.
  HearClicks();
  ChartDrawing().PreviewDrawing = true;
  QTest::mouseClick(main.cBtn[14], Qt::LeftButton);
  EXPECT_FALSE(main.Panels[6]->isVisible());
  EXPECT_TRUE(sounds_.played.empty());
  ChartDrawing().PreviewDrawing = false;
  main.close();
}

TEST_F(MainFormPanelsTest, ResizeLaysOutTenTicksLater) {
  MainForm main;
  main.FormLoad(Inputs());
  main.cD0Tim->stop();  // the ticks are counted by hand
  ResizeOuterTwips(main, 9480, 6690 + 975);
  QApplication::processEvents();
  WindowEffects().WindowResized = -1;  // as the window's size record sets it
  // Ten ticks leave the list at its old height; the eleventh lays it out.
  for (int tick = 0; tick < 10; ++tick) HeartbeatSteps(main, main);
  EXPECT_EQ(HeightTwips(*main.cD0Fil), 2235);
  HeartbeatSteps(main, main);
  // Growth counts from the 6690 twip window height, where the list has 1845, not from the 2235 of
  // the smallest window: 1845 + 975 = 2820.
  EXPECT_EQ(HeightTwips(*main.cD0Fil), 1845 + 975);
  EXPECT_TRUE(main.cD0Fil->isVisible());
  Snapshot(main, "taller");
  main.close();
}

}  // namespace
