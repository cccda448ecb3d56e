// Every click and key does what the user aimed at, whenever the program
// gets to it, under a window manager (openbox, on the test's own X server)
// with the X server's pointer and keyboard (xdotool), and the program's
// ports and filters as it starts them: a click made where the pointer rests
// after a resize, a maximise, a restore or a return to the window selects
// the file under it and never ends the program; a double-click on a
// favourite folder opens the folder, also when the program gets to its
// second click late, and the favourite folders do not open again; keys
// typed while the window is laid out or an archive's row is listed are all
// handled, in order, after it. Each step leaves a picture in the build
// folder (window-walk-pointer/).
#include <QApplication>
#include <QCursor>
#include <QProcess>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "kit/event_turns.h"
#include "kit/held_archive_tool.h"
#include "kit/layout_wait.h"
#include "kit/run_program.h"
#include "kit/test_files.h"
#include "kit/window_grabs.h"
#include "mainwindow/forms/main_form.h"
#include "model/main_state.h"
#include "platform/widgets/application.h"
#include "platform/widgets/program_locations.h"
#include "services/settings.h"
#include "../mainwindow/startup_fixture.h"
#include "window_manager.h"
#include "window_walk.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCharts = 14;

std::string ChartName(int row) { return (row < 9 ? "0" : "") + std::to_string(row + 1) + ".uxs"; }

// The centre of a row of the file list on the screen.
QPoint RowOnScreen(QListWidget& list, int row) {
  return list.viewport()->mapToGlobal(list.visualItemRect(list.item(row)).center());
}

// Counts what the application is given of the user's mouse: presses and
// releases as they reach a window, before any filter of the program's.
class MouseCount final : public QObject {
 public:
  MouseCount() { qApp->installEventFilter(this); }
  ~MouseCount() override { qApp->removeEventFilter(this); }
  int presses = 0;
  int releases = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWindowType()) return false;
    if (event->type() == QEvent::MouseButtonPress) ++presses;
    if (event->type() == QEvent::MouseButtonRelease) ++releases;
    return false;
  }
};

// Counts the times a window of that name shows.
class ShowCount final : public QObject {
 public:
  explicit ShowCount(QString name) : name_(std::move(name)) { qApp->installEventFilter(this); }
  ~ShowCount() override { qApp->removeEventFilter(this); }
  int shown = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType() && watched->objectName() == name_) ++shown;
    return false;
  }

 private:
  QString name_;
};

class WindowWalkPointerTest : public WalkOnTheSuiteManager {
 protected:
  void SetUp() override {
    WalkOnTheSuiteManager::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The window of the walk before, closed, asked the application's loop to
    // end, which would end a dialog's own loop as soon as it starts.
    EndTheQuitRequest();
    tree_ = WindowWalk::UsePrivateFolders(temp_.Path());
    for (int row = 0; row < kCharts; ++row)
      fs::copy_file(ProgramFolder() / "Samples" / "Sampler.uxs", tree_ / ChartName(row));
  }
  void TearDown() override { ResetProgramState(); }

  // The row highlighted becomes `row` and its file is shown.
  static bool RowShown(MainForm& main, int row) {
    return WindowWalk::WaitUntil([&] {
      return main.cD0Fil->currentRow() == row && MainState().CurrentPatternPath.ends_with(ChartName(row)) &&
             !MainState().Quitting;
    });
  }

  TempFolder temp_;
  fs::path tree_;
};


