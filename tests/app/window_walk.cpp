/*
 * Drives the real main window in tests as a user would and reports what goes wrong as test
 * failures. A click first waits until its target is visible, enabled and uncovered, then goes out
 * as a Qt test event or through xdotool's real pointer. Waiting keeps Qt's event loop turning, so
 * timers fire meanwhile: the watchdog that closes unexpected popups and dialogs, and the handlers
 * set by WhenShown. Such a handler must be set before the click that opens its popup, because its
 * pending count holds the watchdog back. Each step saves a numbered picture of the screen.
 */
#include "window_walk.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <unistd.h>
#include <cstdlib>

#include "kit/layout_wait.h"
#include "kit/test_files.h"
#include "kit/window_grabs.h"
#include "base/path_helpers.h"
#include "mainwindow/command_line.h"
#include "mainwindow/forms/main_form.h"
#include "model/main_state.h"
#include "platform/widgets/program_locations.h"
#include "platform/render/qt_text.h"
#include "../mainwindow/startup_fixture.h"

namespace {

// Accepts null because QApplication::widgetAt gives null where no widget of the program lies; a
// widget without an object name goes by its class name.
std::string Named(const QWidget* widget) {
  if (widget == nullptr) return "nothing";
  const QString name = widget->objectName();
  return (name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name).toStdString();
}

}  // namespace

std::string TextsOf(const QWidget& window) {
  std::string texts;
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (label->isVisible() && !label->text().isEmpty()) texts += " \"" + label->text().toStdString() + "\"";
  }
  return texts;
}

QPushButton* ButtonCaptioned(QWidget& window, const QString& caption) {
  for (QPushButton* button : window.findChildren<QPushButton*>()) {
    // text() returns a copy, so dropping the mnemonic marks leaves the button unchanged. The
    // caption is given without them: "Quit" finds "&Quit".
    if (button->isVisible() && button->text().remove(QLatin1Char('&')) == caption) return button;
  }
  return nullptr;
}

QListWidgetItem* FileRow(QListWidget& list, const QString& name) {
  // MatchFixedString compares the whole text without regard to case, so "rose.uxs" finds
  // "Rose.uxs"; of several matches the first is taken.
  const QList<QListWidgetItem*> found = list.findItems(name, Qt::MatchFixedString);
  return found.isEmpty() ? nullptr : found.front();
}

StartupInputs WalkStartupInputs(const std::filesystem::path& pattern) {
  StartupInputs inputs;
  inputs.Folders = ProgramFolderSources();
  // Set after ProgramFolderSources has filled the struct; the other way round the assignment of
  // the whole struct would overwrite the test's folder.
  inputs.Folders.ProgramFolder = ProgramFolder().string();
  inputs.CommandLineArgument = pattern.string();
  inputs.CurrentFolder = CurrentFolder();
  inputs.ProcessId = static_cast<long>(::getpid());
  return inputs;
}

WindowWalk::WindowWalk(QString folder) : folder_(std::move(folder)) {
  QDir().mkpath(folder_);
  watchdog_ = new QTimer;
  watchdog_->setInterval(200);
  // A popup is looked for before a modal dialog, since it can lie open on top of one. A newly seen
  // widget only becomes the candidate, and its count starts at 0; the count also starts again when
  // the widget changes or while a WhenShown handler is pending.
  QObject::connect(watchdog_, &QTimer::timeout, [this] {
    QWidget* shown = QApplication::activePopupWidget();
    if (shown == nullptr) shown = QApplication::activeModalWidget();
    if (shown == nullptr || pending_ > 0 || shown != unexpected_) {
      unexpected_ = pending_ > 0 ? nullptr : shown;
      unexpected_ticks_ = 0;
      return;
    }
    // At 200 ms a tick, 15 ticks on the same widget make 3 seconds, stretched by kBusyPace, so
    // something that closes by itself sooner raises no failure.
    if (++unexpected_ticks_ < 15 * kBusyPace) return;
    ADD_FAILURE() << "unexpected " << Named(shown) << ":" << TextsOf(*shown);
    Step("unexpected_" + Named(shown));
    unexpected_ = nullptr;
    // The widget is closed so that the walk can go on after the failure: through the button of
    // this name where it has one, so that its click handler runs, otherwise by close().
    if (auto* button = shown->findChild<QPushButton*>(QStringLiteral("cBtn(0)"))) {
      button->click();
    } else {
      shown->close();
    }
  });
  watchdog_->start();
}

