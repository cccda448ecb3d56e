// A disk whose driver stops answering, as a network share whose server went
// away, holds nothing of the real main window (offscreen) while it shows
// another folder: the heartbeat's refresh of the drive list and the list
// opened, before the driver stopped or after, come back at once, the window
// repaints after a resize, the list shows the disk as not answering,
// choosing it says so in message 5, asks it nothing and leaves the lists on
// the folder and row they were on, and Quit saves the settings; a program
// started meanwhile shows its window. A window held all the same is let go
// when the stopped driver's limit resumes it, and the test fails.
#include <QAbstractItemView>
#include <QElapsedTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/fuse_disk.h"
#include "kit/model_builder.h"
#include "kit/run_program.h"
#include "kit/test_files.h"
#include "mainwindow/forms/main_form_thumbnails.h"
#include "platform/widgets/browser_lists.h"
#include "platform/widgets/mount_survey.h"
#include "run_hold_fixture.h"
#include "services/disk_answers.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "model/message_inputs.h"
#include "services/text_keys.h"

namespace fs = std::filesystem;

namespace {

// What a user waits for at most before the window must have answered.
constexpr qint64 kAnswerMs = 2000;
// How long the driver may stay stopped: far beyond any step of a window
// that answers, however busy the machine.
constexpr std::chrono::seconds kStoppedAtMost{40};

enum class ListWhenStopped { kClosed, kOpen };

class StoppedDiskTest : public RunHoldFormTest, public testing::WithParamInterface<ListWhenStopped> {
 protected:
  void SetUp() override {
    RunHoldFormTest::SetUp();
    SetDiskAnswerPort(&MountSurvey::Get());
  }
  void TearDown() override {
    SetDiskAnswerPort(nullptr);
    RunHoldFormTest::TearDown();
  }

  // Runs the step and returns how long the window was held by it.
  static qint64 HeldFor(const std::function<void()>& step) {
    QElapsedTimer clock;
    clock.start();
    step();
    QCoreApplication::processEvents();
    return clock.elapsed();
  }
};

TEST_P(StoppedDiskTest, TheWindowAnswersAndChoosingTheDiskSaysItDoesNotAnswer) {
  FuseDisk disk(FuseDiskKind::kFat);
  if (!disk.WhyNot().empty()) GTEST_SKIP() << disk.WhyNot();
  const QString root = QString::fromStdString(disk.Root().string());

  MainForm main;
  Start(main);
  const std::string reason = GetText(text_key::kReasonDiskNotAnswering);
  DriveListBox& drive_list = *main.cD0Drv;
  // Opened as a user opens it (the list's own opening is the combo box's).
  QComboBox& drives = drive_list;
  // The disk is listed as one that answers, and the window shows a folder
  // of another disk.
  const auto row_text = [&drives, &root] {
    const int row = drives.findData(root);
    return row >= 0 ? drives.itemText(row) : QString();
  };
  drive_list.Refresh();
  ASSERT_TRUE(TurnUntil([&] { return row_text() == root; })) << "listed: " << row_text().toStdString();
  ASSERT_EQ(Setting().ReadPath.rfind(disk.Root().string(), 0), std::string::npos);
  // On a row other than the first of a folder of charts, as a user who
  // browsed there.
  const fs::path charts = temp_.Path() / "charts";
  fs::create_directories(charts);
  const PatternModel chart = ModelBuilder().Chart(4, 3).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Build();
  for (const char* name : {"a.uxs", "b.uxs", "c.uxs"})
    std::ofstream(charts / name, std::ios::binary) << EncodeUxs(chart, uxs::kModeKeepSource);
  main.ShowFolder(charts.string());
  ASSERT_TRUE(TurnUntil([&] { return MainState().CurrentPatternPath == (charts / "a.uxs").string(); }))
      << main.cD0Fil->count() << " rows, shown: " << MainState().CurrentPatternPath;
  main.cD0Fil->setFocus();
  QTest::keyClick(main.cD0Fil, Qt::Key_Down);
  ASSERT_TRUE(TurnUntil([&] { return MainState().CurrentPatternPath == (charts / "b.uxs").string(); }));
  ASSERT_EQ(main.cD0Fil->currentRow(), 1);
  const std::string folder = Setting().ReadPath;
  const std::string shown = MainState().CurrentPatternPath;

  if (GetParam() == ListWhenStopped::kOpen) drives.showPopup();
  {
    StoppedDriver stopped(disk, kStoppedAtMost);
    ASSERT_EQ(stopped.WhyNot(), "");
    // The kernel keeps what the driver said of a file for a second: past
    // that, even a look-up of the disk's root asks the stopped driver.
    QTest::qWait(1500);
    // The heartbeat's refresh, a resize, then the list opened (again).
    EXPECT_LT(HeldFor([&] { main.ThumbnailView().RefreshDriveLists(); }), kAnswerMs);
    EXPECT_LT(HeldFor([&] { main.resize(main.size() + QSize(24, 16)); }), kAnswerMs);
    EXPECT_LT(HeldFor([&] {
                drives.hidePopup();
                drives.showPopup();
              }),
              kAnswerMs);
    EXPECT_TRUE(TurnUntil([&] { return row_text().toStdString().find(reason) != std::string::npos; }))
        << "the disk's row: " << row_text().toStdString();

    // Chosen, as a click on its row does.
    messages_->shown.clear();
    EXPECT_LT(HeldFor([&] {
                const int row = drives.findData(root);
                drives.hidePopup();
                drives.setCurrentIndex(row);
                emit drives.activated(row);
              }),
              kAnswerMs);
    ASSERT_EQ(messages_->shown, std::vector<int>{message_code::kDriveUnreadable});
    const MessageContent message = ComposeMessage(message_code::kDriveUnreadable,
                                                  GatherMessageInputs(message_code::kDriveUnreadable, false));
    EXPECT_EQ(message.Text, GetText(text_key::kDriveUnreadableWhy, reason));
    // The lists stay where the user was, the drive list on its drive.
    EXPECT_EQ(Setting().ReadPath, folder);
    EXPECT_EQ(main.cD0Fil->currentRow(), 1);
    EXPECT_EQ(MainState().CurrentPatternPath, shown);
    EXPECT_NE(drive_list.DriveRoot(), disk.Root().string());

    fs::remove(MainState().SettingsFilePath);
    EXPECT_LT(HeldFor([&] { main.close(); }), kAnswerMs);
    EXPECT_TRUE(main.Unloaded());
    EXPECT_TRUE(fs::exists(MainState().SettingsFilePath));
    EXPECT_FALSE(stopped.WentOnAtTheLimit()) << "the window waited on the stopped disk";
  }
  // Resumed, the disk answers the questions left and their children end.
  EXPECT_TRUE(TurnUntil([] { return MountSurvey::Get().QuestionsUnderWay() == 0; }));
}

// The program started while the disk's driver is stopped, on an X server of
// its own: its window shows (its whole start asks the disk nothing), and it
// ends when told to.
TEST(StoppedDiskStartTest, AProgramStartedMeanwhileShowsItsWindow) {
  if (fs::path xvfb = "/usr/bin/Xvfb"; !fs::exists(xvfb)) GTEST_SKIP() << "no X server to show a window on (Xvfb)";
  FuseDisk disk(FuseDiskKind::kFat);
  if (!disk.WhyNot().empty()) GTEST_SKIP() << disk.WhyNot();
  TempFolder temp;
  const fs::path home = temp.Path() / "home";
  for (const char* sub : {"data", "config", "cache"}) fs::create_directories(home / sub);
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all);

