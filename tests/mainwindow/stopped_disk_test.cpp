// A disk whose driver stops answering, as a network share whose server went
// away, holds nothing of the real main window (offscreen) while it shows
// another folder: the heartbeat's refresh of the drive list and the list
// opened, before the driver stopped or after, come back at once, the window
// repaints after a resize, the list shows the disk as not answering,
// choosing it says so in message 5 and asks it nothing, and Quit saves the
// settings. A window held all the same is let go when the stopped driver's
// limit resumes it, and the test fails.
#include <QAbstractItemView>
#include <QElapsedTimer>
#include <chrono>
#include <filesystem>
#include <string>

#include "kit/fuse_disk.h"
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
    EXPECT_NE(Setting().ReadPath.rfind(disk.Root().string(), 0), 0u);

    fs::remove(MainState().SettingsFilePath);
    EXPECT_LT(HeldFor([&] { main.close(); }), kAnswerMs);
    EXPECT_TRUE(main.Unloaded());
    EXPECT_TRUE(fs::exists(MainState().SettingsFilePath));
    EXPECT_FALSE(stopped.WentOnAtTheLimit()) << "the window waited on the stopped disk";
  }
  // Resumed, the disk answers the questions left and their children end.
  EXPECT_TRUE(TurnUntil([] { return MountSurvey::Get().QuestionsUnderWay() == 0; }));
}

INSTANTIATE_TEST_SUITE_P(DriveList, StoppedDiskTest,
                         testing::Values(ListWhenStopped::kClosed, ListWhenStopped::kOpen),
                         [](const testing::TestParamInfo<ListWhenStopped>& case_info) {
                           return std::string(case_info.param == ListWhenStopped::kOpen ? "OpenWhenItStops"
                                                                                   : "ClosedWhenItStops");
                         });

}  // namespace
