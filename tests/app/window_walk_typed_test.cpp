// A run starts from what its panel shows, under a window manager (openbox,
// on the test's own X server) with the X server's keyboard and pointer: a
// name typed into "Destination file" and Alt+X writes that name; a name
// filter typed and Alt+T right after finds only those files and the report
// states the text; Space on "Stop search" before anything is found shows
// the one message that the search was stopped. Each step leaves a picture
// in the build folder (window-walk-typed/).

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/forms/export_panel_form.h"
#include "kit/steps_when_ready.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/search_panel_form.h"
#include "mainwindow/search_commands.h"
#include "mainwindow/search_results.h"
#include "mainwindow/search_state.h"
#include "mainwindow/search_walk.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "platform/widgets/application.h"
#include "platform/widgets/program_locations.h"
#include "services/settings.h"
#include "../mainwindow/startup_fixture.h"
#include "window_manager.h"
#include "window_walk.h"

namespace {

namespace fs = std::filesystem;

// Types a text of letters, digits and dots on the X server's keyboard.
bool TypeOnKeyboard(const std::string& text) {
  for (char c : text) {
    const QString key = c == '.' ? QStringLiteral("period") : QString(QLatin1Char(c));
    if (!WindowWalk::PressKey(key)) return false;
  }
  return true;
}

class WindowWalkTypedTest : public ExportWalkTest {
 protected:
  void SetUp() override {
    SetUpWalk({"Flower.uxs", "pig1.uxs", "pig2.uxs", "oak1.uxs", "oak2.uxs", "oak3.uxs"}, "Flower.uxs");
  }
  void TearDown() override {
    SearchEngineRunner() = nullptr;
    ExportWalkTest::TearDown();
  }
};

TEST_F(WindowWalkTypedTest, WhatTheBoxesShowIsWhatTheRunsUse) {
  const TestWindowManager manager;
  ASSERT_TRUE(manager.Running()) << manager.Failure().toStdString();
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-typed")));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(StartWalkWindow(main, tree_ / "Flower.uxs", true));
  walk.Step("start");

  // The export: "Machine.dst" selected in the box and "mine.dst" typed
  // over it, then Alt+X with the keys still in the box.
  Setting().ExportTo = exports_.string();
  Setting().ExportAs = 2049;  // DST
  Setting().KeepName = false;
  Setting().FileName.clear();
  Setting().AllFiles = false;
  Setting().CleanOut = false;
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export"));
  WindowWalk::Settle(1000);
  QLineEdit& name = *main.ExportForm->cD1Fil;
  ASSERT_EQ(name.text(), QStringLiteral("Machine.dst"));
  ASSERT_TRUE(walk.PointerClick(name, "Destination file"));
  ASSERT_TRUE(WindowWalk::PressKey(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(TypeOnKeyboard("mine.dst"));
  WindowWalk::WaitUntil([&] { return name.text() == QStringLiteral("mine.dst"); });
  ASSERT_EQ(name.text(), QStringLiteral("mine.dst"));
  ASSERT_TRUE(name.hasFocus());
  walk.Step("name_typed");
  walk.WhenShown("the export report", [&](QWidget&) {
    walk.Step("export_report");
    EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("Return")));
  }, 60);
  ASSERT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("alt+x")));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown() && !ExportRun().ExportRunning; }, 60));
  ASSERT_TRUE(WindowWalk::WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 5));
  EXPECT_TRUE(fs::is_regular_file(exports_ / "mine.dst"));
  EXPECT_FALSE(fs::exists(exports_ / "Machine.dst")) << "Alt+X wrote the name shown before the typing";
  WindowWalk::Settle(500);
  walk.Step("exported");
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export (closes)"));
  WindowWalk::Settle(800);

  // The search: "Files name: Contains" with "oak" taken before, "pig" typed
  // over it and Alt+T right after.
  MainState().SearchFolders = {tree_.string(), tree_.string()};
  Setting().SrcFiNam = 9;  // contains
  Setting().SrcFiFlt = "oak";
  Setting().SrcQuick = true;
  Setting().SrcRdArc = false;
  ASSERT_TRUE(walk.Click(*main.cBtn[14], "Search"));
  WindowWalk::Settle(1000);
  ASSERT_TRUE(walk.Click(*main.cSec[6], "More"));
  WindowWalk::Settle(800);
  QLineEdit& filter = *main.SearchForm->cD6Flt;
  ASSERT_EQ(filter.text(), QStringLiteral("oak"));
  ASSERT_TRUE(walk.PointerClick(filter, "the name filter"));
  WindowWalk::Settle(200);
  ASSERT_TRUE(WindowWalk::PressKey(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(TypeOnKeyboard("pig"));
  WindowWalk::WaitUntil([&] { return filter.text() == QStringLiteral("pig"); });
  ASSERT_EQ(filter.text(), QStringLiteral("pig"));
  walk.Step("filter_typed");
  ASSERT_TRUE(WindowWalk::PressKey(QStringLiteral("alt+t")));
  ASSERT_TRUE(WindowWalk::WaitUntil([] { return MainState().SearchResultCount > 0 && !MainState().SearchRunning; }, 30));
  std::vector<std::string> hits;
  for (int i = 1; i <= SearchRun().ResultCount(); ++i) hits.push_back(fs::path(SearchRun().Results[i].Path).filename().string());
  std::sort(hits.begin(), hits.end());
  EXPECT_EQ(hits, (std::vector<std::string>{"pig1.uxs", "pig2.uxs"}));
  EXPECT_NE(BuildSearchReportCriteria().find("Files name: contains: pig"), std::string::npos)
      << BuildSearchReportCriteria();
  WindowWalk::Settle(800);
  walk.Step("searched");

  // Space on "Stop search", the keys there since the click that started
  // it, before the search found anything: one message. The search goes on
  // until it is stopped (a failing walk's limit aside).
  SearchEngineRunner() = [](SearchWindowPort& port) {
    SearchState& state = SearchRun();
    state.Results.Clear();
    state.Results[0].Path = MainState().SearchFolders[0];
    port.ShowProgressBox(true);
    QElapsedTimer clock;
    clock.start();
    for (int step = 1; !state.CancelRequested && !clock.hasExpired(30'000LL * WindowWalk::kBusyPace); ++step) {
      QTest::qWait(20);
      port.ShowProgress((step % 500) / 500.0);
    }
    port.ShowResults(FillSearchResults(state.Results, Setting().SrcOrder, Setting().SrcGroup));
    port.ShowProgressBox(false);
  };
  std::string said;
  walk.WhenShown("the search's message", [&](QWidget& message) {
    said = TextsOf(message);
    walk.Step("stopped_message");
    EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("Return")));
  }, 30);
  // The search runs inside the click; the key comes while it lets events
  // in, once the search shows it runs.
  bool pressed = false;
  StepsWhenReady steps(30 * WindowWalk::kBusyPace);
  steps.Add("the search running", [] { return MainState().SearchRunning; }, [&] {
    EXPECT_TRUE(main.cBtn[13]->hasFocus()) << "the keys are not on Stop search";
    walk.Step("search_running");
    pressed = WindowWalk::PressKeySoon(QStringLiteral("space"));
  });
  steps.Start();
  // Connected after the form's own handler: the click's command has
  // returned, with every message it showed.
  bool returned = false;
  const QMetaObject::Connection done =
      QObject::connect(main.cBtn[13], &QAbstractButton::clicked, [&returned] { returned = true; });
  ASSERT_TRUE(walk.PointerClick(*main.cBtn[13], "Start search"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown() && !MainState().SearchRunning && returned; }, 30));
  QObject::disconnect(done);
  EXPECT_TRUE(steps.Late().empty()) << "the search never ran";
  EXPECT_TRUE(pressed);
  EXPECT_NE(said.find("\"The search was stopped.\""), std::string::npos) << said;
  EXPECT_EQ(said.find("No file was found"), std::string::npos) << said;
  // A second message would have shown before the command returned.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "another message followed";
  walk.Step("search_stopped");
}

}  // namespace
