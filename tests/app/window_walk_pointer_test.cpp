// Every click, wheel notch and key does what the user aimed at, whenever the
// program gets to it, under a window manager (openbox, on the test's own X
// server) with the X server's pointer and keyboard (xdotool), and the
// program's ports and filters as it starts them: a click made where the
// pointer rests after a resize, a maximise, a restore or a return to the
// window selects the file under it and never ends the program; a click on a
// row or on Select made while the window is laid out after a resize does
// what it does; a double-click on a favourite folder opens the folder, and
// one on a thumbnail its file, also when the program gets to the second
// click late, and the second click presses nothing beneath; a click made
// on a window the program destroys before it gets to the click goes where
// it was made; keys typed
// while the window is laid out or an archive's row is listed are all
// handled, in order, after it; a wheel notch over a closed list changes
// nothing in it. Each step leaves a picture in the build folder
// (window-walk-pointer/).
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
#include <memory>
#include <string>
#include <thread>

#include "kit/event_turns.h"
#include "kit/held_archive_tool.h"
#include "kit/layout_wait.h"
#include "kit/run_program.h"
#include "kit/test_files.h"
#include "kit/window_grabs.h"
#include "commands/forms/export_panel_form.h"
#include "commands/forms/options_panel_form.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/thumbnail_sheet.h"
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

// Counts what the application is given of the user's mouse: presses,
// releases and wheel notches as they reach a window, before any filter of
// the program's.
class MouseCount final : public QObject {
 public:
  MouseCount() { qApp->installEventFilter(this); }
  ~MouseCount() override { qApp->removeEventFilter(this); }
  int presses = 0;
  int releases = 0;
  int notches = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWindowType() || !event->spontaneous()) return false;
    if (event->type() == QEvent::MouseButtonPress) ++presses;
    if (event->type() == QEvent::MouseButtonRelease) ++releases;
    if (event->type() == QEvent::Wheel) ++notches;
    return false;
  }
};

// Counts the key presses that reach a control of the window other than
// `aimed_at`, where the window hands its keys on.
class KeysElsewhere final : public QObject {
 public:
  KeysElsewhere(const QWidget& window, const QWidget& aimed_at) : window_(window), aimed_at_(aimed_at) {
    qApp->installEventFilter(this);
  }
  ~KeysElsewhere() override { qApp->removeEventFilter(this); }
  int presses = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto* control = qobject_cast<const QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && control != nullptr && control->window() == &window_ &&
        control != &aimed_at_)
      ++presses;
    return false;
  }

 private:
  const QWidget& window_;
  const QWidget& aimed_at_;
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

  // The pictures of one walk, in window-walk-pointer/<name>.
  static QString Pictures(const char* name) {
    return WindowWalk::PicturesFolder(QStringLiteral("window-walk-pointer")) + QLatin1Char('/') +
           QLatin1String(name);
  }

  // The window started on the first chart and, with a `row`, that row
  // clicked: it is shown and the file list has the keys.
  bool Started(MainForm& main, int row = -1) {
    return StartWalkWindow(main, tree_ / ChartName(0), true, 1500) &&
           (row < 0 || (WindowWalk::PointerClickAt(RowOnScreen(*main.cD0Fil, row)) &&
                        WindowWalk::WaitUntil([&] { return main.cD0Fil->hasFocus(); }) && RowShown(main, row)));
  }

  // An archive of the sample Flower.uxs; false, with a failure, when none was made.
  static bool ZipFlower(const fs::path& archive) {
    const ProgramResult made = RunProgram({"7z", "a", "-bd", "-tzip", "--", archive.string(),
                                           (ProgramFolder() / "Samples" / "Flower.uxs").string()});
    EXPECT_EQ(made.Status, 0) << made.Output << made.Errors;
    return made.Status == 0;
  }

  // From the first row, five quick Downs, a resize by the window manager and
  // five more reach row 10. With `go`, the archive tool's listings are held
  // until the program has seen the resize.
  void TenDownsAcrossAResize(const char* pictures, const fs::path& go) {
    WindowWalk walk(Pictures(pictures));
    const std::int16_t archives = Setting().Archives;
    const ApplicationPorts ports;
    MainForm main;
    ASSERT_TRUE(Started(main, 0));
    // Archives are listed from now on: the start read the settings.
    Setting().Archives = archives;
    walk.Step("start");
    QTimer resized;
    if (!go.empty()) {
      const fs::path tool = WriteHeldArchiveTool(temp_.Path() / "tool", go, MainState().SevenZipPath, "l");
      MainState().SevenZipPath = tool.string();
      resized.setInterval(5);
      QObject::connect(&resized, &QTimer::timeout, [&] {
        if (MainState().BrowserArchiveToolRuns && LayoutHoldsTheKeys()) std::ofstream(go) << "";
      });
      resized.start();
    }
    const QString id = QString::number(main.winId());
    ASSERT_TRUE(WindowWalk::Xdotool({"key", "--delay", "30", "Down", "Down", "Down", "Down", "Down", "windowsize", id,
                                     "900", "700", "key", "--delay", "30", "Down", "Down", "Down", "Down", "Down"}));
    ASSERT_TRUE(WaitForTheLayout(20 * WindowWalk::kBusyPace));
    EXPECT_TRUE(go.empty() || fs::exists(go)) << "no listing saw the resize";
    EXPECT_TRUE(RowShown(main, 10)) << "row " << main.cD0Fil->currentRow();
    walk.Step("ten_rows_down");
    main.close();
  }

  TempFolder temp_;
  fs::path tree_;
};


