// Runs that hold the window, under a window manager (openbox, on the test's
// own X server) with the X server's pointer and keys (xdotool): ten export
// runs, each stopped by one click that reaches the X server while an item's
// preview is drawn (and waits until the drawing has ended), end after at
// most one more item; a folder double-clicked and a
// format chosen on the export panel during a run change nothing of it;
// another archive clicked while the browser extracts one leaves the
// extraction whole. Each step leaves a picture in the build folder
// (window-walk-runs/stop/, choices/ and archive/).

#include <QApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "commands/forms/export_panel_form.h"
#include "platform/widgets/browser_lists.h"
#include "drawing/chart_drawing.h"
#include "kit/held_archive_tool.h"
#include "kit/run_program.h"
#include "mainwindow/forms/main_form.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "platform/widgets/application.h"
#include "platform/widgets/program_locations.h"
#include "platform/widgets/qt_busy_port.h"
#include "services/settings.h"
#include "../mainwindow/startup_fixture.h"
#include "window_manager.h"
#include "window_walk.h"

namespace {

namespace fs = std::filesystem;

// Where a button press lands: how many items the export had done.
class PressWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      ++presses;
      items_at_press = ExportRun().ExportedCount + ExportRun().ExportSkippedCount;
    }
    return false;
  }
  int presses = 0;
  int items_at_press = 0;
};

// The program's busy port, which clicks once armed, from inside the next
// drawing of the preview (as it switches the preview's redrawing off): the
// X server has the click before the drawing goes on, as when the user
// clicks while it is drawn. The drawing turns no event loop, nor does the
// wait for xdotool here.
class ClickWhileDrawn : public QtBusyPort {
 public:
  void SetRedraw(ControlHandle control, bool on) override {
    if (!on && armed && ChartDrawing().PreviewDrawing) {
      armed = false;
      QProcess xdotool;
      xdotool.start(QStringLiteral("xdotool"),
                    {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                     QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
      clicked = xdotool.waitForFinished(10000) && xdotool.exitCode() == 0;
      drawing_after_click = ChartDrawing().PreviewDrawing;
    }
    QtBusyPort::SetRedraw(control, on);
  }
  QPoint at;
  bool armed = false;
  bool clicked = false;
  bool drawing_after_click = false;
};

class WindowWalkRunsTest : public WalkOnTheSuiteManager {
 protected:
  void SetUp() override {
    WalkOnTheSuiteManager::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    tree_ = WindowWalk::UsePrivateFolders(temp_.Path());
    fs::copy_file(ProgramFolder() / "Samples" / "Sampler.uxs", tree_ / "Sampler.uxs");
    for (int i = 10; i < 40; ++i)
      fs::copy_file(ProgramFolder() / "Samples" / "Flower.uxs", tree_ / ("Design " + std::to_string(i) + ".uxs"));
    out_ = temp_.Path() / "out";
    fs::create_directories(out_);
  }
  void TearDown() override { ResetProgramState(); }

  TempFolder temp_;
  fs::path tree_;
  fs::path out_;
};

TEST_F(WindowWalkRunsTest, EachStopClickedWhileAPreviewIsDrawnEndsTheExport) {
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-runs")) + QStringLiteral("/stop"));
  const ApplicationPorts ports;
  ClickWhileDrawn clicker;  // outlives the window, which it serves
  MainForm main;
  ASSERT_TRUE(StartWalkWindow(main, tree_ / "Design 10.uxs", false));
  walk.Step("start");

  Setting().ExportTo = out_.string();
  Setting().AllFiles = true;
  Setting().KeepName = true;
  Setting().FastLoad = false;  // each item's preview is drawn
  Setting().OverWrit = 2;      // overwrite
  Setting().ExportAs = 2049;   // DST
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return main.Panels[1]->isVisible(); }));
  WindowWalk::Settle(300);  // and let it draw
  walk.Step("export_panel");
  QPushButton& start = *main.ExportForm->StartButton;
  PressWatch watch;
  start.installEventFilter(&watch);
  clicker.at = start.mapToGlobal(start.rect().center());
  SetBusyPort(&clicker);

  int during_drawing = 0;
  for (int run = 1; run <= 10; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const int presses = watch.presses;
    // The report at the run's end is closed with Return.
    walk.WhenShown("the export report", [&](QWidget&) {
      walk.Step("run_" + std::to_string(run) + "_report");
      EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("Return")));
    });
    clicker.clicked = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      const ExportRunState& state = ExportRun();
      if (state.ExportRunning && state.ExportedCount >= 1 + run % 4 && !clicker.clicked) clicker.armed = true;
    });
    poll.start();
    ASSERT_TRUE(walk.Click(start, "Start export"));
    poll.stop();
    ASSERT_TRUE(WindowWalk::WaitUntil([] { return !ExportRun().ExportRunning; }, 60));
    clicker.armed = false;
    ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown(); }, 30));
    EXPECT_TRUE(clicker.clicked) << "no preview was drawn while the export ran";
    ASSERT_EQ(watch.presses, presses + 2) << "the Stop click did not arrive";
    if (clicker.drawing_after_click) ++during_drawing;
    const int done = ExportRun().ExportedCount + ExportRun().ExportSkippedCount;
    EXPECT_LE(done, watch.items_at_press + 1) << "the export went on after Stop";
    EXPECT_LT(done, 31);
    WindowWalk::Settle(300);
    walk.Step("run_" + std::to_string(run) + "_stopped_after_" + std::to_string(done));
  }
  SetBusyPort(nullptr);
  // The clicks reached the X server while a preview was drawn; each waited
  // for the drawing's end and stopped the run.
  EXPECT_GT(during_drawing, 0);
  RecordProperty("stops_landing_while_drawn", during_drawing);
  std::printf("%d of the 10 Stop clicks landed while a preview was drawn\n", during_drawing);
}

