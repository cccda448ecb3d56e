// Quit's key and the window's close button while an export or a search over
// archives runs, on the real window: Quit is dimmed, neither quits, the
// status line says why until the run has ended, the run ends whole over its
// work folders, and Quit once it has ended removes them and ends the
// program.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/command_state.h"
#include "commands/export_panel.h"
#include "commands/forms/export_panel_form.h"
#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/held_archive_tool.h"
#include "kit/event_turns.h"
#include "kit/layout_wait.h"
#include "kit/model_builder.h"
#include "kit/recording_message_port.h"
#include "kit/run_program.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/search_panel.h"
#include "mainwindow/search_state.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/qt_busy_port.h"
#include "services/busy_port.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "startup_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kQuitWithStop = "Cannot quit while a task runs: let it end or stop it first.";
const std::string kQuitWithoutStop = "Cannot quit while a task runs: let it end first.";

class QuitDuringRunsTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    ExportPanel() = ExportPanelState{};
    SearchRun() = SearchState{};
    SearchPanel() = SearchPanelState{};
    WriteDmcTables();
  }
  void TearDown() override {
    SetBusyPort(nullptr);
    SearchRun() = SearchState{};
    SearchPanel() = SearchPanelState{};
    ExportPanel() = ExportPanelState{};
    Commands() = CommandState{};
    LayoutRun() = LayoutRunState{};
    Pattern() = PatternModel{};
    EndTheQuitRequest();
    StartupTest::TearDown();
  }

  void ZipOfCharts(const fs::path& archive, const std::vector<std::string>& names) {
    ::ZipOfCharts(archive, temp_.Path() / "source", names);
  }

  void Start(MainForm& main) {
    main.FormLoad(Inputs());
    ASSERT_TRUE(MainState().MainWindowReady);
    Setting().ScrollFx = 0;
    main.MoveWindow(0, 0, 14400, 9900);
    TurnEventLoop();
    ASSERT_TRUE(WaitForTheLayout());
    work_ = MainState().InstanceTempFolder;
    ASSERT_TRUE(fs::is_directory(work_));
  }

  // Waits, letting the heartbeat keep the controls, until Quit is enabled
  // or dimmed as asked.
  static bool QuitEnabledBecomes(const MainForm& main, bool enabled) {
    return TurnUntil([&] { return main.cBtn[0]->isEnabled() == enabled; });
  }

  static std::string StatusLine(const MainForm& main) { return FromQString(main.eD0Lgd[3]->text()); }

  // While the run goes on Quit is dimmed; the user presses its key, Alt+Q,
  // then the window's close button: the status line says why, and nothing
  // of the quit happens. `refusal` is the word for the run (with a Stop or
  // without).
  void QuitDuringTheRun(MainForm& main, const std::string& refusal) {
    ASSERT_TRUE(main.cBtn[0]->isVisible());
    EXPECT_TRUE(QuitEnabledBecomes(main, false)) << "Quit looks enabled while the run goes on";
    QWidget* keys = main.focusWidget();
    QTest::keyClick(keys != nullptr ? keys : &main, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(StatusLine(main), refusal);
    EXPECT_FALSE(main.close());
    EXPECT_EQ(StatusLine(main), refusal);
    ++quit_clicks_;
    EXPECT_FALSE(MainState().Quitting);
    EXPECT_FALSE(main.Unloaded());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(fs::is_directory(work_));
    EXPECT_TRUE(fs::is_directory(MainState().ArchiveTempFolder));
  }

  // Once the run has ended, Quit is back and ends the program, and its work
  // folder goes; the status line shows again what the run left there.
  void QuitAfterTheRun(MainForm& main) {
    EXPECT_FALSE(MainState().Quitting);
    EXPECT_TRUE(fs::is_directory(work_));
    EXPECT_TRUE(QuitEnabledBecomes(main, true));
    EXPECT_NE(StatusLine(main), kQuitWithStop);
    EXPECT_NE(StatusLine(main), kQuitWithoutStop);
    QTest::mouseClick(main.cBtn[0], Qt::LeftButton);
    EXPECT_TRUE(main.Unloaded());
    EXPECT_FALSE(fs::exists(work_));
  }

  fs::path work_;
  int quit_clicks_ = 0;
  QtBusyPort busy_;  // the program's wait, which lets window events in
};