TEST_F(WindowWalkPointerTest, AClickWhereThePointerRestsAfterALayoutOrAnActivationSelectsWhatIsUnderIt) {
  WindowWalk walk(Pictures("layouts"));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(Started(main));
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
                WindowWalk::Exposed(main) && WindowWalk::WaitUntil([] {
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
    // The window manager may still be bringing the window back.
    ASSERT_TRUE(WindowWalk::UnderThePointer(main)) << "under the pointer: " << WindowWalk::WindowUnderThePointer();
    const int releases = mouse.releases;
    ASSERT_TRUE(WindowWalk::Xdotool({"click", "1"}));
    WindowWalk::InputArrived();
    ASSERT_GT(mouse.releases, releases) << "the click reached no window of the program; under the pointer: "
                                        << WindowWalk::WindowUnderThePointer() << ", the window "
                                        << main.winId();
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
  WindowWalk walk(Pictures("favourite"));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(Started(main));
  const MouseCount mouse;
  const ShowCount favourites(QStringLiteral("Folders"));
  const int double_click = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  QProcess double_click_made;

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
    double_click_made.start(QStringLiteral("xdotool"), {"mousemove", "--sync", QString::number(at.x()),
                                                        QString::number(at.y()), "click", "1", "sleep", "0.25",
                                                        "click", "1"});
  });
  ASSERT_TRUE(walk.PointerClick(*main.cBtn[19], "Select (the favourite folders)"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown(); }));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return double_click_made.state() == QProcess::NotRunning; }));
  WindowWalk::InputArrived();
  // Both clicks of the double-click (after the one on Select) reached the
  // program: the second where the program put the pointer, or, made before
  // the program got to the first, on the dialog it then closed. The program
  // takes them in when it gets to them, behind the folder's listing and
  // load: on a busy core after the tool has ended.
  WindowWalk::WaitUntil([&] { return mouse.releases >= 3; }, 5);
  ASSERT_GE(mouse.releases, 3) << mouse.presses << " presses, " << mouse.releases
                               << " releases; under the pointer: " << WindowWalk::WindowUnderThePointer();
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return MainState().PatternDisplayed; }));
  hold.stop();
  EXPECT_TRUE(held) << "the pointer was not put on Select";
  EXPECT_EQ(Setting().ReadPath, MainState().SamplesFolder) << "the folder was not opened";
  EXPECT_EQ(favourites.shown, 1) << "the favourite folders opened again";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  walk.Step("folder_opened");
  main.close();
}