  StoppedDriver stopped(disk, kStoppedAtMost);
  ASSERT_EQ(stopped.WhyNot(), "");
  QTest::qWait(1500);
  // Shown means mapped on the screen under the program's own process; the
  // wait's limit lies well inside the stopped driver's.
  const std::string started = R"(start=${EPOCHREALTIME/./}; "$0" & program=$!
if timeout 20 xdotool search --sync --onlyvisible --pid "$program" >/dev/null; then
  echo "shown after $(( (${EPOCHREALTIME/./} - start) / 1000 )) ms"
fi
kill "$program"; wait "$program"; echo ended)";
  const ProgramResult run = RunProgram({"env", "HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "data").string(),
                                        "XDG_CONFIG_HOME=" + (home / "config").string(),
                                        "XDG_CACHE_HOME=" + (home / "cache").string(),
                                        "XDG_RUNTIME_DIR=" + (home / "run").string(),
                                        (SourceFolder() / "tests/kit/on_own_x_server.sh").string(), "1024x768", "bash",
                                        "-c", started, (ProgramFolder() / "tolvarenne").string()});
  EXPECT_NE(run.Output.find("shown after"), std::string::npos) << "no window within 20 s: " << run.Output << run.Errors;
  EXPECT_NE(run.Output.find("ended"), std::string::npos) << run.Output << run.Errors;
  EXPECT_FALSE(stopped.WentOnAtTheLimit()) << "the program waited on the stopped disk";
  std::cout << run.Output;
}

INSTANTIATE_TEST_SUITE_P(DriveList, StoppedDiskTest,
                         testing::Values(ListWhenStopped::kClosed, ListWhenStopped::kOpen),
                         [](const testing::TestParamInfo<ListWhenStopped>& case_info) {
                           return std::string(case_info.param == ListWhenStopped::kOpen ? "OpenWhenItStops"
                                                                                   : "ClosedWhenItStops");
                         });

}  // namespace
