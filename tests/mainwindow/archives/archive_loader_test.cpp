// The loader's archive pages over real archives and the installed archive
// tool, with a recording window.
#include <gtest/gtest.h>

#include <fstream>

#include "archive_fixture.h"
#include "formats/format_families.h"
#include "formats/loader/loader_fakes.h"
#include "formats/pattern_loader.h"
#include "mainwindow/archives.h"
#include "mainwindow/info_pages.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace archive_test {
namespace {

using Calls = std::vector<std::string>;
using loader_test::AnsweringQuestions;
using loader_test::RecordingWindow;

class ArchiveLoader : public ArchiveFixture {
 protected:
  void SetUp() override {
    ArchiveFixture::SetUp();
    MainState().LanguagesFolder = (SourceFolder() / "resources/Languages").string();
    Setting().Language = "English";
    LoadLanguage();
    ExportRun() = ExportRunState{};
    SetLoaderWindowPort(&window_);
    SetArchivePort(&InstalledArchiveTool());
    SetMessagePort(&questions_);
    questions_.log = &window_.calls;
  }
  void TearDown() override {
    SetLoaderWindowPort(nullptr);
    SetArchivePort(nullptr);
    SetMessagePort(nullptr);
    ExportRun() = ExportRunState{};
    ArchiveFixture::TearDown();
  }
  std::int16_t Load(const std::string& path) {
    Select(path);
    LoadPatternFile(Pattern());
    return Pattern().LoadedFormatFamily;
  }

  // The member names a page lists in a preview tall enough for all of them.
  static std::vector<std::string> PageNames(int mode) {
    const std::vector<InfoLine> lines = InfoPageLines(mode, 10000);
    std::vector<std::string> names;
    for (std::size_t i = 2; i < lines.size(); ++i) names.push_back(lines[i].Text);
    return names;
  }