// A click made on a dialog that the program, busy, destroys before it gets
// to the click (a dialog a first click closed) goes where it was made: the
// row under the dialog is selected, as by a click made once it was gone.
TEST_F(WindowWalkPointerTest, AClickOnAWindowDestroyedBeforeTheProgramGotToItGoesWhereItWasMade) {
  WindowWalk walk(Pictures("gone_window"));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(Started(main));
  const MouseCount mouse;
  const QPoint at = RowOnScreen(*main.cD0Fil, 5);
  // Placed where it is asked to be, over the row.
  auto dialog = std::make_unique<QWidget>(&main, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  dialog->setGeometry(QRect(at - QPoint(100, 40), QSize(200, 80)));
  dialog->show();
  ASSERT_TRUE(WindowWalk::Exposed(*dialog));
  ASSERT_TRUE(WindowWalk::Xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())}));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return QGuiApplication::topLevelAt(at) == dialog->windowHandle(); }));
  walk.Step("over_the_row");
  const int presses = mouse.presses;
  const int releases = mouse.releases;
  // The program takes no input while the click is made, and destroys the
  // dialog before it does.
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {"click", "1"}), 0);
  dialog.reset();
  WindowWalk::InputArrived();
  WindowWalk::WaitUntil([&] { return mouse.releases > releases; }, 10);
  EXPECT_EQ(mouse.presses, presses + 1) << "the press was lost";
  EXPECT_EQ(mouse.releases, releases + 1) << "the release was lost";
  EXPECT_TRUE(RowShown(main, 5)) << "the click did not select the row where it was made";
  walk.Step("row_clicked");
  main.close();
}

// Ten quick Down keys with a resize among them: the keys typed while the
// window was laid out wait until the browsing page is back, over a folder
// of charts and over one whose every other row is an archive listed as it
// is selected, where the resize may come while a row is listed.
TEST_F(WindowWalkPointerTest, TenQuickDownKeysWithAResizeAmongThemMoveTenRows) { TenDownsAcrossAResize("keys", {}); }

TEST_F(WindowWalkPointerTest, TenQuickDownKeysWithAResizeAmongThemMoveTenRowsOverArchives) {
  for (int row = 1; row < kCharts; row += 2) {
    fs::remove(tree_ / ChartName(row));
    ASSERT_TRUE(ZipFlower(tree_ / ChartName(row).replace(3, 3, "zip")));
  }
  Setting().Archives = 2;
  // The first listing is held until the program has seen the resize: the
  // window is laid out while the row is listed.
  const fs::path go = temp_.Path() / "resized";
  TenDownsAcrossAResize("keys_archives", go);
}

// Four Down keys while an archive's row is listed: the three typed during
// the listing move on from it once it has ended.
TEST_F(WindowWalkPointerTest, KeysTypedWhileAnArchiveIsListedMoveOnAfterIt) {
  WindowWalk walk(Pictures("archive"));
  fs::remove(tree_ / ChartName(1));
  ASSERT_TRUE(ZipFlower(tree_ / "02.zip"));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(Started(main, 0));
  // Archives are listed and shown as such; the listing is held until the
  // keys have been typed.
  Setting().Archives = 2;
  const fs::path go = temp_.Path() / "typed";
  MainState().SevenZipPath = WriteHeldArchiveTool(temp_.Path() / "tool", go, MainState().SevenZipPath, "l").string();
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

// Down keys typed for the export panel's format list reach the program
// with a resize, whose layout closes the panel: they go to no other control
// (the drive box would lose the folder and the design), and the keys are on
// Export, which the panel was opened with, once the layout has run.
TEST_F(WindowWalkPointerTest, KeysTypedForAPanelALayoutClosesGoNowhere) {
  WindowWalk walk(Pictures("closed_panel"));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(Started(main));
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Panels[1]->isVisible(); }));
  QComboBox& formats = *main.ExportForm->List(ExportList::kFormat);
  // As Tab gives it the keys (a click would open it).
  formats.setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return formats.hasFocus(); }));
  walk.Step("format_list");
  const int format = formats.currentIndex();
  const std::string folder = Setting().ReadPath;
  const QString drive = main.cD0Drv->currentText();
  // A drive box of one drive would change with no key: what counts is that
  // none reaches another control.
  const KeysElsewhere elsewhere(main, formats);
  const std::string shown = MainState().CurrentPatternPath;
  // The resize and the keys reach the program together: it turns no event
  // loop while xdotool runs.
  QProcess keys;
  keys.start(QStringLiteral("xdotool"), {"windowsize", "--sync", QString::number(main.winId()), "900", "700", "key",
                                         "--delay", "30", "Down", "Down"});
  ASSERT_TRUE(keys.waitForFinished(30000 * WindowWalk::kBusyPace));
  ASSERT_TRUE(WaitForTheLayout(20 * WindowWalk::kBusyPace));
  WindowWalk::InputArrived();
  ASSERT_TRUE(WaitForTheLayout(20 * WindowWalk::kBusyPace));
  EXPECT_FALSE(main.Panels[1]->isVisible()) << "the layout kept the panel";
  EXPECT_EQ(formats.currentIndex(), format) << "the keys reached the closed panel's list";
  EXPECT_EQ(elsewhere.presses, 0) << "the keys reached another control";
  EXPECT_EQ(main.cD0Drv->currentText(), drive) << "the keys changed the drive";
  EXPECT_EQ(Setting().ReadPath, folder);
  EXPECT_EQ(MainState().CurrentPatternPath, shown) << "the design was dropped";
  const QWidget* keys_on = QApplication::focusWidget();
  EXPECT_EQ(keys_on, main.cBtn[2]) << "the keys are on "
                                   << (keys_on != nullptr ? keys_on->objectName().toStdString() : "nothing");
  walk.Step("panel_closed");
  main.close();
}

