#pragma once
// A walk through the real main window as a user makes it: clicks go to the
// window at the centre of a control, where a real pointer would land (a
// label over the control would take them), and each step leaves a picture
// of the screen that must show something and differ from the step before.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include "kit/test_files.h"
#include "mainwindow/startup.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The texts a dialog shows, each in double quotes.
std::string TextsOf(const QWidget& window);

// The shown button of the window whose caption, less its '&', is `caption`;
// none when no such button shows.
QPushButton* ButtonCaptioned(QWidget& window, const QString& caption);

// The row of the list that shows `name`; none when no row does.
QListWidgetItem* FileRow(QListWidget& list, const QString& name);

// What the program is started with: the installed program folder, this
// process, and `pattern` on the command line.
StartupInputs WalkStartupInputs(const std::filesystem::path& pattern);

class MainForm;
// Loads the main window on `pattern` as the program starts and lets it
// settle for `settle_ms` once it shows (framed by the window manager where
// `framed`) with its pattern drawn; false, with a failure, when it does not.
bool StartWalkWindow(MainForm& main, const std::filesystem::path& pattern, bool framed, int settle_ms = 1000);

class WindowWalk {
 public:
  // A walk may share its core with other work, and run built with the
  // sanitizers: a wait allows this many times what it takes at ease. Only
  // a failing walk waits that long.
  static constexpr int kBusyPace = 6;

  // Pictures go to `folder` as NN_step.png. A dialog or menu that no
  // step waits for is pictured, reported and closed after a few seconds
  // (kBusyPace times 3), so that the walk goes on.
  explicit WindowWalk(QString folder);
  ~WindowWalk();

  // Clicks the control at its centre through its top-level window. Fails
  // (returns false) when it is hidden, disabled or covered there.
  bool Click(QWidget& control, const std::string& what);
  // Clicks at a point of the control (its own coordinates).
  bool ClickAt(QWidget& control, QPoint point, const std::string& what);
  // Double-clicks there, as a user opens a folder of a folder list.
  bool DoubleClickAt(QWidget& control, QPoint point, const std::string& what);
  // Moves the X server's pointer to the control's centre and clicks there
  // (xdotool): the click reaches the window as a user's does, through the
  // window manager when there is one. Fails as Click does.
  bool PointerClick(QWidget& control, const std::string& what);
  // Clicks `clicks` times at a point of the screen, a double click with 2.
  static bool PointerClickAt(QPoint global, int clicks = 1);
  // Presses a key of the X server's keyboard (an X key name: Return,
  // KP_Enter, Escape, space), which reaches the window that has the focus.
  static bool PressKey(const QString& key);
  // The same, started and left to arrive while the event loop turns: inside
  // a modal dialog's own loop, the key is handled there, and the dialog's
  // loop ends as it would for a user, not under a wait of the walk.
  static bool PressKeySoon(const QString& key);
  // Runs xdotool with the arguments (a chain of its commands) and waits for
  // its end, letting the program work meanwhile; false when it failed.
  static bool Xdotool(const QStringList& arguments);
  // Once xdotool has ended, everything the X server made of its input has
  // reached the program and been handled, however busy the machine: the
  // program's own connection to the server makes a round trip, which comes
  // back after every event made before it.
  static void InputArrived();
  // The X window under the pointer and its name, as xdotool tells them (for
  // a failure's message).
  static std::string WindowUnderThePointer();
  // Waits until the X server has the window under the pointer: a window
  // manager brings a window back from the task bar, or places it, at its
  // own pace, and a click made before lands on what lay there instead.
  static bool UnderThePointer(const QWidget& window);
  // Makes the window the active one through the window manager, as a
  // user's task switcher does (no button held).
  static bool ActivateWindow(const QWidget& window);
  // Lets the program work for `milliseconds`.
  static void Settle(int milliseconds = 300);
  // Waits for `done`, letting the program work. `seconds` is how long it
  // may take on a machine at ease; the wait allows kBusyPace times as long.
  static bool WaitUntil(const std::function<bool()>& done, int seconds = 20);
  // Waits until the window shows on the screen (the window manager, busy
  // too, may map it late).
  static bool Exposed(const QWidget& window);
  // The pictures' folder: TOLVARENNE_SCREENSHOTS, else `fallback`.
  static QString PicturesFolder(const QString& fallback);
  // Makes `home` the user's home with its own XDG configuration, data and
  // cache folders, where the program keeps its settings.
  static void UsePrivateHome(const std::filesystem::path& home);
  // A walk's own world in `temp`: the program's state reset, a private home
  // and runtime folder; returns the folder made for its pattern files.
  static std::filesystem::path UsePrivateFolders(const std::filesystem::path& temp);
  // Waits until the loaded window shows, with the window manager's frame
  // around it where `framed`, and its pattern is drawn.
  static bool WaitForTheWindow(QWidget& main, bool framed);
  // Takes the screen's picture of the step and checks it.
  void Step(const std::string& name);
  // The program was started anew: its first picture may look as the last
  // one of the run before.
  void NewStart() { previous_ = QImage(); }

  // Runs `act` on the next modal dialog or popup menu that shows within
  // `seconds` (on a machine at ease; kBusyPace times as long allowed); a
  // failure names `what` when none shows.
  void WhenShown(const std::string& what, std::function<void(QWidget&)> act, int seconds = 20);
  // True once every WhenShown has met its window.
  bool AllShown() const { return pending_ == 0; }

 private:
  // The window under the point when the control is shown, enabled and not
  // covered there; nothing (and a failure) otherwise.
  QWindow* Reachable(QWidget& control, QPoint point, const std::string& what);

  QString folder_;
  int step_ = 0;
  QImage previous_;
  int pending_ = 0;
  class QTimer* watchdog_ = nullptr;
  QWidget* unexpected_ = nullptr;
  int unexpected_ticks_ = 0;
};

// Chooses entry `index` of a combo box as a user does: a click opens its
// list, a click on the entry's row chooses it. `picture` names the step that
// pictures the open list, if any.
bool ChooseEntry(WindowWalk& walk, QComboBox& combo, int index, const std::string& what,
                 const std::string& picture = {});

// A walk that exports: its own world (`WindowWalk::UsePrivateFolders`), the
// samples it names copied into its pattern folder `tree_`, and an empty
// export folder `exports_` ("My designs") beside it. Skipped where the
// tests run offscreen.
class ExportWalkTest : public testing::Test {
 protected:
  // Each name a copy of `sample` of the program's samples, else of itself.
  void SetUpWalk(std::initializer_list<const char*> names, const char* sample = nullptr);
  void TearDown() override;

  TempFolder temp_;
  std::filesystem::path tree_;
  std::filesystem::path exports_;
};
