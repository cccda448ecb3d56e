// A layout shows again what the preview showed before it, on the Qt window
// offscreen with the real 7z: each information page (a damaged file, an
// archive not opened, asked about or met on leaving another, an archive
// with no supported file, no file) and a pattern, then a size change laid
// out by the heartbeat.
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "archive_window_start.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/event_turns.h"
#include "kit/model_builder.h"
#include "kit/run_program.h"
#include "mainwindow/archives.h"
#include "mainwindow/file_browser.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_browser.h"
#include "mainwindow/main_layout_run.h"
#include "mainwindow/startup_fixture.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace {

class AnsweringPort final : public MessagePort {
 public:
  int answer = kAnswerNo;
  int ShowMessage(int, ControlHandle) override { return kAnswerYes; }
  int AskQuestion(int, ControlHandle) override { return answer; }
};

class PageAfterLayoutTest : public ArchiveWindowTest {
 protected:
  void SetUp() override {
    ArchiveWindowTest::SetUp();
    empty_ = temp_.Path() / "empty";
    const fs::path source = temp_.Path() / "source";
    for (const fs::path& folder : {empty_, source}) fs::create_directories(folder);
    WriteChart(source / "Tulip.uxs");
    WriteChart(patterns_ / "Rose.uxs");
    // Cut short after its first bytes.
    WriteChart(patterns_ / "Broken.uxs");
    fs::resize_file(patterns_ / "Broken.uxs", 40);
    std::ofstream(source / "notes.doc") << "no pattern here\n";
    Zip(patterns_ / "set.zip", {source / "Tulip.uxs"});
    Zip(patterns_ / "texts.zip", {source / "notes.doc"});
  }

  // The user's click on the row of that name.
  static void ClickRow(MainForm& main, const char* name) {
    const QList<QListWidgetItem*> found = main.cD0Fil->findItems(QString::fromUtf8(name), Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1) << name;
    QTest::mouseClick(main.cD0Fil->viewport(), Qt::LeftButton, {},
                      main.cD0Fil->visualItemRect(found.front()).center());
    TurnEventLoop();
  }

  // The window made larger, laid out as the heartbeat lays it out once the
  // size has settled.
  static void Resize(MainForm& main) {
    main.cD0Tim->stop();
    main.resize(main.width() + 60, main.height() + 40);
    TurnEventLoop();
    for (int tick = 0; tick <= kLayoutDelayTicks; ++tick) HeartbeatSteps(main, main);
    TurnEventLoop();
  }

 public:
  fs::path empty_;
  AnsweringPort answers_;
};

struct ShownCase {
  const char* name;
  std::function<void(PageAfterLayoutTest&, MainForm&)> show;
  int page;  // -1: the pattern
};

class APageOrPicture : public PageAfterLayoutTest, public ::testing::WithParamInterface<ShownCase> {
 public:
  static void ShowBroken(PageAfterLayoutTest&, MainForm& main) { ClickRow(main, "Broken.uxs"); }
  static void DeclineArchive(PageAfterLayoutTest&, MainForm& main) { ClickRow(main, "set.zip"); }
  // Leaving an extracted archive selects it again without a load.
  static void LeaveArchive(PageAfterLayoutTest& test, MainForm& main) {
    test.answers_.answer = kAnswerYes;
    ClickRow(main, "set.zip");
    ASSERT_FALSE(MainState().PreviousFolder.empty()) << "the archive was not opened";
    main.RunCommand(11);
    TurnEventLoop();
    ASSERT_TRUE(MainState().CurrentPatternPath.empty()) << MainState().CurrentPatternPath;
  }
  static void ShowTexts(PageAfterLayoutTest&, MainForm& main) { ClickRow(main, "texts.zip"); }
  static void ShowEmptyFolder(PageAfterLayoutTest& test, MainForm& main) {
    ASSERT_TRUE(main.Browser().SetFolderListPath(test.empty_.string()));
    FolderChange(main.Browser());
    TurnEventLoop();
  }
  static void KeepRose(PageAfterLayoutTest&, MainForm&) {}
};

TEST_P(APageOrPicture, StaysThroughALayout) {
  const ShownCase& c = GetParam();
  MainForm main;
  main.FormLoad(Inputs());
  ShowRoseBesideArchives(main, answers_, patterns_);
  c.show(*this, main);
  ASSERT_EQ(MainState().InfoPageMode, c.page) << "before the layout";
  const std::string path = MainState().CurrentPatternPath;
  const QString row = main.cD0Fil->currentItem() != nullptr ? main.cD0Fil->currentItem()->text() : QString();

  Resize(main);
  EXPECT_EQ(MainState().InfoPageMode, c.page);
  EXPECT_EQ(MainState().PatternDisplayed, c.page == -1);
  EXPECT_EQ(MainState().CurrentPatternPath, path);
  EXPECT_EQ(main.cD0Fil->currentItem() != nullptr ? main.cD0Fil->currentItem()->text() : QString(), row);
  main.close();
}

INSTANTIATE_TEST_SUITE_P(
    Shown, APageOrPicture,
    ::testing::Values(ShownCase{"ADamagedFile", APageOrPicture::ShowBroken, 5},
                      ShownCase{"AnArchiveDeclined", APageOrPicture::DeclineArchive, 9},
                      ShownCase{"AnArchiveLeft", APageOrPicture::LeaveArchive, 9},
                      ShownCase{"AnArchiveOfNoPattern", APageOrPicture::ShowTexts, 10},
                      ShownCase{"NoFile", APageOrPicture::ShowEmptyFolder, 0},
                      ShownCase{"APattern", APageOrPicture::KeepRose, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
