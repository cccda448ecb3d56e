// The search over archives the real 7z tool makes and lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "formats/format_families.h"
#include "kit/run_program.h"
#include "mainwindow/archives.h"
#include "mainwindow/search_archives.h"
#include "mainwindow/search_criteria.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/message_catalog.h"
#include "services/settings.h"
#include "search_fakes.h"

namespace fs = std::filesystem;
using namespace search_test;

namespace {

using Names = std::vector<std::string>;

// Test files hold "W H".
bool ReadSizeFile(PatternModel& pattern) {
  // The path is not an argument: the reader opens whatever CurrentPatternPath names at the call,
  // so the search has to set it before each probe.
  std::ifstream in(MainState().CurrentPatternPath);
  int w = 0;
  int h = 0;
  // A missing file, an empty one or one with a single number fails here and counts as refused.
  if (!(in >> w >> h)) return false;
  pattern.PatternWidth = static_cast<std::int16_t>(w);
  pattern.PatternHeight = static_cast<std::int16_t>(h);
  return true;
}

// Both rows use the same reader, so TREE.DST would read as well as any PAT. Only the choice of
// types can keep it out of the hits.
const ExtensionReader kSizeTable[] = {
    {.Extension = "PAT", .Read = ReadSizeFile, .Family = family::kPCStitch},
    {.Extension = "DST", .Read = ReadSizeFile, .Family = family::kEmbroidery},
};

// The search works on state shared by the whole process, so SetUp puts each piece the tests rely
// on into a known state, and TearDown takes back what points into the fixture.
class SearchArchivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSettingsDefaults();
    Setting().SrcQuick = false;
    Setting().SrcRdArc = true;
    Setting().Archives = 2;
    // PAT is searched, DST not.
    SelectSearchType(-1);
    // The defaults choose every type and -1 clears them all, so this order leaves type 0 alone
    // chosen. The other way round nothing would be searched.
    SelectSearchType(0);
    root_ = folder_.Path() / "tree";
    fs::create_directories(root_);
    MainWindowState& main = MainState();
    main.SevenZipPath = "7z";
    // The work folder lies beside the searched tree, not in it, so the walk cannot meet the files
    // that were extracted.
    main.InstanceTempFolder = (folder_.Path() / "work").string();
    main.ArchiveTempFolder = main.InstanceTempFolder + "/Archive";
    fs::create_directories(main.ArchiveTempFolder);
    main.WorkRoot.clear();
    main.CurrentPatternPath = "/shown/file.uxs";
    main.SearchFolders = {root_.string(), ""};
    ArchiveTool() = ArchiveToolState{};
    // Both limits stay above the 10 seconds the stop test allows, so a pass there cannot come from
    // a time limit.
    ArchiveTool().ListingTimeLimit = std::chrono::seconds(20);
    ArchiveTool().ExtractionTimeLimit = std::chrono::seconds(20);
    SetMessagePort(&messages_);
    // Two tests raise this shared flag and do not lower it themselves.
    SearchRun().CancelRequested = false;
  }
  void TearDown() override {
    SetMessagePort(nullptr);
    ArchiveTool() = ArchiveToolState{};
    MainState().SevenZipPath.clear();
  }

  // An archive of `files` made by the tool in the searched tree.
  std::string MakeArchive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
    // The loose sources also stay outside the tree, or they would be hits of their own.
    const fs::path source = folder_.Path() / ("source-" + name);
    // The "--" ends the tool's switches, so no path after it is taken for one.
    std::vector<std::string> arguments = {"7z", "a", "-bd", "--", (root_ / name).string()};
    for (const auto& [file, bytes] : files) {
      WriteTreeFile(source / file, bytes);
      // Only the first part of the path is handed over, because 7z stores a folder's content under
      // that folder's name: "A/ROSE.PAT" keeps its "A". Without a slash, find gives npos and
      // substr keeps the whole name.
      const std::string top = (source / file.substr(0, file.find('/'))).string();
      // Two members in one top folder name it once.
      if (std::find(arguments.begin(), arguments.end(), top) == arguments.end()) arguments.push_back(top);
    }
    const ProgramResult result = RunProgram(arguments);
    EXPECT_EQ(result.Status, 0) << result.Output << result.Errors;
    return (root_ / name).string();
  }

  void Run() { RunPatternSearch(window_, ArchiveToolSearchArchives(), kSizeTable); }
  std::string Extracted() const { return MainState().ArchiveTempFolder; }

  TempFolder folder_;
  fs::path root_;
  FakeSearchWindow window_;
  search_test::RecordingMessages messages_;
};

