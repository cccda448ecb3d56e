#pragma once
// The real main window offscreen for the tests of what a run holding it
// refuses: the program state reset around each test, the window started
// and active, the status line's words, and where the user's keys go.
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "commands/command_state.h"
#include "drawing/sewing_state.h"
#include "kit/event_turns.h"
#include "kit/layout_wait.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/main_layout_run.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/qt_busy_port.h"
#include "services/busy_port.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "startup_fixture.h"

inline const std::string kRefusedQuitWithStop = "Cannot quit while a task runs: let it end or stop it first.";
inline const std::string kRefusedQuitWithoutStop = "Cannot quit while a task runs: let it end first.";
inline const std::string kRefusedInputWithStop = "A task is running: wait until it ends, or stop it.";
inline const std::string kRefusedInputWithoutStop = "A task is running: wait until it ends.";

class RunHoldFormTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    WriteDmcTables();
  }
  void TearDown() override {
    SetBusyPort(nullptr);
    SetMessagePort(nullptr);
    ExportRun() = ExportRunState{};
    Sewing() = SewingState{};
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    Pattern() = PatternModel{};
    EndTheQuitRequest();
    StartupTest::TearDown();
  }

  void Start(MainForm& main, const std::string& argument = "") {
    main.FormLoad(Inputs(argument));
    ASSERT_TRUE(MainState().MainWindowReady);
    Setting().ScrollFx = 0;
    main.MoveWindow(0, 0, 14400, 9900);
    QApplication::setActiveWindow(&main);
    TurnEventLoop();
    ASSERT_TRUE(WaitForTheLayout());
  }

  void ZipOfCharts(const std::filesystem::path& archive, const std::vector<std::string>& names) {
    ::ZipOfCharts(archive, temp_.Path() / ("source-" + archive.filename().string()), names);
  }

  // Waits, letting the heartbeat keep the controls, until it holds.
  static bool Becomes(const std::function<bool()>& condition) { return TurnUntil(condition); }

  static std::string StatusLine(const MainForm& main) { return FromQString(main.eD0Lgd[3]->text()); }

  // The keys go where the user's keys go: to the window's focus, or to the
  // window itself when no control has them.
  static QWidget& KeyTarget(MainForm& main) {
    QWidget* focus = main.focusWidget();
    return focus != nullptr ? *focus : main;
  }

  static QPoint RowCentre(QListWidget& list, int row) {
    return list.visualItemRect(list.item(row)).center();
  }

  QtBusyPort busy_;
};
