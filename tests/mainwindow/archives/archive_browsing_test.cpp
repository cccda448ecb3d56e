// Opening an extracted archive as a folder on the Qt window, offscreen:
// the archive is listed when selected, the question answered Yes extracts
// it, the browser shows the extraction folder with the one it came from as
// the previous folder, and the first member is loaded.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "formats/loader_ports.h"
#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/event_turns.h"
#include "kit/list_rows.h"
#include "kit/model_builder.h"
#include "kit/run_program.h"
#include "mainwindow/archives.h"
#include "mainwindow/file_browser.h"
#include "mainwindow/forms/main_form.h"
#include "mainwindow/forms/main_form_browser.h"
#include "mainwindow/search_archives.h"
#include "model/main_state.h"
#include "platform/render/qt_text.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "archive_window_start.h"
#include "mainwindow/startup_fixture.h"

namespace fs = std::filesystem;

namespace {

class AnsweringYes final : public MessagePort {
 public:
  std::vector<int> questions;
  std::vector<int> messages;
  int ShowMessage(int code, ControlHandle) override {
    messages.push_back(code);
    return kAnswerYes;
  }
  int AskQuestion(int code, ControlHandle) override {
    questions.push_back(code);
    return kAnswerYes;
  }
};

class ArchiveBrowsingTest : public ArchiveWindowTest {
 protected:
  void SetUp() override {
    ArchiveWindowTest::SetUp();
    const fs::path source = temp_.Path() / "source";
    fs::create_directories(source / "A");
    fs::create_directories(source / "B");
    WriteChart(source / "A" / "Rose.uxs", uxs::kModeKeepSource);
    WriteChart(source / "B" / "Rose.uxs", uxs::kModeKeepSource);
    std::ofstream(source / "B" / "Rose.edr", std::ios::binary) << "colours";
    archive_ = patterns_ / "set.zip";
    Zip(archive_, {source / "A", source / "B"});
  }