// A wheel notch over a closed list that does not have the keys changes
// nothing in it: the drive box beside the file list, and the print panel's
// grid lines and export format (the options opened from it). The keys stay
// where they were.
TEST_F(WindowWalkPointerTest, AWheelNotchOverAClosedListChangesNothingInIt) {
  WindowWalk walk(Pictures("wheel"));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(Started(main, 2));
  walk.Step("start");
  const MouseCount mouse;
  // A notch down and a notch back up over the list's centre.
  const auto notches_over = [&](QComboBox& list) {
    const QPoint at = list.mapToGlobal(list.rect().center());
    const QWidget* keys = QApplication::focusWidget();
    const int index = list.currentIndex();
    ASSERT_TRUE(WindowWalk::Xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())}));
    for (const char* button : {"5", "4"}) {
      const int notches = mouse.notches;
      ASSERT_TRUE(WindowWalk::Xdotool({"click", button}));
      ASSERT_TRUE(WindowWalk::WaitUntil([&] { return mouse.notches > notches; }));
      EXPECT_EQ(list.currentIndex(), index) << "a notch changed the list";
      EXPECT_EQ(QApplication::focusWidget(), keys) << "a notch took the keys";
    }
  };
  const std::string folder = Setting().ReadPath;
  {
    SCOPED_TRACE("the drive box");
    notches_over(*main.cD0Drv);
    EXPECT_EQ(Setting().ReadPath, folder) << "the folder was lost";
    EXPECT_TRUE(RowShown(main, 2));
    walk.Step("drive_box");
  }
  ASSERT_TRUE(walk.Click(*main.cBtn[9], "Print"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Panels[5]->isVisible(); }));
  ASSERT_TRUE(walk.Click(*main.cBtn[10], "Print options"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Panels[4]->isVisible(); }));
  for (const OptionList list : {OptionList::kGrid, OptionList::kExportFormat}) {
    QComboBox& combo = *main.OptionsForm->List(list);
    SCOPED_TRACE(combo.objectName().toStdString());
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return combo.isVisible(); }));
    notches_over(combo);
  }
  walk.Step("print_options");
  main.close();
}

// A click on a row of the file list, or on Select, some 30 ms after the
// window manager resized the window, while the window is laid out: the row
// is selected and shown, the favourite folders open.
TEST_F(WindowWalkPointerTest, AClickRightAfterAResizeDoesWhatItDoes) {
  WindowWalk walk(Pictures("resized"));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(Started(main));
  const QString id = QString::number(main.winId());
  // Where both sizes fit the screen, so that no layout moves the window.
  ASSERT_TRUE(WindowWalk::Xdotool({"windowmove", "--sync", id, "0", "0"}));
  ASSERT_TRUE(WaitForTheLayout(20 * WindowWalk::kBusyPace));
  walk.Step("start");
  const ShowCount favourites(QStringLiteral("Folders"));
  const char* sizes[][2] = {{"900", "700"}, {"1000", "760"}};
  for (int step = 0; step < 6; ++step) {
    const bool row = step % 2 == 0;
    SCOPED_TRACE(row ? "a row" : "Select");
    const int shown = favourites.shown;
    if (!row) {
      walk.WhenShown("the favourite folders", [&](QWidget&) {
        walk.Step("favourites_" + std::to_string(step));
        EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("Escape")));
      });
    }
    const QPoint at = row ? RowOnScreen(*main.cD0Fil, 3 + step)
                          : main.cBtn[19]->mapToGlobal(main.cBtn[19]->rect().center());
    ASSERT_TRUE(WindowWalk::Xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()),
                                     "windowsize", "--sync", id, sizes[step % 2][0], sizes[step % 2][1], "sleep",
                                     "0.03", "click", "1"}));
    if (row) {
      EXPECT_TRUE(RowShown(main, 3 + step)) << "row " << main.cD0Fil->currentRow();
    } else {
      EXPECT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown() && favourites.shown > shown; }))
          << "the favourite folders did not open";
      ASSERT_TRUE(WindowWalk::WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    }
    ASSERT_TRUE(WaitForTheLayout(20 * WindowWalk::kBusyPace));
    // The favourite folders pictured open; the next row, selected.
    if (row) walk.Step("clicked_" + std::to_string(step));
  }
  main.close();
}

