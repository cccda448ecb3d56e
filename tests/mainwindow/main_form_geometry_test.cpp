// The main window's size limits and its panels' geometry under Qt
// offscreen: the user sizes the window between its minimum and the screen,
// and at the minimum every panel, narrow and wide, shows all its controls
// whole and uncovered.
#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <string>

#include "commands/command_state.h"
#include "kit/form_geometry.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/side_panels.h"
#include "mainwindow/startup.h"
#include "model/main_state.h"
#include "services/forms/twips_geometry.h"
#include "services/forms/form_skin.h"
#include "services/language_texts.h"
#include "services/text_keys.h"
#include "platform/render/qt_text.h"
#include "services/window_effects.h"
#include "startup_fixture.h"

namespace {

class MainFormGeometryTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    WindowEffects() = WindowEffectsState{};
    WriteDmcTables();
  }
  void TearDown() override {
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    WindowEffects() = WindowEffectsState{};
    StartupTest::TearDown();
  }
  // Resizes the client area and lets the heartbeat lay the window out.
  static void ResizeAndLayOut(MainForm& main, QSize size) {
    main.resize(size);
    QApplication::processEvents();
    for (int tick = 0; tick <= kLayoutDelayTicks; ++tick) HeartbeatSteps(main, main);
  }
};

// The smallest outer size the window accepts, in pixels at 15 twips a pixel.
QSize MinimumOuterPixels(const QWidget& window) {
  const int frame = DialogFramePixels();
  return {window.minimumWidth() + 2 * frame, window.minimumHeight() + 2 * frame + CaptionPixels()};
}

TEST_F(MainFormGeometryTest, TheUserSizesTheWindowBetweenItsMinimumAndTheScreen) {
  MainForm main;
  main.FormLoad(Inputs());
  main.cD0Tim->stop();  // the ticks are counted by hand
  EXPECT_EQ(MinimumOuterPixels(main), QSize(static_cast<int>(kMainMinTrackWidth) / 15,
                                     static_cast<int>(kMainMinTrackHeight) / 15));
  const QSize screen = QGuiApplication::primaryScreen()->size();
  EXPECT_EQ(main.maximumSize(), screen);
  EXPECT_LT(main.minimumWidth(), main.maximumWidth());
  EXPECT_LT(main.minimumHeight(), main.maximumHeight());

  // Below the minimum the window stops at it.
  ResizeAndLayOut(main, QSize(100, 100));
  EXPECT_EQ(main.size(), main.minimumSize());

  // A size the user gives is recorded and laid out ten ticks later.
  const float files_height = HeightTwips(*main.cD0Fil);
  WindowEffects().WindowResized = 0;
  main.resize(main.width() + 100, main.height() + 50);
  QApplication::processEvents();
  EXPECT_EQ(WindowEffects().WindowResized, -1);
  for (int tick = 0; tick < kLayoutDelayTicks; ++tick) HeartbeatSteps(main, main);
  EXPECT_EQ(HeightTwips(*main.cD0Fil), files_height);
  HeartbeatSteps(main, main);
  EXPECT_EQ(WindowEffects().WindowResized, 0);
  EXPECT_GT(HeightTwips(*main.cD0Fil), files_height);  // by whole rows
  EXPECT_EQ(main.size(), QSize(main.minimumWidth() + 100, main.minimumHeight() + 50));

  // The layout keeps a large size too.
  const QSize large = screen - QSize(40, 80);
  ResizeAndLayOut(main, large);
  EXPECT_EQ(main.size(), large);
  main.close();
}

// A form that failed to build, or whose controls all lie beyond its edge,
// shows nothing that could overlap: the check fails rather than pass.
TEST(FormGeometryCheck, AFormShowingNoControlFails) {
  QWidget empty;
  empty.resize(300, 200);
  EXPECT_NONFATAL_FAILURE(ExpectControlsInsideAndUncovered(empty, "empty form"), "shows no named control");
  QWidget narrow;
  narrow.resize(300, 200);
  QLabel beyond(QStringLiteral("beyond the edge"), &narrow);
  beyond.setObjectName(QStringLiteral("eBeyond"));
  beyond.move(400, 10);
  EXPECT_NONFATAL_FAILURE(ExpectControlsInsideAndUncovered(narrow, "narrow form"), "shows no named control");
}

