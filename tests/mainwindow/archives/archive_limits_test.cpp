// Hostile archives made at test time: many members of one name, listed
// sizes past the cap or the free space, a tool writing past its listing,
// and a member nested deeper than the walk and the open-file limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "kit/recording_message_port.h"
#include "kit/run_program.h"
#include "mainwindow/archive_names.h"
#include "mainwindow/archives.h"
#include "mainwindow/work_folders.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/message_test_texts.h"
#include "services/text_keys.h"

namespace archive_test {
namespace {

using namespace std::chrono_literals;

// Writes a ZIP of the given names (each holding `size` zero bytes) with
// Python's zipfile, which takes names 7z would not make from folders.
std::string MakeZip(const fs::path& path, const std::vector<std::string>& names, int size = 0) {
  std::string listed;
  for (const std::string& name : names) listed += name + "\n";
  const fs::path list = path.string() + ".names";
  std::ofstream(list) << listed;
  const std::string script =
      "import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
      "    for name in open(sys.argv[2]).read().splitlines():\n"
      "        z.writestr(name, bytes(int(sys.argv[3])))\n";
  const ProgramResult result = RunProgram({"python3", "-c", script, path.string(), list.string(), std::to_string(size)});
  EXPECT_EQ(result.Status, 0) << result.Errors;
  fs::remove(list);
  return path.string();
}

class ArchiveLimits : public ArchiveFixture {
 protected:
  void SetUp() override {
    ArchiveFixture::SetUp();
    SetMessagePort(&messages_);
  }
  void TearDown() override {
    SetMessagePort(nullptr);
    ArchiveFixture::TearDown();
  }
  // Lists and extracts the archive as the browser does.
  void Extract(const std::string& archive) {
    Select(archive);
    ASSERT_TRUE(CheckArchiveSignature(Pattern(), kArchiveZip, 2));
    RunArchiveTool(kArchiveExtract, kArchiveZip, true, true, 2);
  }
  RecordingMessagePort messages_;
};

std::vector<std::string> SameNames(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("d" + std::to_string(i) + "/a.pes");
  return names;
}

// Each entry of a repeated name costs a bounded number of look-ups.
TEST(ArchiveNamePlan, ManyEntriesOfOneNameCostFewLookups) {
  TempFolder folder;
  std::ofstream(folder.File("a.pes")) << "there before";
  std::vector<ListedEntry> entries;
  for (const std::string& name : SameNames(20000)) entries.push_back({name, 0});
  ArchiveNamePlan plan(folder.Path().string());
  const auto start = std::chrono::steady_clock::now();
  const std::vector<std::string> names = plan.Plan(entries);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_LE(plan.Lookups(), 3 * entries.size());
  EXPECT_EQ(names.front(), "a (2).pes");
  EXPECT_EQ(names.back(), "a (20001).pes");
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), entries.size());
}

TEST(ArchiveNamePlan, StopEndsThePlan) {
  TempFolder folder;
  std::vector<ListedEntry> entries;
  for (const std::string& name : SameNames(20000)) entries.push_back({name, 0});
  ArchiveNamePlan plan(folder.Path().string());
  const std::vector<std::string> names = plan.Plan(entries, [] { return true; });
  EXPECT_LT(plan.Lookups(), 2000u);
  EXPECT_TRUE(std::all_of(names.begin(), names.end(), [](const std::string& name) { return name.empty(); }));
}

// The plan's own work is measured above; here the members of one name all
// arrive through the tool. (Removing tens of thousands of staged folders is
// the file system's time, so the count stays modest.)
TEST_F(ArchiveLimits, ManyMembersOfOneNameAllArrive) {
  const std::string archive = MakeZip(root_.Path() / "same.zip", SameNames(2000));
  Extract(archive);
  EXPECT_EQ(Extracted().size(), 2000u);
  EXPECT_TRUE(fs::exists(extraction_ / "a (2000).pes"));
  EXPECT_TRUE(messages_.codes.empty());
  EXPECT_TRUE(WorkLeftovers().empty());
}

struct RefusalCase {
  const char* name;
  std::int64_t cap;
  std::int64_t free;
  ExtractionResult result;
  int code;
};

class Refusals : public ArchiveLimits, public testing::WithParamInterface<RefusalCase> {};

// Refused before the tool runs: no staging folder, nothing extracted.
TEST_P(Refusals, NothingIsWritten) {
  const RefusalCase& c = GetParam();
  const std::string archive = MakeZip(root_.Path() / "big.zip", {"big.pes", "small.pes"}, 3 << 20);
  ArchiveTool().ExtractionByteLimit = c.cap;
  ArchiveTool().FreeSpace = [&c](const std::string&) { return c.free; };
  Extract(archive);
  EXPECT_EQ(ArchiveTool().LastExtraction.Result, c.result);
  EXPECT_EQ(ArchiveTool().LastExtraction.ListedBytes, 6 << 20);
  EXPECT_TRUE(Extracted().empty());
  EXPECT_TRUE(WorkLeftovers().empty());
  EXPECT_EQ(messages_.codes, std::vector<int>{c.code});
  EXPECT_EQ(MessageGlobals().MessageFigures[0], "6");
}

