// The window's keys as a new user meets them, under a window manager
// (openbox, on the test's own X server) with the X server's keyboard and
// pointer (xdotool): Return, keypad Enter and Escape on a message; Space
// after the full-screen view and after the window is activated again; the
// caption of a file its user may not open; Quit and the window's close
// button while an export runs. Each step leaves a picture in the build
// folder (window-walk-keys/).

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "commands/forms/export_panel_form.h"
#include "kit/unprivileged_run.h"
#include "mainwindow/forms/main_form.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/application.h"
#include "platform/widgets/program_locations.h"
#include "services/dialog_state.h"
#include "../mainwindow/startup_fixture.h"
#include "window_manager.h"
#include "window_walk.h"

namespace {

namespace fs = std::filesystem;

std::string FocusName(const QWidget* widget) {
  return widget != nullptr ? widget->objectName().toStdString() : std::string("nothing");
}

// The keys are on the file list, not on Quit.
void ExpectKeysOnTheFileList(const MainForm& main, const std::string& where) {
  EXPECT_EQ(QApplication::focusWidget(), main.cD0Fil)
      << where << ": the keys are on " << FocusName(QApplication::focusWidget());
}

class WindowWalkKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
      GTEST_SKIP() << "the walk needs an X server: ctest -L window-walk runs it on an X server of its own";
    tree_ = WindowWalk::UsePrivateFolders(temp_.Path());
    fs::copy_file(ProgramFolder() / "Samples" / "Sampler.uxs", tree_ / "Sampler.uxs");
    for (int i = 1; i <= 8; ++i)
      fs::copy_file(ProgramFolder() / "Samples" / "Flower.uxs", tree_ / ("Design " + std::to_string(i) + ".uxs"));
    // A file its user may not read, first in the list.
    std::ofstream(tree_ / "A locked.uxs", std::ios::binary) << "locked";
    fs::permissions(tree_ / "A locked.uxs", fs::perms::none, fs::perm_options::replace);
  }
  void TearDown() override { ResetProgramState(); }

  StartupInputs Inputs() const { return WalkStartupInputs(tree_ / "Sampler.uxs"); }

  // Shows a message (the about box) with the Information button, pictures
  // it, presses `key` and pictures the window after: the message has gone,
  // answered as its one button answers.
  static void PressKeyOnAMessage(WindowWalk& walk, MainForm& main, const QString& key, const std::string& name) {
    QElapsedTimer pressed;
    walk.WhenShown("the about box for " + name, [&](QWidget&) {
      walk.Step(name + "_message");
      pressed.start();
      EXPECT_TRUE(WindowWalk::PressKeySoon(key)) << name;
    });
    // The click returns once the message has closed.
    ASSERT_TRUE(walk.Click(*main.cBtn[1], "Information (" + name + ")"));
    ASSERT_TRUE(pressed.isValid()) << "no message showed for " << name;
    // Before the walk's watchdog would close it.
    EXPECT_LT(pressed.elapsed(), 2000 * WindowWalk::kBusyPace) << key.toStdString() << " left the message open";
    WindowWalk::Settle(800);
    EXPECT_EQ(Dialog().DialogResult, -1) << name;
    walk.Step(name + "_closed");
  }

  TempFolder temp_;
  fs::path tree_;
};