  fs::path archive_;
  AnsweringYes yes_;
};

TEST_F(ArchiveBrowsingTest, YesShowsTheExtractedMembersAndLoadsTheFirst) {
  MainForm main;
  main.FormLoad(Inputs());
  ASSERT_TRUE(MainState().MainWindowReady);
  ASSERT_EQ(&Archives(), &InstalledArchiveTool());
  SetMessagePort(&yes_);
  Setting().Archives = 1;
  Setting().Versions = true;
  main.show();
  main.activateWindow();
  QApplication::processEvents();
  ASSERT_TRUE(main.Browser().SetFolderListPath(patterns_.string()));
  FolderChange(main.Browser());  // selects set.zip, the only file, and loads it

  EXPECT_EQ(yes_.questions, std::vector<int>{1});
  EXPECT_EQ(MainState().PreviousFolder, patterns_.string());
  EXPECT_EQ(Setting().ReadPath, MainState().ArchiveTempFolder);
  EXPECT_EQ(MainState().BrowsedArchivePath, archive_.string());
  EXPECT_TRUE(MainState().ArchiveExtracted);
  EXPECT_FALSE(MainState().EventsMuted);
  // The companion is extracted but not listed; the second Rose is renamed.
  EXPECT_EQ(RowTexts(*main.cD0Fil), (std::vector<std::string>{"Rose (2).uxs", "Rose.uxs"}));
  EXPECT_TRUE(fs::is_regular_file(fs::path(MainState().ArchiveTempFolder) / "Rose (2).edr"));
  EXPECT_EQ(main.cD0Ver->count(), 2);
  EXPECT_EQ(main.cD0Fil->currentRow(), 0);
  EXPECT_EQ(MainState().CurrentPatternPath, (fs::path(MainState().ArchiveTempFolder) / "Rose (2).uxs").string());
  EXPECT_EQ(Pattern().PatternWidth, 4);
  // The heartbeat shows "Previous folder" once PreviousFolder is set; a
  // hidden button cannot hold the focus yet.
  if (main.cBtn[11]->isVisible()) {
    EXPECT_TRUE(main.cBtn[11]->hasFocus());
  }
}

// An archive refused past the extraction limit, or by the free space: the
// user is told, and the browser stays in the archive's folder with its own
// rows and versions (no empty extraction folder, no rows left from it).
TEST_F(ArchiveBrowsingTest, ARefusedArchiveLeavesTheBrowserWhereItWas) {
  MainForm main;
  main.FormLoad(Inputs());
  SetMessagePort(&yes_);
  Setting().Archives = 1;
  Setting().Versions = true;
  std::ofstream(patterns_ / "Rose.uxs", std::ios::binary)
      << EncodeUxs(ModelBuilder().Chart(2, 2).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Build(), uxs::kModeKeepSource);
  struct RefusalCase {
    std::int64_t cap;
    std::int64_t free;
    int message;
  };
  for (const RefusalCase c : {RefusalCase{1, std::int64_t{1} << 40, message_code::kArchiveTooLarge},
                              RefusalCase{kArchiveExtractionLimit, 1, message_code::kArchiveNoRoom}}) {
    SCOPED_TRACE(c.message);
    yes_.messages.clear();
    ArchiveTool().ExtractionByteLimit = c.cap;
    ArchiveTool().FreeSpace = [&c](const std::string&) { return c.free; };
    ASSERT_TRUE(main.Browser().SetFolderListPath(patterns_.string()));
    FolderChange(main.Browser());  // selects Rose.uxs
    ASSERT_EQ(RowTexts(*main.cD0Fil), (std::vector<std::string>{"Rose.uxs", "set.zip"}));
    const std::vector<std::string> versions = RowTexts(*main.cD0Ver);
    ASSERT_EQ(versions.size(), 2u);
    main.cD0Fil->setCurrentRow(1);  // the user clicks the archive, answers Yes

    EXPECT_EQ(yes_.messages, std::vector<int>{c.message});
    EXPECT_EQ(Setting().ReadPath, patterns_.string());
    EXPECT_EQ(main.Browser().FolderListPath(), patterns_.string());
    EXPECT_TRUE(MainState().PreviousFolder.empty());
    EXPECT_EQ(RowTexts(*main.cD0Fil), (std::vector<std::string>{"Rose.uxs", "set.zip"}));
    EXPECT_EQ(RowTexts(*main.cD0Ver), versions);
    EXPECT_EQ(main.cD0Fil->currentRow(), 1);
    EXPECT_EQ(MainState().CurrentPatternPath, archive_.string());
    EXPECT_EQ(MainState().InfoPageMode, 9);  // "The archive was not opened."
    EXPECT_TRUE(fs::is_empty(MainState().ArchiveTempFolder));
  }
}

// An extraction that cannot begin tells the user why and leaves the browser
// in the archive's folder as a refused one does: the work folder gone (a
// cleaner emptied the temporary folder), or a search that listed another
// archive since this one was selected.
TEST_F(ArchiveBrowsingTest, AnExtractionThatCannotBeginLeavesTheBrowserWhereItWas) {
  MainForm main;
  main.FormLoad(Inputs());
  SetMessagePort(&yes_);
  Setting().Versions = true;
  std::ofstream(patterns_ / "Rose.uxs", std::ios::binary)
      << EncodeUxs(ModelBuilder().Chart(2, 2).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Build(), uxs::kModeKeepSource);
  const auto show_patterns = [&] {
    ASSERT_TRUE(main.Browser().SetFolderListPath(patterns_.string()));
    FolderChange(main.Browser());  // selects Rose.uxs
    ASSERT_EQ(RowTexts(*main.cD0Fil), (std::vector<std::string>{"Rose.uxs", "set.zip"}));
  };
  const auto expect_where_it_was = [&](const std::vector<std::string>& versions) {
    EXPECT_EQ(Setting().ReadPath, patterns_.string());
    EXPECT_EQ(main.Browser().FolderListPath(), patterns_.string());
    EXPECT_TRUE(MainState().PreviousFolder.empty());
    EXPECT_EQ(RowTexts(*main.cD0Fil), (std::vector<std::string>{"Rose.uxs", "set.zip"}));
    EXPECT_EQ(RowTexts(*main.cD0Ver), versions);
    EXPECT_EQ(main.cD0Fil->currentRow(), 1);
    EXPECT_EQ(MainState().CurrentPatternPath, archive_.string());
  };

  // The question answered Yes, with the work folder gone.
  Setting().Archives = 1;
  show_patterns();
  std::vector<std::string> versions = RowTexts(*main.cD0Ver);
  const fs::path work = MainState().InstanceTempFolder;
  fs::remove_all(work);
  main.cD0Fil->setCurrentRow(1);
  EXPECT_EQ(yes_.messages, std::vector<int>{message_code::kArchiveNotStarted});
  expect_where_it_was(versions);
  EXPECT_EQ(MainState().InfoPageMode, 9);  // "The archive was not opened."
  EXPECT_FALSE(fs::exists(work));

  // "Open archive" after a search listed another archive.
  fs::create_directories(MainState().ArchiveTempFolder);
  yes_.messages.clear();
  Setting().Archives = 2;
  show_patterns();
  versions = RowTexts(*main.cD0Ver);
  main.cD0Fil->setCurrentRow(1);
  ASSERT_EQ(MainState().ArchiveMemberCount, 2);
  const fs::path other = temp_.Path() / "other.zip";
  fs::copy_file(archive_, other);
  ArchiveToolSearchArchives().ListSearchCandidates(other.string(), kArchiveZip, (temp_.Path() / "found").string());
  TurnEventLoop();
  ASSERT_TRUE(main.cBtn[11]->isVisible());
  QTest::mouseClick(main.cBtn[11], Qt::LeftButton);
  EXPECT_EQ(yes_.messages, std::vector<int>{message_code::kArchiveNotListed});
  expect_where_it_was(versions);
  EXPECT_TRUE(fs::is_empty(MainState().ArchiveTempFolder));
}

// The versions column of a folder shown quietly holds that folder's rows
// only, none when it lists no file.
TEST_F(ArchiveBrowsingTest, AFolderShownQuietlyKeepsNoVersionRowsOfTheOneBefore) {
  MainForm main;
  main.FormLoad(Inputs());
  Setting().Versions = true;
  ASSERT_TRUE(main.Browser().SetFolderListPath(patterns_.string()));
  FolderChange(main.Browser());
  ASSERT_EQ(main.cD0Ver->count(), 1);
  const fs::path empty = temp_.Path() / "empty";
  fs::create_directories(empty);
  ASSERT_TRUE(ShowFolderQuietly(main.Browser(), empty.string()));
  EXPECT_EQ(main.cD0Fil->count(), 0);
  EXPECT_EQ(main.cD0Ver->count(), 0);
}

TEST_F(ArchiveBrowsingTest, NoKeepsTheFolderAndExtractsNothing) {
  MainForm main;
  main.FormLoad(Inputs());
  Setting().Archives = 1;  // the fixture's messages answer No
  ASSERT_TRUE(main.Browser().SetFolderListPath(patterns_.string()));
  FolderChange(main.Browser());
  EXPECT_EQ(Setting().ReadPath, patterns_.string());
  EXPECT_TRUE(MainState().PreviousFolder.empty());
  EXPECT_EQ(MainState().ArchiveMemberCount, 2);
  EXPECT_TRUE(fs::is_empty(MainState().ArchiveTempFolder));
}

}  // namespace