// The timer has no parent and its callback uses this object, so it must go with the walk.
WindowWalk::~WindowWalk() { delete watchdog_; }

bool WindowWalk::Click(QWidget& control, const std::string& what) {
  return ClickAt(control, control.rect().center(), what);
}

// The point is in the control's own coordinates. Returns the top-level window's handle, or null
// after reporting a failure, so a caller has only to stop.
QWindow* WindowWalk::Reachable(QWidget& control, QPoint point, const std::string& what) {
  // What the click before asked for (a panel opened or widened, a list
  // filled) may still be on its way on a busy core: the walk waits for the
  // control itself before it calls it missing.
  const auto reachable = [&] {
    if (!control.isVisible() || !control.isEnabled()) return false;
    const QWidget* hit = QApplication::widgetAt(control.mapToGlobal(point));
    // A child of the control at the point counts as the control; null, when the point lies outside
    // the program's windows, does not.
    return hit == &control || control.isAncestorOf(hit);
  };
  // The result is not used: the checks below run again one by one, so that the failure names the
  // reason, whether hidden, disabled or covered, and by what.
  WaitUntil(reachable, 10);
  if (!control.isVisible()) {
    ADD_FAILURE() << what << " (" << Named(&control) << ") is not shown";
    return nullptr;
  }
  if (!control.isEnabled()) {
    ADD_FAILURE() << what << " (" << Named(&control) << ") is disabled";
    return nullptr;
  }
  const QWidget* hit = QApplication::widgetAt(control.mapToGlobal(point));
  if (hit != &control && !control.isAncestorOf(hit)) {
    ADD_FAILURE() << what << " (" << Named(&control) << ") is covered by " << Named(hit);
    return nullptr;
  }
  return control.window()->windowHandle();
}

bool WindowWalk::ClickAt(QWidget& control, QPoint point, const std::string& what) {
  QWindow* window = Reachable(control, point, what);
  if (window == nullptr) return false;
  // The event goes to the top-level window and Qt finds the widget below it, so the point is
  // translated first: (10, 5) in a control at (40, 100) of its window becomes (50, 105).
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, control.mapTo(control.window(), point));
  return true;
}

bool WindowWalk::DoubleClickAt(QWidget& control, QPoint point, const std::string& what) {
  QWindow* window = Reachable(control, point, what);
  if (window == nullptr) return false;
  QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, control.mapTo(control.window(), point));
  return true;
}

bool WindowWalk::PointerClick(QWidget& control, const std::string& what) {
  const QPoint centre = control.rect().center();
  // Only the check matters here, not the handle: the real pointer is moved in global coordinates.
  if (Reachable(control, centre, what) == nullptr) return false;
  const bool clicked = PointerClickAt(control.mapToGlobal(centre));
  EXPECT_TRUE(clicked) << what << ": xdotool failed";
  return clicked;
}

namespace {

// Runs xdotool; the program keeps working while it runs.
bool RunXdotool(const QStringList& arguments) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), arguments);
  // WaitUntil is used rather than waitForFinished, which would block the event loop while
  // xdotool's input waits to be handled. When the time runs out, the QProcess destructor kills the
  // tool.
  return WindowWalk::WaitUntil([&] { return xdotool.state() == QProcess::NotRunning; }, 10) &&
         xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

}  // namespace

// Move and click go in one xdotool run, where --sync holds the click back until the pointer has
// moved. The last argument is the left button; clicks 2 makes a double click.
bool WindowWalk::PointerClickAt(QPoint global, int clicks) {
  // The pause between the clicks of a double click lies well inside the
  // double-click time of the toolkit and of the window manager.
  return RunXdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                     QString::number(global.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                     QString::number(clicks), QStringLiteral("--delay"), QStringLiteral("120"), QStringLiteral("1")});
}