// A thumbnail double-clicked opens its file, and the second click presses
// nothing beneath the sheet (another file's row, or the preview, whose click
// opens the full-screen view), also when the program gets to both clicks
// only after they were made.
TEST_F(WindowWalkPointerTest, AThumbnailDoubleClickedOpensItsFileAndPressesNothingBeneath) {
  WindowWalk walk(Pictures("thumbnail"));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(Started(main));
  const ShowCount full_screen(QStringLiteral("FullScreen"));
  ASSERT_TRUE(walk.PointerClick(*main.cBtn[31], "Stitch files"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Thmb->isVisible(); }));
  walk.Step("sheet");
  // A thumbnail over the file list and one over the preview, by the sheet's
  // own geometry.
  const ThumbnailSheetBuild& sheet = main.cD0Thmb->Layout();
  const auto centre = [&](long long index) {
    const CellOrigin origin = ThumbnailCellOrigin(index, sheet.Columns, sheet.Geometry);
    const double half = sheet.Geometry.ThumbSize / 2;
    const float twips = MainState().TwipsPerPixelX;
    return main.cD0Thmb->mapTo(&main, QPoint(static_cast<int>((static_cast<double>(origin.X) + half) / twips),
                                             static_cast<int>((static_cast<double>(origin.Y) + half) / twips)));
  };
  long long over_list = -1;
  long long over_preview = -1;
  for (long long index = 0; index < sheet.Files; ++index) {
    if (over_list < 0 && main.cD0Fil->geometry().contains(centre(index))) over_list = index;
    if (over_preview < 0 && main.cD0Prv->geometry().contains(centre(index))) over_preview = index;
  }
  ASSERT_GE(over_list, 0);
  ASSERT_GE(over_preview, 0);
  for (int step = 0; step < 8; ++step) {
    const long long index = step % 2 == 0 ? over_list : over_preview;
    // Every other double-click waits, both clicks made, until the program
    // gets to the first.
    const bool late = step % 4 >= 2;
    SCOPED_TRACE(std::to_string(index) + (late ? ", late" : ""));
    if (!main.cD0Thmb->isVisible()) {
      // The keys are on the thumbnails button, where the sheet's closing put them.
      ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cBtn[31]->hasFocus() && MainState().PatternDisplayed; }));
      ASSERT_TRUE(WindowWalk::PressKey(QStringLiteral("space")));
      ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.cD0Thmb->isVisible(); }));
    }
    const QPoint at = main.mapToGlobal(centre(index));
    QProcess clicks;
    clicks.start(QStringLiteral("xdotool"), {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()),
                                             "click", "--repeat", "2", "--delay", "120", "1"});
    // Waiting for the process turns no event loop.
    if (late) {
      ASSERT_TRUE(clicks.waitForFinished(30000 * WindowWalk::kBusyPace));
    }
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return clicks.state() == QProcess::NotRunning; }));
    const int row = static_cast<int>(index);
    EXPECT_TRUE(RowShown(main, row)) << "row " << main.cD0Fil->currentRow();
    EXPECT_FALSE(MainState().ThumbnailViewActive);
    EXPECT_EQ(full_screen.shown, 0) << "the second click opened the full-screen view";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(main.cD0Fil->currentRow(), row) << "the second click selected another row";
    walk.Step("opened_" + std::to_string(step));
  }
  main.close();
}

}  // namespace