INSTANTIATE_TEST_SUITE_P(
    Limits, Refusals,
    testing::Values(RefusalCase{"PastTheCap", 5 << 20, std::int64_t{1} << 40, ExtractionResult::kTooLarge,
                                message_code::kArchiveTooLarge},
                    RefusalCase{"PastTheFreeSpace", kArchiveExtractionLimit, 4 << 20, ExtractionResult::kNoRoom,
                                message_code::kArchiveNoRoom}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The two figures of a refusal for space read apart, however close the
// sizes: whole megabytes where they differ by those, else as many decimals
// as it takes, and no "0" for room there is.
TEST_F(ArchiveLimits, TheFiguresOfARefusalForSpaceReadApart) {
  const struct {
    int member_bytes;  // each of the two members
    std::int64_t free;
    std::array<std::string, 2> figures;
  } cases[] = {
      {350 << 10, 300 << 10, {"0.7", "0.3"}},
      {1 << 20, (2 << 20) - (100 << 10), {"2.0", "1.9"}},
      {1 << 20, (2 << 20) - 1, {"2.000000", "1.999999"}},
      {(1 << 20) + 27, 2 << 20, {"2.0001", "2.0000"}},
      // A byte apart, where a millionth of a megabyte rounds both alike.
      {(1 << 20) + 27, (2 << 20) + 53, {"2.0000515", "2.0000505"}},
  };
  std::map<int, std::string> archives;  // by member size, each made once
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.member_bytes) + " " + std::to_string(c.free));
    std::string& archive = archives[c.member_bytes];
    if (archive.empty())
      archive = MakeZip(root_.Path() / ("near" + std::to_string(c.member_bytes) + ".zip"), {"a.pes", "b.pes"},
                        c.member_bytes);
    ArchiveTool().FreeSpace = [&c](const std::string&) { return c.free; };
    messages_.codes.clear();
    Extract(archive);
    ASSERT_EQ(messages_.codes, std::vector<int>{message_code::kArchiveNoRoom});
    EXPECT_EQ(MessageGlobals().MessageFigures, c.figures);
  }
}

// A work folder whose path is too long for the system, whether none could
// be made at the start or its own is too deep for the extraction's names:
// the refusal names the folder and says its path is too long, and nothing
// is written.
TEST_F(ArchiveLimits, AWorkFolderWhosePathIsTooLongSaysSo) {
  UseEchoTexts();
  const std::string archive = MakeUsualArchive("usual.zip", {"-tzip"});
  // A folder path of the length given, made of names the system takes.
  const auto path_of_length = [this](std::size_t length) {
    std::string path = root_.Path().string();
    while (path.size() + 201 < length) path += "/" + std::string(200, 'd');
    return path + "/" + std::string(length - path.size() - 1, 'e');
  };
  // Room for the extraction folder's name, none for the names made beside it.
  const std::string deep = path_of_length(4085);
  fs::create_directories(deep + "/Archive");
  const std::string too_long_root = path_of_length(4200);
  ASSERT_FALSE(PrepareWorkRoot(too_long_root));
  const struct {
    const char* name;
    std::string archive_folder;
    std::string folder_named;
  } cases[] = {
      {"no work folder made", "", too_long_root},
      {"a work folder too deep", deep + "/Archive", deep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainState().ArchiveTempFolder = c.archive_folder;
    messages_.codes.clear();
    Extract(archive);
    ASSERT_EQ(messages_.codes, std::vector<int>{message_code::kArchiveNotStarted});
    EXPECT_EQ(MessageGlobals().MessageFigures,
              (std::array<std::string, 2>{c.folder_named, Echo(text_key::kReasonFolderPathTooLong)}));
  }
  Languages() = LanguageTextState{};
  EXPECT_EQ(std::distance(fs::directory_iterator(deep), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::is_empty(deep + "/Archive"));
}

// A tool that writes more than the listing said is ended and nothing kept:
// a stand-in lists 10 bytes and writes 4 MB.
TEST_F(ArchiveLimits, WritingPastTheListingEndsTheTool) {
  const fs::path tool = root_.Path() / "liar" / "7z";
  fs::create_directories(tool.parent_path());
  std::ofstream(tool) << "#!/bin/sh\n"
                         "case \"$1\" in\n"
                         "l) printf -- '----------\\nPath = a.pes\\nSize = 10\\nEncrypted = -\\n\\n' ;;\n"
                         "x) for a in \"$@\"; do case \"$a\" in -o*) out=\"${a#-o}\" ;; esac; done\n"
                         "   head -c 4000000 /dev/zero > \"$out/a.pes\"; sleep 1 ;;\n"
                         "esac\n";
  fs::permissions(tool, fs::perms::owner_all);
  MainState().SevenZipPath = tool.string();
  const std::string archive = root_.File("liar.zip");
  std::ofstream(archive) << "PK\x03\x04";
  Extract(archive);
  EXPECT_EQ(ArchiveTool().LastExtraction.Result, ExtractionResult::kOverrun);
  EXPECT_TRUE(Extracted().empty());
  EXPECT_TRUE(WorkLeftovers().empty());
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kArchiveOverrun});
}