TEST_F(WindowWalkKeysTest, KeysAndQuitAsANewUserMeetsThem) {
  const TestWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Failure().toStdString();
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-keys")));
  const ApplicationPorts ports;
  MainForm main;
  main.FormLoad(Inputs());
  ASSERT_TRUE(WindowWalk::WaitForTheWindow(main, true));
  WindowWalk::Settle(1500);
  // After the start-up the pointer rests on Quit, the keys on the file list.
  ExpectKeysOnTheFileList(main, "the start");
  walk.Step("start");

  // Return, keypad Enter and Escape each close a message.
  PressKeyOnAMessage(walk, main, QStringLiteral("Return"), "return");
  PressKeyOnAMessage(walk, main, QStringLiteral("KP_Enter"), "keypad_enter");
  PressKeyOnAMessage(walk, main, QStringLiteral("Escape"), "escape");

  // The full-screen view closed with Escape: the keys and the pointer are
  // back on the file list, and Space there quits nothing.
  walk.WhenShown("the full-screen view", [&](QWidget&) {
    WindowWalk::Settle(800);
    walk.Step("full_screen");
    EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("Escape")));
  });
  ASSERT_TRUE(walk.PointerClick(*main.cD0Prv, "the preview"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown(); }, 30));
  ASSERT_TRUE(WindowWalk::WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 5))
      << "Escape left the view open";
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return QApplication::activeWindow() == &main; }, 5))
      << "the window is not active again";
  WindowWalk::Settle(1000);
  ExpectKeysOnTheFileList(main, "the full-screen view closed");
  EXPECT_TRUE(main.cD0Fil->rect().contains(main.cD0Fil->mapFromGlobal(QCursor::pos())))
      << "the pointer is not on the file list";
  walk.Step("full_screen_closed_space_next");
  const std::string shown_before = FromQString(main.eD0Lgd[3]->text());
  ASSERT_TRUE(WindowWalk::PressKey(QStringLiteral("space")));
  WindowWalk::Settle(1000);
  ASSERT_FALSE(MainState().Quitting) << "Space after the full-screen view quit the program";
  ASSERT_TRUE(main.isVisible());
  EXPECT_EQ(FromQString(main.eD0Lgd[3]->text()), shown_before);

  // Another window, then this one activated again without a click: the
  // pointer may go to Quit, the keys stay on the file list.
  {
    QLabel other(QStringLiteral("Another program's window"));
    other.resize(400, 200);
    other.show();
    ASSERT_TRUE(WindowWalk::Exposed(other));
    ASSERT_TRUE(WindowWalk::ActivateWindow(other));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return QApplication::activeWindow() == &other; }, 5));
    WindowWalk::Settle(500);
    ASSERT_TRUE(WindowWalk::ActivateWindow(main));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return QApplication::activeWindow() == &main; }, 5));
    WindowWalk::Settle(800);
    ExpectKeysOnTheFileList(main, "the window activated again");
    walk.Step("activated_again");
    ASSERT_TRUE(WindowWalk::PressKey(QStringLiteral("space")));
    WindowWalk::Settle(1000);
    ASSERT_FALSE(MainState().Quitting) << "Space after the window was activated again quit the program";
  }

  // Quit and the window's close button while an export runs: Quit is
  // dimmed, and the close button says why nothing happens. Pictured from
  // within the run, which lets the window work between its files.
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Panels[1]->isVisible(); }));
  WindowWalk::Settle(300);  // and let it draw
  ASSERT_TRUE(walk.Click(*main.cSec[1], "Export More"));
  WindowWalk::Settle(800);
  QCheckBox& all_files = *main.ExportForm->cD1Opt[2];
  if (!all_files.isChecked()) {
    ASSERT_TRUE(walk.Click(all_files, "every file of the folder"));
  }
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return all_files.isChecked(); }));
  WindowWalk::Settle(300);  // and let it draw
  walk.Step("export_every_file");
  const std::string caption_before = FromQString(main.eD0Lgd[3]->text());
  const std::string refusal = "Cannot quit while a task runs: let it end or stop it first.";
  bool pictured = false;
  QTimer during;
  during.setInterval(0);
  QObject::connect(&during, &QTimer::timeout, [&] {
    if (!ExportRun().ExportRunning || ExportRun().ExportedCount < 1) return;
    during.stop();
    pictured = true;
    EXPECT_TRUE(WindowWalk::WaitUntil([&] { return !main.cBtn[0]->isEnabled(); }, 5))
        << "Quit looks enabled while the export runs";
    walk.Step("export_quit_dimmed");
    EXPECT_TRUE(WindowWalk::PointerClickAt(main.cBtn[0]->mapToGlobal(main.cBtn[0]->rect().center())));
    WindowWalk::Settle(500);
    EXPECT_FALSE(MainState().Quitting);
    // The close button at the right end of the window manager's title bar.
    const QRect frame = main.frameGeometry();
    EXPECT_TRUE(WindowWalk::PointerClickAt({frame.right() - 10, (frame.top() + main.geometry().top()) / 2}));
    EXPECT_TRUE(WindowWalk::WaitUntil([&] { return FromQString(main.eD0Lgd[3]->text()) == refusal; }, 5))
        << "the status line says \"" << FromQString(main.eD0Lgd[3]->text()) << "\"";
    EXPECT_FALSE(MainState().Quitting);
    EXPECT_TRUE(main.isVisible());
    walk.Step("export_close_refused");
  });
  // The files exported since wrote their captions into the status line;
  // the word stays while the run goes on, its report among it.
  walk.WhenShown("the export report", [&](QWidget&) {
    EXPECT_TRUE(WindowWalk::WaitUntil([&] { return FromQString(main.eD0Lgd[3]->text()) == refusal; }, 2))
        << "the status line says \"" << FromQString(main.eD0Lgd[3]->text()) << "\" at the report";
    walk.Step("export_report");
    EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("Return")));
  }, 60);
  during.start();
  ASSERT_TRUE(walk.Click(*main.ExportForm->StartButton, "Start export (every file)"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown() && !ExportRun().ExportRunning; }, 60));
  EXPECT_TRUE(WindowWalk::WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 5))
      << "Return left the report open";
  during.stop();
  EXPECT_TRUE(pictured) << "the export was not pictured while it ran";
  EXPECT_TRUE(WindowWalk::WaitUntil([&] { return main.cBtn[0]->isEnabled(); }));
  WindowWalk::Settle(300);  // and let it draw
  EXPECT_EQ(FromQString(main.eD0Lgd[3]->text()), caption_before);
  walk.Step("export_ended");
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export (closes)"));
  WindowWalk::Settle(1000);

  // A file its user may not open: the caption above the page says so.
  {
    QListWidgetItem* locked = FileRow(*main.cD0Fil, QStringLiteral("A locked.uxs"));
    ASSERT_NE(locked, nullptr);
    const QPoint row = main.cD0Fil->visualItemRect(locked).center();
    {
      const FileRightsOfUnprivilegedUser user;  // root opens a file whatever its mode
      ASSERT_TRUE(walk.ClickAt(*main.cD0Fil->viewport(), row, "A locked.uxs"));
    }
    ASSERT_TRUE(WindowWalk::WaitUntil([&] {
      return fs::path(MainState().CurrentPatternPath).filename() == "A locked.uxs" &&
             !main.eD0Lgd[3]->text().isEmpty();
    }));
    WindowWalk::Settle(1000);
    EXPECT_EQ(MainState().ReadOpenError, EACCES);
    EXPECT_EQ(main.eD0Lgd[3]->text().toStdString(), "File cannot be opened");
    walk.Step("unopenable_file");
  }

  // Quit chosen quits.
  ASSERT_TRUE(walk.PointerClick(*main.cBtn[0], "Quit"));
  EXPECT_TRUE(WindowWalk::WaitUntil([&] { return main.Unloaded(); }));
}

}  // namespace
