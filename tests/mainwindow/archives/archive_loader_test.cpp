// The loader's archive pages over real archives and the installed archive
// tool, with a recording window.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "archive_fixture.h"
#include "formats/format_families.h"
#include "formats/loader/loader_fakes.h"
#include "formats/pattern_loader.h"
#include "kit/unprivileged_run.h"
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
// archives: damaged, or its names locked by a password not set or by
// another; one the tool opens that holds nothing supported says so.
TEST_F(ArchiveLoader, ADamagedOrLockedArchiveSaysSoOnPage10) {
  const std::vector<std::string> damaged = {
      "The archive is damaged, or of a kind the archive tool does not read."};
  const std::vector<std::string> no_password = {"The archive needs a password to be listed,",
                                                "and no default password is set."};
  const std::vector<std::string> other_password = {"The archive needs a password to be listed,",
                                                   "and the default password is not it."};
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
    for (const ReasonCase& c : {ReasonCase{cut, "", damaged}, ReasonCase{locked, "", no_password},
                                ReasonCase{locked, "wrong", other_password}, ReasonCase{docs, "", empty}}) {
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

// A tool that could not make the listing: page 10 says why, not that the
// archive holds nothing, nor that it is damaged. "@" stands for the tool.
struct ListingToolCase {
  const char* name;
  std::string script;  // the tool's text; "" for a binary for another machine
  fs::perms mode;
  std::vector<std::string> page;
};

void PrintTo(const ListingToolCase& c, std::ostream* out) { *out << c.name; }

// This system's /bin/true, marked as built for another machine: a file the
// system refuses to run, not a script.
void WriteBinaryForAnotherMachine(const fs::path& path) {
  std::string bytes = ReadWholeFile("/bin/true");
  ASSERT_GT(bytes.size(), 20u);
  ASSERT_EQ(bytes.substr(0, 4), "\x7F" "ELF");
  // e_machine: aarch64 here unless this is one, then x86-64.
  const bool aarch64 = bytes[18] == '\xB7' && bytes[19] == '\0';
  bytes[18] = aarch64 ? '\x3E' : '\xB7';
  bytes[19] = '\0';
  std::ofstream(path, std::ios::binary) << bytes;
}

class ListingToolTrouble : public ArchiveLoader, public testing::WithParamInterface<ListingToolCase> {};

TEST_P(ListingToolTrouble, SaysWhyOnPage10) {
  const ListingToolCase& c = GetParam();
  const std::string archive = MakeUsualArchive("set.7z");
  const fs::path tool = root_.Path() / "tools" / "7z";
  fs::create_directories(tool.parent_path());
  if (c.script.empty()) {
    ASSERT_NO_FATAL_FAILURE(WriteBinaryForAnotherMachine(tool));
  } else {
    std::ofstream(tool) << c.script;
  }
  fs::permissions(tool, c.mode);
  MainState().SevenZipPath = tool.string();
  ArchiveTool().ListingTimeLimit = std::chrono::milliseconds(300);
  Setting().Archives = 1;
  EXPECT_EQ(Load(archive), family::kArchive);
  EXPECT_EQ(window_.calls, (Calls{"BuildPatternInfo", "ShowInfoPage 10"}));
  EXPECT_TRUE(questions_.questions.empty());
  std::vector<std::string> expected;
  for (std::string line : c.page) {
    if (const std::size_t at = line.find('@'); at != std::string::npos)
      line.replace(at, 1, "\xC2\xAB" + tool.string() + "\xC2\xBB");
    expected.push_back(line);
  }
  EXPECT_EQ(Page10ReasonLines(), expected);
}

constexpr fs::perms kRunnable = fs::perms::owner_all;
constexpr fs::perms kNotRunnable = fs::perms::owner_read | fs::perms::owner_write;
const char* const kNotListed = "The archive could not be listed:";

INSTANTIATE_TEST_SUITE_P(
    Archives, ListingToolTrouble,
    testing::Values(
        ListingToolCase{"InterpreterMissing", "#!/nonexistent/shell\n", kRunnable,
                        {kNotListed, "the archive tool @ could not be started: the interpreter it needs does not exist."}},
        ListingToolCase{"BinaryForAnotherMachine", "", kRunnable,
                        {kNotListed, "the archive tool @ could not be started: exec format error."}},
        ListingToolCase{"NotPermittedToRun", "#!/bin/sh\nexec 7z \"$@\"\n", kNotRunnable,
                        {kNotListed, "the archive tool @ could not be started: permission denied."}},
        ListingToolCase{"Crashed", "#!/bin/sh\ncat > /dev/null\nkill -SEGV $$\n", kRunnable,
                        {kNotListed, "the archive tool @ ended abnormally: segmentation fault."}},
        ListingToolCase{"OutlivedItsTimeLimit", "#!/bin/sh\nexec sleep 10\n", kRunnable,
                        {kNotListed, "the archive tool @ did not finish within one minute."}},
        ListingToolCase{"EndedWithAnErrorStatus", "#!/bin/sh\ncat > /dev/null\nexit 8\n", kRunnable,
                        {kNotListed, "the archive tool @ ended with the error status 8."}}),
    [](const auto& info) { return std::string(info.param.name); });

// The real tool, given an archive gone since it was selected.
TEST_F(ArchiveLoader, AnArchiveGoneBeforeItsListingSaysSoOnPage10) {
  const std::string archive = MakeUsualArchive("set.zip");
  Select(archive);
  fs::remove(archive);
  RunArchiveTool(kArchiveList, kArchiveZip, true, true, 2);
  EXPECT_TRUE(MainState().ArchiveMembers.empty());
  EXPECT_EQ(Page10ReasonLines(), (std::vector<std::string>{
                                     "The archive could not be listed:",
                                     "it, or a folder it lies in, does not exist any more."}));
}

// A user who may not run the tool (it is root's alone), with the real
// archive readable: the tool is there, so the archive is one, and its page
// says why it was not listed.
TEST_F(ArchiveLoader, AToolThisUserMayNotRunSaysSoOnPage10) {
  const std::string archive = MakeUsualArchive("set.zip");
  const fs::path tool = root_.Path() / "tools" / "7z";
  fs::create_directories(tool.parent_path());
  std::ofstream(tool) << "#!/bin/sh\nexec 7z \"$@\"\n";
  fs::permissions(tool, fs::perms::owner_all);
  fs::permissions(root_.Path(), fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
  MainState().SevenZipPath = tool.string();
  Setting().Archives = 1;
  const std::string told = RunUnprivileged([&] {
    std::string text = std::to_string(Load(archive));
    for (const std::string& line : Page10ReasonLines()) text += "\n" + line;
    return text;
  });
  EXPECT_EQ(told, "16\nThe archive could not be listed:\nthe archive tool \xC2\xAB" + tool.string() +
                      "\xC2\xBB could not be started: permission denied.");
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