TEST_F(WindowWalkPointerTest, AClickWhereThePointerRestsAfterALayoutOrAnActivationSelectsWhatIsUnderIt) {
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-pointer")) + QStringLiteral("/layouts"));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(StartWalkWindow(main, tree_ / ChartName(0), true, 1500));
  walk.Step("start");
  const MouseCount mouse;
  const QString id = QString::number(main.winId());
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Where row 3 shows while the window has its normal state, as it comes
  // back after the maximise.
  QPoint normal_row;

  // Each step: the pointer where the user leaves it (on a row of the file
  // list, or beside Quit in the corner of the screen that the maximised
  // window covers), what the window manager does, and a click there
  // without moving the mouse.
  struct Step {
    const char* name;
    std::function<QPoint()> rest;
    std::function<bool()> act;
    int row;  // the row the click selects; -1 none
  };
  const Step steps[] = {
      {"resized", [&] { return RowOnScreen(*main.cD0Fil, 2); },
       [&] { return WindowWalk::Xdotool({"windowsize", "--sync", id, "900", "700"}); }, 2},
      {"maximised",
       [&] {
         normal_row = RowOnScreen(*main.cD0Fil, 3);
         return screen.bottomRight() - QPoint(3, 3);
       },
       [&] {
         main.setWindowState(Qt::WindowMaximized);
         return WindowWalk::WaitUntil([&] { return main.isMaximized() && main.width() > screen.width() * 9 / 10; });
       },
       -1},
      {"restored", [&] { return normal_row; },
       [&] {
         main.setWindowState(Qt::WindowNoState);
         return WindowWalk::WaitUntil([&] { return !main.isMaximized() && main.width() < screen.width() * 9 / 10; });
       },
       3},
      {"minimised_activated", [&] { return RowOnScreen(*main.cD0Fil, 4); },
       [&] {
         if (!WindowWalk::Xdotool({"windowminimize", "--sync", id}) ||
             !WindowWalk::WaitUntil([&] { return main.isMinimized(); }))
           return false;
         walk.Step("minimised");
         // Back, and drawn again: a busy core may show it blank a while.
         return WindowWalk::ActivateWindow(main) &&
                WindowWalk::WaitUntil([&] { return QApplication::activeWindow() == &main; }) &&
                QTest::qWaitForWindowExposed(&main) && WindowWalk::WaitUntil([] {
                  return DistinctColours(QGuiApplication::primaryScreen()->grabWindow(0).toImage()) > 8;
                });
       },
       4},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const QPoint rested = step.rest();
    ASSERT_TRUE(WindowWalk::Xdotool({"mousemove", "--sync", QString::number(rested.x()), QString::number(rested.y())}));
    ASSERT_TRUE(step.act());
    ASSERT_TRUE(WaitForTheLayout(20 * WindowWalk::kBusyPace));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Fil->isVisible(); }));
    walk.Step(step.name);
    EXPECT_EQ(QCursor::pos(), rested) << "the pointer was moved";
    const int releases = mouse.releases;
    ASSERT_TRUE(WindowWalk::Xdotool({"click", "1"}));
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return mouse.releases > releases; }));
    ASSERT_FALSE(MainState().Quitting) << "the click ended the program";
    if (step.row < 0) continue;  // beside Quit, where a click changes nothing
    EXPECT_TRUE(RowShown(main, step.row)) << "the click did not select the row under the pointer";
    walk.Step(std::string(step.name) + "_clicked");
  }
  main.close();
}

// The second click of a double-click on a favourite folder comes where the
// program put the pointer as the favourite folders closed (on Select), and
// the program gets to it late, behind the folder's listing and load: it is
// judged by the time it was made and presses nothing.
TEST_F(WindowWalkPointerTest, ADoubleClickOnAFavouriteFolderOpensItAndNotTheFavouritesAgain) {
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-pointer")) + QStringLiteral("/favourite"));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(StartWalkWindow(main, tree_ / ChartName(0), true, 1500));
  const MouseCount mouse;
  const ShowCount favourites(QStringLiteral("Folders"));
  const int double_click = QGuiApplication::styleHints()->mouseDoubleClickInterval();

  // Once the favourites closed and the pointer was put on Select, the
  // program is held (a load on a busy core) well past the double-click time.
  bool closed = false;
  bool held = false;
  QTimer hold;
  hold.setInterval(5);
  QObject::connect(&hold, &QTimer::timeout, [&] {
    if (held || !closed || QApplication::activeModalWidget() != nullptr) return;
    if (!main.cBtn[19]->rect().contains(main.cBtn[19]->mapFromGlobal(QCursor::pos()))) return;
    held = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(double_click + 400));
  });
  hold.start();
  walk.WhenShown("the favourite folders", [&](QWidget& shown) {
    walk.Step("favourites");
    auto* samples = shown.findChild<QPushButton*>(QStringLiteral("cBtn(1)"));
    ASSERT_NE(samples, nullptr);
    const QPoint at = samples->mapToGlobal(samples->rect().center());
    closed = true;
    // The user's double-click: the second click a quarter of a second after
    // the first.
    EXPECT_TRUE(QProcess::startDetached(
        QStringLiteral("xdotool"), {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click",
                                    "1", "sleep", "0.25", "click", "1"}));
  });
  ASSERT_TRUE(walk.PointerClick(*main.cBtn[19], "Select (the favourite folders)"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown(); }));
  // Both clicks of the double-click (after the one on Select) reached the
  // program, and it got to them.
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return mouse.releases >= 3; })) << mouse.releases << " releases";
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return MainState().PatternDisplayed; }));
  hold.stop();
  EXPECT_TRUE(held) << "the pointer was not put on Select";
  EXPECT_EQ(Setting().ReadPath, MainState().SamplesFolder) << "the folder was not opened";
  EXPECT_EQ(favourites.shown, 1) << "the favourite folders opened again";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  walk.Step("folder_opened");
  main.close();
}