TEST_F(WindowWalkRunsTest, AFolderAndAFormatChosenDuringAnExportChangeNothing) {
  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-runs")) + QStringLiteral("/choices"));
  const ApplicationPorts ports;
  MainForm main;
  ASSERT_TRUE(StartWalkWindow(main, tree_ / "Design 10.uxs", false));
  const fs::path clicked = out_ / "clicked";
  fs::create_directories(clicked);
  Setting().ExportTo = out_.string();
  Setting().AllFiles = true;
  Setting().KeepName = true;
  Setting().FastLoad = false;  // each item's preview is drawn: the run lasts
  Setting().OverWrit = 2;
  Setting().ExportAs = 2049;  // DST
  ASSERT_TRUE(walk.Click(*main.cBtn[2], "Export"));
  WindowWalk::Settle(800);
  walk.Step("export_panel");
  ExportPanelForm& panel = *main.ExportForm;
  QListWidgetItem* folder = nullptr;
  for (int row = 0; row < panel.cD1Dir->count(); ++row)
    if (FolderListBox::RowFolder(*panel.cD1Dir->item(row)) == clicked.string()) folder = panel.cD1Dir->item(row);
  ASSERT_NE(folder, nullptr);
  const QPoint folder_at = panel.cD1Dir->viewport()->mapToGlobal(panel.cD1Dir->visualItemRect(folder).center());
  QComboBox& formats = *panel.List(ExportList::kFormat);
  const QPoint formats_at = formats.mapToGlobal(formats.rect().center());

  // A few items in: the folder double-clicked, the format box clicked and
  // Down pressed, with the X server's pointer and keys.
  bool acted = false;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (acted || !ExportRun().ExportRunning || ExportRun().ExportedCount < 3) return;
    acted = true;
    EXPECT_TRUE(WindowWalk::PointerClickAt(folder_at, 2));
    EXPECT_TRUE(WindowWalk::PointerClickAt(formats_at));
    EXPECT_TRUE(WindowWalk::PressKey(QStringLiteral("Down")));
    QTest::qWait(100);
    walk.Step("mid_run_choices_refused");
    EXPECT_FALSE(panel.cD1Dir->isEnabled());
    EXPECT_FALSE(formats.isEnabled());
  });
  // The report comes at the run's end, which may take as long as the run.
  walk.WhenShown("the export report", [&](QWidget&) {
    walk.Step("report");
    EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("Return")));
  }, 120);
  poll.start();
  ASSERT_TRUE(walk.Click(*panel.StartButton, "Start export"));
  ASSERT_TRUE(WindowWalk::WaitUntil([] { return !ExportRun().ExportRunning; }, 120));
  poll.stop();
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown(); }, 30));
  WindowWalk::Settle(300);
  walk.Step("after");
  ASSERT_TRUE(acted) << "the export ended before the panel was touched";

  // Every design as DST in the folder the run began with, none elsewhere.
  EXPECT_TRUE(fs::is_empty(clicked));
  int designs = 0;
  for (const auto& entry : fs::directory_iterator(out_)) {
    if (!entry.is_regular_file()) continue;
    const std::string extension = entry.path().extension().string();
    EXPECT_TRUE(extension == ".dst" || extension == ".edr" || extension == ".rgb" || extension == ".txt")
        << entry.path();
    if (extension == ".dst") ++designs;
  }
  EXPECT_EQ(designs, ExportRun().ExportedCount);
  EXPECT_GE(designs, 30);
  EXPECT_EQ(Setting().ExportTo, out_.string());
  EXPECT_EQ(Setting().ExportAs, 2049);
}