// A member 1,500 folders deep: the staging folder is removed whole, and the
// user is told that a member was left out.
TEST_F(ArchiveLimits, ADeepMemberIsCleanedUpAndReported) {
  std::string deep;
  for (int level = 0; level < 1500; ++level) deep += "d/";
  const std::string archive = MakeZip(root_.Path() / "deep.zip", {deep + "a.pes", "top.pes"});
  Extract(archive);
  EXPECT_EQ(Extracted(), std::vector<std::string>{"top.pes"});
  EXPECT_TRUE(WorkLeftovers().empty());
  EXPECT_EQ(ArchiveTool().LastExtraction.Result, ExtractionResult::kMembersLeftOut);
  EXPECT_EQ(ArchiveTool().LastExtraction.LeftOut, 1);
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kArchiveMembersLeftOut});
}

// Members whose names lead outside the archive's folder are refused when
// the plan is made, not left out as damaged: the others arrive, and the
// user reads the refused ones named with their own reason.
TEST_F(ArchiveLimits, MembersLeadingOutsideAreRefusedAndNamed) {
  const std::string archive =
      MakeZip(root_.Path() / "escape.zip", {"../up.pes", "/abs.pes", "C:/drive.pes", "a/../../two.pes", "ok.pes"});
  Extract(archive);
  EXPECT_EQ(Extracted(), std::vector<std::string>{"ok.pes"});
  EXPECT_TRUE(WorkLeftovers().empty());
  const ExtractionOutcome& outcome = ArchiveTool().LastExtraction;
  EXPECT_EQ(outcome.Result, ExtractionResult::kMembersRefused);
  EXPECT_EQ(outcome.LeftOut, 0);
  EXPECT_EQ(outcome.Refused, (std::vector<std::string>{"../up.pes", "/abs.pes", "C:/drive.pes", "a/../../two.pes"}));
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kArchiveMembersRefused});
}

// A link the archive holds (7z keeps it as a link with -snl) is refused as
// well, and a member nested too deeply is still told apart as left out.
TEST_F(ArchiveLimits, LinksAreRefusedBesideMembersLeftOut) {
  const fs::path source = root_.Path() / "linked";
  std::string deep;
  for (int level = 0; level < 1500; ++level) deep += "d/";
  fs::create_directories(source);
  std::ofstream(source / "ok.pes") << "x";
  fs::create_symlink("ok.pes", source / "link.pes");
  const std::string archive = (root_.Path() / "linked.7z").string();
  const ProgramResult made =
      RunProgram({"7z", "a", "-bd", "-snl", "--", archive, (source / "ok.pes").string(), (source / "link.pes").string()});
  ASSERT_EQ(made.Status, 0) << made.Errors;
  Select(archive);
  ASSERT_TRUE(CheckArchiveSignature(Pattern(), kArchive7z, 2));
  RunArchiveTool(kArchiveExtract, kArchive7z, true, true, 2);
  EXPECT_EQ(Extracted(), std::vector<std::string>{"ok.pes"});
  EXPECT_EQ(ArchiveTool().LastExtraction.Refused, std::vector<std::string>{"link.pes"});
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kArchiveMembersRefused});

  const std::string both = MakeZip(root_.Path() / "both.zip", {deep + "a.pes", "../up.pes", "top.pes"});
  messages_.codes.clear();
  Extract(both);
  EXPECT_EQ(Extracted(), std::vector<std::string>{"top.pes"});
  EXPECT_EQ(ArchiveTool().LastExtraction.Result, ExtractionResult::kMembersLeftOut);
  EXPECT_EQ(ArchiveTool().LastExtraction.LeftOut, 1);
  EXPECT_EQ(messages_.codes,
            (std::vector<int>{message_code::kArchiveMembersLeftOut, message_code::kArchiveMembersRefused}));
}

}  // namespace
}  // namespace archive_test