TEST_F(SearchArchivesTest, MembersOfTheSearchedTypesAreHitsInNumberedFolders) {
  const std::string zip =
      MakeArchive("box.zip", {{"A/ROSE.PAT", "2 3"}, {"B/ROSE.PAT", "6 7"}, {"TREE.DST", "4 4"}});
  const std::string seven = MakeArchive("leaf.7z", {{"LEAF.PAT", "5 5"}});
  WriteTreeFile(root_ / "fake.zip", "NO signature");
  WriteTreeFile(root_ / "plain.pat", "1 1");
  Run();
  // Paths outside the extraction folder stay whole, which tells the loose file from the members.
  // The second ROSE.PAT gets " (2)" because both land in folder 0001, and fake.zip uses up no
  // folder number.
  EXPECT_EQ(FoundRelative(Extracted()),
            (Names{root_.string() + "/plain.pat", "0001/ROSE.PAT", "0001/ROSE (2).PAT", "0002/LEAF.PAT"}));
  // The ZIP without "PK" is no archive.
  EXPECT_EQ(SearchRun().SearchArchiveCount, 2);
  EXPECT_EQ(SearchRun().ArchiveResultCount, 3);
  // Results counts from 1 here: plain.pat is 1, the two roses are 2 and 3, and the leaf is 4.
  EXPECT_EQ(SearchRun().Results[2].ArchivePath, zip);
  EXPECT_EQ(SearchRun().Results[2].Height, 3);
  // Two members of one name both arrive, each probed once.
  EXPECT_EQ(SearchRun().Results[3].Height, 7);
  EXPECT_EQ(SearchRun().Results[4].ArchivePath, seven);
  EXPECT_TRUE(SearchRun().Results[1].ArchivePath.empty());
  // Only the searched type left the archive.
  EXPECT_FALSE(fs::exists(Extracted() + "/0001/TREE.DST"));
  // What the tool was pointed at is put back.
  EXPECT_EQ(MainState().CurrentPatternPath, "/shown/file.uxs");
  EXPECT_EQ(MainState().ArchiveTempFolder, MainState().InstanceTempFolder + "/Archive");
  EXPECT_EQ(Setting().Archives, 2);
  EXPECT_FALSE(ArchiveTool().CancelTest);
  EXPECT_TRUE(ArchiveTool().Candidates.empty());
}

TEST_F(SearchArchivesTest, WithoutTheArchiveOptionNoArchiveIsListed) {
  MakeArchive("box.zip", {{"ROSE.PAT", "2 3"}});
  Setting().SrcRdArc = false;
  Run();
  EXPECT_TRUE(FoundRelative(root_).empty());
  EXPECT_EQ(SearchRun().SearchArchiveCount, 0);
  EXPECT_FALSE(fs::exists(Extracted() + "/0001"));
}

TEST_F(SearchArchivesTest, ACancelAmongTheArchivesKeepsTheHitsSoFar) {
  MakeArchive("a.zip", {{"A.PAT", "1 1"}});
  MakeArchive("b.zip", {{"B.PAT", "1 1"}});
  WriteTreeFile(root_ / "plain.pat", "1 1");
  // The fake window calls this only for a fraction above 0. By then plain.pat is already a hit.
  window_.on_progress = [](double) { SearchRun().CancelRequested = true; };
  Run();
  EXPECT_EQ(FoundRelative(root_), Names{"plain.pat"});
  EXPECT_FALSE(fs::exists(Extracted() + "/0002"));
  // Even a cancelled run shows its hits and takes the progress box away last.
  EXPECT_EQ(window_.calls, (Names{"box on", "results 1", "select first", "box off"}));
}

TEST_F(SearchArchivesTest, TheStopButtonEndsARunningTool) {
  // A tool that would hang: the search's stop flag ends it.
  const fs::path tool = folder_.Path() / "slow-7z";
  // With exec the sleep replaces the shell, so ending the tool's process ends the sleep itself and
  // leaves no child behind.
  WriteTreeFile(tool, "#!/bin/sh\nexec sleep 30\n");
  fs::permissions(tool, fs::perms::owner_all);
  MainState().SevenZipPath = tool.string();
  const std::string archive = WriteTreeFile(root_ / "a.zip", "PK");
  // The flag is up before the tool starts, so the wait has to look at it while the tool runs.
  SearchRun().CancelRequested = true;
  const auto start = std::chrono::steady_clock::now();
  const std::vector<SearchResult> found =
      ArchiveToolSearchArchives().ListSearchCandidates(archive, kArchiveZip, Extracted() + "/0001");
  // Ten seconds is under both the 20-second limit and the 30-second sleep, so only the flag can
  // explain a return this early.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(found.empty());
  EXPECT_FALSE(ArchiveTool().CancelTest);
  EXPECT_EQ(MainState().CurrentPatternPath, "/shown/file.uxs");
}

}  // namespace