TEST_F(WindowWalkRunsTest, AnotherArchiveClickedDuringAnExtractionLeavesItWhole) {
  // Two archives the real tool makes: one of many charts, so that its
  // extraction lasts, and another.
  // A folder of its own, so that the archives stand in the list's view.
  const fs::path folder = temp_.Path() / "archives";
  fs::create_directories(folder);
  fs::copy_file(ProgramFolder() / "Samples" / "Sampler.uxs", folder / "Sampler.uxs");
  const fs::path source = temp_.Path() / "source";
  fs::create_directories(source);
  std::vector<std::string> command = {"7z", "a", "-bd", "-tzip", "--", (folder / "A set.zip").string()};
  for (int i = 1; i <= 40; ++i) {
    const fs::path chart = source / ("Chart " + std::to_string(i) + ".uxs");
    fs::copy_file(ProgramFolder() / "Samples" / "Sampler.uxs", chart);
    command.push_back(chart.string());
  }
  ProgramResult made = RunProgram(command);
  ASSERT_EQ(made.Status, 0) << made.Output << made.Errors;
  made = RunProgram({"7z", "a", "-bd", "-tzip", "--", (folder / "B other.zip").string(),
                     (ProgramFolder() / "Samples" / "Flower.uxs").string()});
  ASSERT_EQ(made.Status, 0) << made.Output << made.Errors;

  WindowWalk walk(WindowWalk::PicturesFolder(QStringLiteral("window-walk-runs")) + QStringLiteral("/archive"));
  const ApplicationPorts ports;
  MainForm main;
  main.FormLoad(WalkStartupInputs(folder / "Sampler.uxs"));
  ASSERT_TRUE(WindowWalk::WaitForTheWindow(main, false));
  Setting().Archives = 1;
  // The real tool, held back until the click has landed: on a busy core the
  // archive could be extracted whole before the walk first looks.
  const fs::path go = temp_.Path() / "clicked";
  MainState().SevenZipPath =
      WriteHeldArchiveTool(temp_.Path() / "tool", go, MainState().SevenZipPath).string();
  WindowWalk::Settle(1000);
  walk.Step("archives");

  const QList<QListWidgetItem*> rows = main.cD0Fil->findItems(QStringLiteral("A set.zip"), Qt::MatchFixedString);
  const QList<QListWidgetItem*> others = main.cD0Fil->findItems(QStringLiteral("B other.zip"), Qt::MatchFixedString);
  ASSERT_FALSE(rows.isEmpty());
  ASSERT_FALSE(others.isEmpty());
  const QPoint other = main.cD0Fil->viewport()->mapToGlobal(main.cD0Fil->visualItemRect(others.front()).center());

  // Yes to the question; once the tool extracts, the other archive is
  // clicked with the X server's pointer, and Down pressed.
  bool clicked = false;
  walk.WhenShown("the archive question", [&](QWidget&) {
    walk.Step("archive_question");
    EXPECT_TRUE(WindowWalk::PressKeySoon(QStringLiteral("alt+y")));
  });
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (clicked || !MainState().BrowserArchiveToolRuns || QApplication::activeModalWidget() != nullptr) return;
    if (MainState().CurrentPatternPath != (folder / "A set.zip").string()) return;
    bool staging = false;
    for (const auto& entry : fs::directory_iterator(MainState().InstanceTempFolder)) {
      staging = staging || entry.path().filename().string().rfind(".unpack-", 0) == 0;
    }
    if (!staging) return;
    clicked = true;
    walk.Step("extracting");
    EXPECT_FALSE(main.cD0Fil->isEnabled()) << "the file list looks open during the extraction";
    EXPECT_FALSE(main.cBtn[0]->isEnabled()) << "Quit looks enabled during the extraction";
    EXPECT_FALSE(main.cBtn[2]->isEnabled()) << "Export looks enabled during the extraction";
    EXPECT_TRUE(WindowWalk::PointerClickAt(other));
    EXPECT_TRUE(WindowWalk::PressKey(QStringLiteral("Down")));
    QTest::qWait(100);
    walk.Step("extracting_other_clicked");
    // Escape stops the extraction: the word says it can be stopped.
    EXPECT_EQ(FromQString(main.eD0Lgd[3]->text()), "A task is running: wait until it ends, or stop it.");
    std::ofstream(go) << "";
  });
  poll.start();
  ASSERT_TRUE(walk.ClickAt(*main.cD0Fil->viewport(), main.cD0Fil->visualItemRect(rows.front()).center(),
                           "the archive"));
  ASSERT_TRUE(WindowWalk::WaitUntil([&] { return walk.AllShown(); }, 30));
  ASSERT_TRUE(WindowWalk::WaitUntil([] { return MainState().PreviousFolder.size() > 0; }, 60));
  poll.stop();
  ASSERT_TRUE(WindowWalk::WaitUntil([] { return MainState().PatternDisplayed; }, 30));
  WindowWalk::Settle(800);
  walk.Step("archive_entered");

  EXPECT_TRUE(clicked) << "the extraction ended before the click";
  EXPECT_EQ(Setting().ReadPath, MainState().ArchiveTempFolder);
  EXPECT_EQ(main.cD0Fil->count(), 40);
  for (int i = 1; i <= 40; ++i) {
    const fs::path chart = fs::path(MainState().ArchiveTempFolder) / ("Chart " + std::to_string(i) + ".uxs");
    EXPECT_EQ(fs::file_size(chart), fs::file_size(ProgramFolder() / "Samples" / "Sampler.uxs")) << chart;
  }
  EXPECT_EQ(MainState().CurrentPatternPath, MainState().ArchiveTempFolder + "/Chart 1.uxs");
  EXPECT_TRUE(main.cD0Fil->isEnabled());
  EXPECT_TRUE(main.cBtn[0]->isEnabled());
}

}  // namespace