bool WindowWalk::Xdotool(const QStringList& arguments) { return RunXdotool(arguments); }

bool WindowWalk::PressKey(const QString& key) { return RunXdotool({QStringLiteral("key"), key}); }

// Returns at once, unlike PressKey, so the key can arrive while the caller is already busy with
// something else. True means only that xdotool started, not that the key was sent.
bool WindowWalk::PressKeySoon(const QString& key) {
  return QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
}

// Handles the waiting events, makes a round trip to the X server and handles events again, so
// input the server had already sent is dealt with on return.
void WindowWalk::InputArrived() { QGuiApplication::sync(); }

std::string WindowWalk::WindowUnderThePointer() {
  QProcess xdotool;
  // %1 stands for the window getmouselocation has just found, so one run both finds and names it.
  // simplified() below folds the lines into one, fit for a failure message.
  xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation"), QStringLiteral("--shell"),
                                            QStringLiteral("getwindowname"), QStringLiteral("%1")});
  if (!WaitUntil([&] { return xdotool.state() == QProcess::NotRunning; }, 10)) return "(xdotool did not answer)";
  return QString::fromLocal8Bit(xdotool.readAllStandardOutput()).simplified().toStdString();
}

namespace {

// What an X tool prints, once it has ended; empty when it failed.
QString ToolOutput(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  // A timeout, a crash and an error code all give the empty string, so a caller cannot tell them
  // from a tool that printed nothing.
  if (!WindowWalk::WaitUntil([&] { return process.state() == QProcess::NotRunning; }, 10) ||
      process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return {};
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// What the program and the X server say of a window that did not show, so
// that a walk failing there says why.
QString WhatTheServerShows(const QWidget& window) {
  QString said = QStringLiteral("visible to the program: ") +
                 (window.isVisible() ? QStringLiteral("yes") : QStringLiteral("no"));
  const QWindow* handle = window.windowHandle();
  // A widget has no native window before it is first created, and so no id to ask the server
  // about.
  if (handle == nullptr) return said + QStringLiteral("; no window of the X server");
  said += QStringLiteral("; the X server: ");
  const QString info = ToolOutput(QStringLiteral("xwininfo"), {"-id", QString::number(handle->winId())});
  for (const QString& line : info.split(QLatin1Char('\n'))) {
    const QString field = line.trimmed();
    if (field.startsWith(QStringLiteral("Map State")) || field.startsWith(QStringLiteral("-geometry")))
      said += field + QStringLiteral("; ");
  }
  if (info.isEmpty()) said += QStringLiteral("no answer from xwininfo; ");
  const QString manager = ToolOutput(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}).trimmed();
  return said + QStringLiteral("window manager: ") + (manager.isEmpty() ? QStringLiteral("none") : manager);
}

}  // namespace

bool WindowWalk::UnderThePointer(const QWidget& window) {
  // The top window under the pointer (the window manager's frame), and the
  // windows inside it.
  const QString id = QStringLiteral("0x") + QString::number(window.winId(), 16) + QLatin1Char(' ');
  return WaitUntil([&] {
    const QStringList location = ToolOutput(QStringLiteral("xdotool"), {"getmouselocation", "--shell"}).split('\n');
    for (const QString& line : location) {
      if (!line.startsWith(QStringLiteral("WINDOW="))) continue;
      // mid(7) drops "WINDOW=" and leaves the number. The space at the end of the id keeps it from
      // matching a longer one: 0x120000 would otherwise be found in 0x1200007.
      return ToolOutput(QStringLiteral("xwininfo"), {"-tree", "-id", line.mid(7)}).contains(id);
    }
    return false;
  });
}

// Needs a running window manager, which xdotool asks to activate the window; --sync waits until it
// is active, so that keys pressed next reach it.
bool WindowWalk::ActivateWindow(const QWidget& window) {
  return RunXdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window.winId())});
}

void WindowWalk::Settle(int milliseconds) { QTest::qWait(milliseconds); }