TEST_F(MainFormGeometryTest, EveryPanelShowsItsControlsWholeInTheSmallestWindow) {
  MainForm main;
  main.FormLoad(Inputs());
  main.cD0Tim->stop();
  ResizeAndLayOut(main, main.minimumSize());
  ASSERT_EQ(main.size(), main.minimumSize());
  ExpectControlsInsideAndUncovered(main, "browsing page");
  for (int n = 1; n <= kPanelCount; ++n) {
    // Through its opener where the opener opens it without a pattern, so
    // the panel shows what it shows the user. An opener numbered beyond the
    // buttons is no button's.
    const std::int16_t opener = PanelOpener(n);
    if (opener > 0 && static_cast<std::size_t>(opener) < main.cBtn.size() &&
        main.cBtn[static_cast<std::size_t>(opener)] != nullptr) {
      main.cBtn[static_cast<std::size_t>(opener)]->setEnabled(true);
      main.RunCommand(opener);
    }
    if (!main.PanelShown(n)) SlideInPanel(main, n);
    QWidget& panel = *main.Panels[static_cast<std::size_t>(n)];
    ASSERT_TRUE(panel.isVisible()) << n;
    for (const bool wide : {false, true}) {
      SetPanelWide(main, wide ? n : -n);
      ExpectControlsInsideAndUncovered(panel, "panel " + std::to_string(n) + (wide ? " wide" : " narrow"));
    }
  }
  main.close();
}

// Opened from the print panel, the options panel shows the print set (and
// the page export format in place of the window texture), narrow only.
TEST_F(MainFormGeometryTest, ThePrintSetOfTheOptionsShowsItsControlsWhole) {
  MainForm main;
  main.FormLoad(Inputs());
  main.cD0Tim->stop();
  ResizeAndLayOut(main, main.minimumSize());
  main.cBtn[9]->setEnabled(true);
  main.RunCommand(9);
  ASSERT_TRUE(main.Panels[5]->isVisible());
  main.RunCommand(10);
  QWidget& options = *main.Panels[4];
  ASSERT_TRUE(options.isVisible());
  EXPECT_EQ(MainState().OutputTarget, 1);
  auto* page_format = options.findChild<QWidget*>(QStringLiteral("cD4Iex"));
  ASSERT_NE(page_format, nullptr);
  EXPECT_TRUE(page_format->isVisibleTo(&options));
  ExpectControlsInsideAndUncovered(options, "options, print set");
  main.close();
}

// A click that activates the window reaches its control: the activation
// leaves the pointer and the focus to it.
TEST_F(MainFormGeometryTest, TheClickThatActivatesTheWindowReachesItsControl) {
  MainForm main;
  main.FormLoad(Inputs());
  main.cD0Tim->stop();
  QPushButton& options = *main.cBtn[10];
  options.setEnabled(true);
  QTest::mousePress(&options, Qt::LeftButton);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&main, &activate);
  EXPECT_NE(QApplication::focusWidget(), main.cBtn[0]);
  QTest::mouseRelease(&options, Qt::LeftButton);
  EXPECT_TRUE(main.Panels[4]->isVisible());
  main.close();
}

// The browser's buttons read their English captions with room at both
// edges: no caption fills its button from edge to edge.
TEST_F(MainFormGeometryTest, TheBrowserButtonsCaptionsLeaveRoomAtTheirEdges) {
  MainForm main;
  main.FormLoad(Inputs());
  struct CaptionCase {
    QPushButton* button;
    text_key::Key key;
  };
  for (const CaptionCase& c : {CaptionCase{main.cBtn[31], text_key::kThumbnailsCaption},
                               CaptionCase{main.cBtn[11], text_key::kPreviousFolderCaption},
                               CaptionCase{main.cBtn[11], text_key::kLeaveArchiveCaption}}) {
    const QString caption = ToQString(GetText(c.key)).remove(QLatin1Char('&'));
    SetControlCaption(*c.button, ToQString(GetText(c.key)));
    const int text = c.button->fontMetrics().horizontalAdvance(caption);
    EXPECT_LE(text + 2 * 8, c.button->width()) << caption.toStdString() << ": " << text << " pixels";
  }
  main.close();
}

}  // namespace