TEST_F(QuitDuringRunsTest, QuitDuringAnExportRunIsRefusedAndTheRunEndsWhole) {
  const fs::path patterns = temp_.Path() / "patterns";
  const fs::path out = temp_.Path() / "out";
  fs::create_directories(patterns);
  fs::create_directories(out);
  for (const char* name : {"a", "b", "c"}) {
    std::ofstream(patterns / (std::string(name) + ".uxs"), std::ios::binary) << SmallChartBytes(8);
  }
  MainForm main;
  Start(main);
  Setting().ExportTo = out.string();
  main.ShowFolder(patterns.string());
  TurnEventLoop();
  Setting().AllFiles = true;
  Setting().KeepName = true;
  Setting().ExportAs = 2049;  // DST
  QTest::mouseClick(main.cBtn[2], Qt::LeftButton);
  ASSERT_TRUE(main.Panels[1]->isVisible());

  // Refused at the first file; the status line keeps its word over the
  // captions of the files exported after it, until the run has ended.
  int kept_over = 0;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!ExportRun().ExportRunning) return;
    if (quit_clicks_ == 0) {
      QuitDuringTheRun(main, kQuitWithStop);
    } else if (ExportRun().ExportedCount >= 1) {
      EXPECT_EQ(StatusLine(main), kQuitWithStop);
      ++kept_over;
    }
  });
  poll.start();
  QTest::mouseClick(main.ExportForm->StartButton, Qt::LeftButton);
  poll.stop();

  EXPECT_EQ(quit_clicks_, 1);
  EXPECT_GT(kept_over, 0);
  EXPECT_FALSE(ExportRun().ExportRunning);
  EXPECT_EQ(ExportRun().ExportedCount, 3);
  for (const char* name : {"a.dst", "b.dst", "c.dst"}) EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
  QuitAfterTheRun(main);
}

TEST_F(QuitDuringRunsTest, QuitDuringASearchOverArchivesIsRefusedAndTheSearchEndsWhole) {
  // Two archives the real tool makes, each holding a chart.
  const fs::path tree = temp_.Path() / "tree";
  fs::create_directories(tree);
  for (const char* name : {"box.zip", "leaf.7z"}) {
    const fs::path source = temp_.Path() / (std::string("source-") + name);
    fs::create_directories(source);
    std::ofstream(source / "ROSE.UXS", std::ios::binary) << SmallChartBytes(5);
    const ProgramResult made = RunProgram({"7z", "a", "-bd", "--", (tree / name).string(), (source / "ROSE.UXS").string()});
    ASSERT_EQ(made.Status, 0) << made.Output << made.Errors;
  }
  MainForm main;
  Start(main);
  MainState().SearchFolders = {tree.string(), tree.string()};
  Setting().SrcRdArc = true;
  Setting().Archives = 2;
  QTest::mouseClick(main.cBtn[14], Qt::LeftButton);
  ASSERT_TRUE(main.Panels[6]->isVisible());

  // The click lands while the tool has put members into the work folder.
  const fs::path extracts = MainState().ArchiveTempFolder;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (quit_clicks_ > 0 || !MainState().SearchRunning) return;
    std::error_code error;
    if (fs::is_empty(extracts, error) || error) return;
    QuitDuringTheRun(main, kQuitWithStop);
  });
  poll.start();
  QTest::mouseClick(main.cBtn[13], Qt::LeftButton);
  poll.stop();

  EXPECT_EQ(quit_clicks_, 1);
  EXPECT_FALSE(MainState().SearchRunning);
  EXPECT_EQ(SearchRun().SearchArchiveCount, 2);
  EXPECT_EQ(SearchRun().ArchiveResultCount, 2);
  EXPECT_TRUE(fs::is_directory(extracts));
  QuitAfterTheRun(main);
}