  RecordingWindow window_;
  AnsweringQuestions questions_;
};

// The pattern files of MakeUsualArchive, as the listing names them.
const std::vector<std::string> kUsualMembers = {"A/ROSE.PAT", "B/ROSE.PAT", "Tree.TXT", "Tree.dst", "inner.zip"};

TEST_F(ArchiveLoader, ArchivesNotOpenedShowPage12) {
  Setting().Archives = 0;
  EXPECT_EQ(Load(MakeUsualArchive("set.zip")), family::kArchive);
  EXPECT_EQ(window_.calls, (Calls{"BuildPatternInfo", "ShowInfoPage 12"}));
  EXPECT_TRUE(MainState().ArchiveMembers.empty());
}

TEST_F(ArchiveLoader, NothingSupportedInsideShowsPage10) {
  Setting().Archives = 1;
  EXPECT_EQ(Load(MakeArchive("docs.zip", {{"notes.doc", "x"}, {"Tree.edr", "y"}}, {"-tzip"})), family::kArchive);
  EXPECT_EQ(window_.calls, (Calls{"BuildPatternInfo", "ShowInfoPage 10"}));
  EXPECT_TRUE(questions_.questions.empty());
}

// What page 10 says under its first two lines.
std::vector<std::string> Page10ReasonLines() {
  const std::vector<InfoLine> lines = InfoPageLines(10, 10000);
  std::vector<std::string> texts;
  for (std::size_t i = 2; i < lines.size(); ++i) texts.push_back(lines[i].Text);
  return texts;
}

// An archive the tool cannot open says why, at either setting that lists
// archives; one the tool opens that holds nothing supported says so.
TEST_F(ArchiveLoader, ADamagedOrLockedArchiveSaysSoOnPage10) {
  const std::vector<std::string> unreadable = {GetText(text_key::kPageArchiveUnreadable)};
  const std::vector<std::string> empty = {GetText(text_key::kPageArchiveEmpty),
                                          GetText(text_key::kPageArchiveEmptyHint)};
  const std::string whole = MakeUsualArchive("whole.7z");
  const std::string cut = root_.File("cut.7z");
  const std::string bytes = ReadWholeFile(whole);
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  const std::string locked = MakeArchive("locked.7z", {{"ROSE.PAT", "rose"}}, {"-psecret", "-mhe=on"});
  const std::string docs = MakeArchive("docs.7z", {{"notes.doc", "x"}});
  struct ReasonCase {
    std::string path;
    std::string password;
    std::vector<std::string> reason;
  };
  for (const std::int16_t archives : {1, 2}) {
    for (const ReasonCase& c : {ReasonCase{cut, "", unreadable}, ReasonCase{locked, "", unreadable},
                                ReasonCase{locked, "wrong", unreadable}, ReasonCase{docs, "", empty}}) {
      SCOPED_TRACE(c.path + " " + c.password + " " + std::to_string(archives));
      Setting().Archives = archives;
      Setting().Password = c.password;
      window_.calls.clear();
      EXPECT_EQ(Load(c.path), family::kArchive);
      EXPECT_EQ(window_.calls, (Calls{"BuildPatternInfo", "ShowInfoPage 10"}));
      EXPECT_EQ(Page10ReasonLines(), c.reason);
      EXPECT_TRUE(questions_.questions.empty());
    }
  }
  // The right password opens the locked archive and lists its member.
  Setting().Archives = 2;
  Setting().Password = "secret";
  window_.calls.clear();
  EXPECT_EQ(Load(locked), family::kArchive);
  EXPECT_EQ(window_.calls, (Calls{"SetPreviousFolderCaption", "BuildPatternInfo", "ShowInfoPage 11"}));
  EXPECT_FALSE(MainState().ArchiveUnreadable);
}

TEST_F(ArchiveLoader, AskedAndDeclinedShowsPage9) {
  Setting().Archives = 1;
  questions_.answer = kAnswerNo;
  EXPECT_EQ(Load(MakeUsualArchive("set.7z")), family::kArchive);
  EXPECT_EQ(questions_.questions, std::vector<int>{question_code::kOpenArchive});
  EXPECT_EQ(window_.calls,
            (Calls{"ShowSelectionBeforeQuestion", "AskQuestion 1", "BuildPatternInfo", "ShowInfoPage 9"}));
  EXPECT_EQ(MainState().ArchiveMemberCount, 5);
  EXPECT_TRUE(Extracted().empty());
}

TEST_F(ArchiveLoader, ListedArchivesShowPage11AndTheButtonCaption) {
  Setting().Archives = 2;
  EXPECT_EQ(Load(MakeUsualArchive("set.zip")), family::kArchive);
  EXPECT_EQ(window_.calls, (Calls{"SetPreviousFolderCaption", "BuildPatternInfo", "ShowInfoPage 11"}));
  EXPECT_TRUE(questions_.questions.empty());
  EXPECT_EQ(window_.previous_caption, "&Open archive");
  EXPECT_EQ(PageNames(11), kUsualMembers);
}

TEST_F(ArchiveLoader, AnArchiveInsideABrowsedExtractionShowsPage16) {
  Setting().Archives = 1;
  MainState().PreviousFolder = root_.Path().string();
  EXPECT_EQ(Load(MakeUsualArchive("set.zip")), family::kArchive);
  EXPECT_EQ(window_.calls, (Calls{"BuildPatternInfo", "ShowInfoPage 16"}));
  EXPECT_TRUE(questions_.questions.empty());
  EXPECT_EQ(PageNames(16), kUsualMembers);
}

TEST_F(ArchiveLoader, AMissingToolLeavesTheArchiveUnrecognised) {
  Setting().Archives = 1;
  const std::string archive = MakeUsualArchive("set.zip");
  MainState().SevenZipPath = root_.File("no-tool");
  EXPECT_EQ(Load(archive), 0);
  EXPECT_EQ(window_.calls, Calls{"ShowLoadedPattern"});  // the display's page 5
}

TEST_F(ArchiveLoader, AnExportRunStartsNoTool) {
  Setting().Archives = 1;
  MainState().SevenZipPath = MakeRecordingTool("");
  const std::string archive = root_.File("set.zip");
  std::ofstream(archive, std::ios::binary) << "PK\x03\x04";
  ExportRun().ExportRunning = true;
  EXPECT_EQ(Load(archive), 0);
  EXPECT_TRUE(MainState().ArchiveSkippedInExport);
  EXPECT_FALSE(ToolRan());
}

TEST_F(ArchiveLoader, ScanOnlyProbesShowADashAndStartNoTool) {
  Setting().Archives = 1;
  MainState().SevenZipPath = MakeRecordingTool("");
  const std::string archive = root_.File("set.zip");
  std::ofstream(archive, std::ios::binary) << "PK\x03\x04";
  PatternModel scratch;
  scratch.ScanOnlyRead = true;
  MainState().CurrentPatternPath = archive;
  LoadPatternFile(scratch);
  EXPECT_EQ(scratch.LoadedFormatFamily, family::kArchive);
  EXPECT_EQ(scratch.FileVersionText, "-");
  EXPECT_FALSE(ToolRan());
  EXPECT_TRUE(window_.calls.empty());
}

}  // namespace
}  // namespace archive_test