// The condition is tested before the clock, so one already met returns true without handling any
// events. Between tests qWait runs the event loop for 50 ms, in which timers and handlers can run
// and change what the caller looks at. The limit is stretched by kBusyPace: 10 seconds at a pace
// of 3 would be 30000 ms.
bool WindowWalk::WaitUntil(const std::function<bool()>& done, int seconds) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > static_cast<qint64>(seconds) * 1000 * kBusyPace) return false;
    QTest::qWait(50);
  }
  return true;
}

bool WindowWalk::Exposed(const QWidget& window) {
  return WaitUntil([&] { return window.windowHandle() != nullptr && window.windowHandle()->isExposed(); });
}

QString WindowWalk::PicturesFolder(const QString& fallback) {
  const char* folder = std::getenv("TOLVARENNE_SCREENSHOTS");
  return folder != nullptr ? QString::fromUtf8(folder) : fallback;
}

void WindowWalk::UsePrivateHome(const std::filesystem::path& home) {
  for (const char* folder : {"config", "data", "cache"}) std::filesystem::create_directories(home / folder);
  // The last argument 1 replaces a value already set. The XDG variables are set as well because
  // they take precedence over HOME. All of them hold for the rest of the process and are inherited
  // by the programs it starts, so this must come before anything looks up its folders.
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
}

std::filesystem::path WindowWalk::UsePrivateFolders(const std::filesystem::path& temp) {
  ResetProgramState();
  UsePrivateHome(temp / "home");
  const std::filesystem::path runtime = temp / "run";
  std::filesystem::create_directories(runtime);
  // The XDG rules ask for a runtime folder that only its owner can enter, so the permissions are
  // replaced, not added to.
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const std::filesystem::path tree = temp / "patterns";
  std::filesystem::create_directories(tree);
  return tree;
}

// On false the failure has already been reported, and the window is not ready to be clicked.
bool StartWalkWindow(MainForm& main, const std::filesystem::path& pattern, bool framed, int settle_ms) {
  main.FormLoad(WalkStartupInputs(pattern));
  if (!WindowWalk::WaitForTheWindow(main, framed)) return false;
  WindowWalk::Settle(settle_ms);
  return true;
}

bool WindowWalk::WaitForTheWindow(QWidget& main, bool framed) {
  if (!Exposed(main)) {
    ADD_FAILURE() << "the window did not show: " << WhatTheServerShows(main).toStdString();
    return false;
  }
  // Until the manager has framed the window both rectangles are the same. Without a window manager
  // they stay so, and framed must then be false.
  if (framed && !WaitUntil([&] { return main.frameGeometry() != main.geometry(); }, 10)) {
    ADD_FAILURE() << "the window manager put no frame around the window";
    return false;
  }
  if (!WaitUntil([] { return MainState().PatternDisplayed; })) {
    ADD_FAILURE() << "no pattern was drawn";
    return false;
  }
  // The browsing page's controls are hidden from a change of the window's
  // size until the layout after it has run.
  if (!WaitForTheLayout(20 * kBusyPace)) {
    ADD_FAILURE() << "the window was not laid out after its size changed";
    return false;
  }
  return true;
}

void WindowWalk::Step(const std::string& name) {
  // Paints still waiting are handled first, so that the picture shows the state the step is about.
  QApplication::processEvents();
  QScreen* screen = QGuiApplication::primaryScreen();
  // Window 0 is the whole screen, so the picture also holds title bars, popups and other windows.
  const QImage shot = screen->grabWindow(0).toImage();
  ++step_;
  // Two digits keep the files in the order of the steps: the third step named "maximised" is saved
  // as 03_maximised.png.
  const QString number = QString::number(step_).rightJustified(2, QLatin1Char('0'));
  EXPECT_TRUE(shot.save(folder_ + QLatin1Char('/') + number + QLatin1Char('_') + QString::fromStdString(name) +
                        QStringLiteral(".png")))
      << name;
  EXPECT_GT(DistinctColours(shot), 8) << "step " << step_ << " " << name << " is blank";
  // Each step has to change something on the screen, or an action without effect would go
  // unnoticed. The failures here do not end the walk.
  EXPECT_NE(shot, previous_) << "step " << step_ << " " << name << " looks as the step before";
  previous_ = shot;
}