// The browser's own extraction: the "open archive?" question answered Yes
// runs the tool while the event loop turns.
TEST_F(QuitDuringRunsTest, QuitDuringTheBrowsersExtractionIsRefusedAndTheArchiveOpensWhole) {
  const fs::path patterns = temp_.Path() / "patterns";
  ASSERT_NO_FATAL_FAILURE(ZipOfCharts(patterns / "set.zip", {"ROSE.UXS", "TULIP.UXS"}));
  MainForm main;
  Start(main);
  SetBusyPort(&busy_);
  RecordingMessagePort yes;
  yes.answer = kAnswerYes;
  SetMessagePort(&yes);
  Setting().Archives = 1;
  const fs::path go = temp_.Path() / "clicked";
  MainState().SevenZipPath = WriteHeldArchiveTool(temp_.Path() / "tool", go, MainState().SevenZipPath).string();

  // The clicks land once the tool has its staging folder in the work folder.
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (quit_clicks_ > 0) return;
    bool staging = false;
    for (const auto& entry : fs::directory_iterator(work_)) {
      staging = staging || entry.path().filename().string().rfind(".unpack-", 0) == 0;
    }
    if (!staging) return;
    QuitDuringTheRun(main, kQuitWithStop);  // Escape stops the extraction
    std::ofstream(go) << "";
  });
  poll.start();
  main.ShowFolder(patterns.string());  // selects set.zip; Yes opens it
  poll.stop();

  EXPECT_EQ(yes.questions, std::vector<int>{question_code::kOpenArchive});
  EXPECT_EQ(quit_clicks_, 1);
  EXPECT_TRUE(yes.codes.empty());
  EXPECT_EQ(Setting().ReadPath, MainState().ArchiveTempFolder);
  for (const char* name : {"ROSE.UXS", "TULIP.UXS"}) {
    EXPECT_EQ(ReadWholeFile(fs::path(MainState().ArchiveTempFolder) / name), SmallChartBytes(5)) << name;
  }
  QuitAfterTheRun(main);
}

// The browser's listing, before the question: the tool here waits a moment
// before it lists, so that the clicks land while the window waits for it.
TEST_F(QuitDuringRunsTest, QuitDuringTheBrowsersListingIsRefused) {
  const fs::path patterns = temp_.Path() / "patterns";
  ASSERT_NO_FATAL_FAILURE(ZipOfCharts(patterns / "set.zip", {"ROSE.UXS"}));
  const fs::path tool = temp_.Path() / "slow-7z";
  const fs::path started = temp_.Path() / "tool-started";
  std::ofstream(tool) << "#!/bin/sh\n: > '" << started.string() << "'\nsleep 1\nexec 7z \"$@\"\n";
  fs::permissions(tool, fs::perms::owner_all);
  MainForm main;
  Start(main);
  MainState().SevenZipPath = tool.string();
  SetBusyPort(&busy_);
  RecordingMessagePort no;
  no.answer = kAnswerNo;
  SetMessagePort(&no);
  Setting().Archives = 1;

  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (quit_clicks_ > 0 || !fs::exists(started)) return;
    QuitDuringTheRun(main, kQuitWithoutStop);
  });
  poll.start();
  main.ShowFolder(patterns.string());  // selects set.zip and lists it
  poll.stop();

  EXPECT_EQ(quit_clicks_, 1);
  EXPECT_EQ(no.questions, std::vector<int>{question_code::kOpenArchive});
  EXPECT_EQ(MainState().ArchiveMemberCount, 1);
  QuitAfterTheRun(main);
}

}  // namespace
