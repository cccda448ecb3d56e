// Hostile archives made at test time: many members of one name, listed
// sizes past the cap or the free space, a tool writing past its listing,
// and a member nested deeper than the walk and the open-file limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "kit/recording_message_port.h"
#include "kit/run_program.h"
#include "mainwindow/archive_names.h"
#include "mainwindow/archives.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/message_catalog.h"
#include "services/message_port.h"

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