// Ten quick Down keys with a resize among them: the keys typed while the
// window was laid out wait until the browsing page is back.
TEST_F(WindowWalkPointerTest, TenQuickDownKeysWithAResizeAmongThemMoveTenRows) {
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-pointer")) + QStringLiteral("/keys"));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(StartWalkWindow(main, tree_ / ChartName(0), true, 1500));
  ASSERT_TRUE(WindowWalk::PointerClickAt(RowOnScreen(*main.cD0Fil, 0)));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Fil->hasFocus(); }));
  ASSERT_TRUE(RowShown(main, 0));
  walk.Step("start");
  const QString id = QString::number(main.winId());
  ASSERT_TRUE(WindowWalk::Xdotool({"key", "--delay", "30", "Down", "Down", "Down", "Down", "Down", "windowsize", id,
                                   "900", "700", "key", "--delay", "30", "Down", "Down", "Down", "Down", "Down"}));
  ASSERT_TRUE(WaitForTheLayout(20 * WindowWalk::kBusyPace));
  EXPECT_TRUE(RowShown(main, 10)) << "row " << main.cD0Fil->currentRow();
  walk.Step("ten_rows_down");
  main.close();
}

// Four Down keys while an archive's row is listed: the three typed during
// the listing move on from it once it has ended.
TEST_F(WindowWalkPointerTest, KeysTypedWhileAnArchiveIsListedMoveOnAfterIt) {
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-pointer")) + QStringLiteral("/archive"));
  fs::remove(tree_ / ChartName(1));
  const fs::path archive = tree_ / "02.zip";
  const ProgramResult made = RunProgram({"7z", "a", "-bd", "-tzip", "--", archive.string(),
                                         (ProgramFolder() / "Samples" / "Flower.uxs").string()});
  ASSERT_EQ(made.Status, 0) << made.Output << made.Errors;
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(StartWalkWindow(main, tree_ / ChartName(0), true, 1500));
  // Archives are listed and shown as such; the listing is held until the
  // keys have been typed.
  Setting().Archives = 2;
  const fs::path go = temp_.Path() / "typed";
  MainState().SevenZipPath = WriteHeldArchiveTool(temp_.Path() / "tool", go, MainState().SevenZipPath, "l").string();
  ASSERT_TRUE(WindowWalk::PointerClickAt(RowOnScreen(*main.cD0Fil, 0)));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Fil->hasFocus(); }));
  ASSERT_TRUE(RowShown(main, 0));
  walk.Step("start");

  bool typed = false;
  QTimer listing;
  listing.setInterval(5);
  QObject::connect(&listing, &QTimer::timeout, [&] {
    if (typed || !MainState().BrowserArchiveToolRuns) return;
    typed = true;
    walk.Step("listing");
    // Typed while the tool lists: they reach the program's queue before the
    // listing ends.
    QProcess keys;
    keys.start(QStringLiteral("xdotool"), {"key", "--delay", "30", "Down", "Down", "Down"});
    EXPECT_TRUE(keys.waitForFinished(30000 * WindowWalk::kBusyPace));
    std::ofstream(go) << "";
  });
  listing.start();
  ASSERT_TRUE(WindowWalk::Xdotool({"key", "Down"}));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return typed; }));
  listing.stop();
  EXPECT_TRUE(RowShown(main, 4)) << "row " << main.cD0Fil->currentRow();
  walk.Step("three_rows_after_the_archive");
  main.close();
}

}  // namespace
