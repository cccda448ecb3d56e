// The window quit while maximised, under a real window manager: the next
// start is maximised, and when the user restores it through the window
// manager it comes back at its default place and size, not in the screen's
// corner at its smallest size. Two starts of the real main window with a
// private home (the settings file between them is the program's own), the
// window manager's title bar double-clicked with the X server's pointer;
// each step leaves a picture in the build folder.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mainwindow/forms/main_form.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/application.h"
#include "platform/widgets/program_locations.h"
#include "services/forms/twips_geometry.h"
#include "services/settings.h"
#include "../mainwindow/startup_fixture.h"
#include "window_manager.h"
#include "window_walk.h"

namespace {

namespace fs = std::filesystem;

// The middle of the window manager's title bar over the window.
QPoint TitleBarOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  return {frame.center().x(), (frame.top() + window.geometry().top()) / 2};
}

std::string Shown(const QRect& r) {
  std::ostringstream text;
  text << r.width() << "x" << r.height() << " at " << r.x() << "," << r.y();
  return text.str();
}

std::string FileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class MaximisedRestartTest : public testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
      GTEST_SKIP() << "the test needs an X server: ctest -L window-walk runs it on an X server of its own";
    ResetProgramState();
    WindowWalk::UsePrivateHome(temp_.Path() / "home");
    fs::create_directories(temp_.Path() / "patterns");
    fs::copy_file(ProgramFolder() / "Samples" / "Sampler.uxs", temp_.Path() / "patterns" / "Sampler.uxs");
  }
  void TearDown() override { ResetProgramState(); }

  StartupInputs Inputs() const { return WalkStartupInputs(temp_.Path() / "patterns" / "Sampler.uxs"); }

  // Starts the window, waits until the window manager has framed it and the
  // pattern shows.
  static void Start(MainForm& main, const StartupInputs& inputs) {
    main.FormLoad(inputs);
    ASSERT_TRUE(WindowWalk::Exposed(main));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.frameGeometry() != main.geometry(); }, 10))
        << "the window manager put no frame around the window";
    ASSERT_TRUE(WindowWalk::WaitUntil([] { return MainState().PatternDisplayed; }));
    WindowWalk::Settle(1000);
  }

  // A double click on the window's title bar, as a user maximises and
  // restores it, then the time the program takes to follow.
  static void DoubleClickTitleBar(const QWidget& window, bool maximised_after) {
    ASSERT_TRUE(WindowWalk::PointerClickAt(TitleBarOf(window), 2)) << "xdotool failed";
    EXPECT_TRUE(WindowWalk::WaitUntil([&] { return window.isMaximized() == maximised_after; }, 10))
        << "the window manager did not " << (maximised_after ? "maximise" : "restore") << " the window";
    WindowWalk::Settle(1000);
  }

  TempFolder temp_;
};

TEST_F(MaximisedRestartTest, RestoredWindowComesBackAtItsDefaultPlace) {
  const TestWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Failure().toStdString();
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-maximised")));
  const QRect work_area = QGuiApplication::primaryScreen()->availableGeometry();

  // First start, without a settings file: the default place and size.
  QRect default_frame;
  fs::path settings_file;
  {
    const ApplicationPorts ports;
    MainForm main;
    ASSERT_NO_FATAL_FAILURE(Start(main, Inputs()));
    settings_file = MainState().SettingsFilePath;
    ASSERT_FALSE(fs::exists(settings_file)) << "the private home already has settings";
    default_frame = main.frameGeometry();
    EXPECT_FALSE(main.isMaximized());
    EXPECT_EQ(main.pos(), QPoint(TwipsToPixelsX(Setting().WindowLeft), TwipsToPixelsY(Setting().WindowTop)))
        << Shown(default_frame);
    EXPECT_NE(default_frame.topLeft(), work_area.topLeft()) << "the default place is centred, not the corner";
    walk.Step("first_start");

    DoubleClickTitleBar(main, true);
    EXPECT_TRUE(main.frameGeometry().contains(work_area.center())) << Shown(main.frameGeometry());
    walk.Step("maximised");

    ASSERT_TRUE(walk.PointerClick(*main.cBtn[0], "Quit"));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Unloaded(); })) << "Quit did not end the program";
  }
  const std::string settings = FileText(settings_file);
  EXPECT_NE(settings.find("Maximize=YES"), std::string::npos) << settings;
  EXPECT_EQ(settings.find("WindowSz="), std::string::npos) << "a maximised window keeps no place";
  ResetProgramState();
  walk.NewStart();

  // Second start: maximised, and restored to where the first start was.
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_NO_FATAL_FAILURE(Start(main, Inputs()));
  EXPECT_TRUE(Setting().Maximize);
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.isMaximized(); }, 10)) << "the second start is not maximised";
  EXPECT_EQ(main.frameGeometry().size(), work_area.size()) << Shown(main.frameGeometry());
  walk.Step("second_start_maximised");

  DoubleClickTitleBar(main, false);
  EXPECT_EQ(main.frameGeometry(), default_frame)
      << "restored to " << Shown(main.frameGeometry()) << ", the default is " << Shown(default_frame);
  walk.Step("restored");

  ASSERT_TRUE(walk.PointerClick(*main.cBtn[0], "Quit"));
  EXPECT_TRUE(WindowWalk::WaitUntil([&] { return main.Unloaded(); }));
}

}  // namespace