// Returns at once; act runs later from the event loop, on the first popup or modal dialog seen.
// Both the walk and whatever act refers to must live until then.
void WindowWalk::WhenShown(const std::string& what, std::function<void(QWidget&)> act, int seconds) {
  ++pending_;
  auto* timer = new QTimer;
  auto* clock = new QElapsedTimer;
  clock->start();
  timer->setInterval(50);
  QObject::connect(timer, &QTimer::timeout, [this, timer, clock, what, act = std::move(act), seconds] {
    QWidget* shown = QApplication::activePopupWidget();
    if (shown == nullptr) shown = QApplication::activeModalWidget();
    const bool late = clock->elapsed() > static_cast<qint64>(seconds) * 1000 * kBusyPace;
    // Past the limit it goes on even without a visible widget, so that the pending count is
    // released and the failure reported.
    if ((shown == nullptr || !shown->isVisible()) && !late) return;
    // Stopped before act runs: act may wait in the event loop, where the timer would fire again.
    // It is deleted later because it is still emitting this signal.
    timer->stop();
    timer->deleteLater();
    delete clock;
    // From here the watchdog times this widget as well, so act should be done with it within about
    // 3 seconds times kBusyPace.
    --pending_;
    if (shown == nullptr) {
      ADD_FAILURE() << what << " did not show within " << seconds * kBusyPace << " s";
      return;
    }
    // Let it draw before it is looked at.
    EXPECT_TRUE(Exposed(*shown)) << what;
    Settle(200);
    act(*shown);
  });
  timer->start();
}

bool ChooseEntry(WindowWalk& walk, QComboBox& combo, int index, const std::string& what,
                 const std::string& picture) {
  // Set before the click, so that it is already waiting when the list opens.
  walk.WhenShown(what + "'s list", [&walk, &combo, index, what, picture](QWidget& popup) {
    if (!picture.empty()) walk.Step(picture);
    auto* rows = popup.findChild<QListView*>();
    if (rows == nullptr) {
      ADD_FAILURE() << what << " opens no list";
      popup.close();
      return;
    }
    // The part of the entry's row the list shows: all of its height.
    const QRect row = rows->visualRect(rows->model()->index(index, combo.modelColumn()));
    const QRect shown = row & rows->viewport()->rect();
    // An entry scrolled partly out of view is refused: of a row 20 pixels high with 8 showing, the
    // intersection is 8 high, not 20.
    if (shown.isEmpty() || shown.height() != row.height()) {
      ADD_FAILURE() << what << ": entry " << index << " lies outside the open list";
      popup.close();
      return;
    }
    walk.ClickAt(*rows->viewport(), shown.center(), what + " entry " + std::to_string(index));
  });
  if (!walk.Click(combo, what)) return false;
  // The click only opens the list; the entry is chosen in the handler, so the combo's index means
  // nothing until that has run.
  if (!WindowWalk::WaitUntil([&] { return walk.AllShown(); })) return false;
  WindowWalk::Settle(500);
  EXPECT_EQ(combo.currentIndex(), index) << what;
  return combo.currentIndex() == index;
}

// With a sample, that one file is copied under each of the names; with null, each name is copied
// from the sample of the same name. The skip returns from this function only, so a caller with
// more to set up must check for it.
void ExportWalkTest::SetUpWalk(std::initializer_list<const char*> names, const char* sample) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "the walk needs an X server: ctest -L window-walk runs it on an X server of its own";
  tree_ = WindowWalk::UsePrivateFolders(temp_.Path());
  for (const char* name : names)
    std::filesystem::copy_file(ProgramFolder() / "Samples" / (sample != nullptr ? sample : name), tree_ / name);
  exports_ = temp_.Path() / "My designs";
  std::filesystem::create_directories(exports_);
}

void ExportWalkTest::TearDown() { ResetProgramState(); }
