// An extraction the archive tool could not finish says why, in the tool's
// own terms where it gave them: the member and the system's reason of a
// write that failed (the file size limit, a full work folder, a path too
// long), a wrong password, an archive gone before it was opened, a tool that
// cannot be started or that crashed. The real 7z where it can be made to do
// so; a stand-in for a crash.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive_fixture.h"
#include "classic_locked_zip.h"
#include "kit/private_mount.h"
#include "mainwindow/archives.h"
#include "model/main_state.h"
#include "model/message_inputs.h"
#include "model/pattern_model.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

namespace archive_test {
namespace {

// Each message as the user reads it, in English.
class ReadingMessagePort final : public MessagePort {
 public:
  std::vector<int> codes;
  std::vector<std::string> texts;
  int ShowMessage(int code, ControlHandle) override {
    codes.push_back(code);
    texts.push_back(ComposeMessage(code, GatherMessageInputs(code, false)).Text);
    return kAnswerYes;
  }
  int AskQuestion(int, ControlHandle) override { return kAnswerNo; }
};

class ArchiveTrouble : public ArchiveFixture {
 protected:
  void SetUp() override {
    ArchiveFixture::SetUp();
    Languages().LanguageTexts =
        ParseLanguageFile(ReadWholeFile(SourceFolder() / "resources" / "Languages" / "English.lng"));
    SetMessagePort(&messages_);
  }
  void TearDown() override {
    SetMessagePort(nullptr);
    Languages() = LanguageTextState{};
    ArchiveFixture::TearDown();
  }
  // Lists the archive as a selection does, then extracts it as Yes does.
  void List(const std::string& archive, int kind = kArchiveZip) {
    Select(archive);
    ASSERT_TRUE(CheckArchiveSignature(Pattern(), kind, 2));
    ASSERT_FALSE(MainState().ArchiveMembers.empty());
  }
  void Extract() { RunArchiveTool(kArchiveExtract, kArchiveZip, true, true, 2); }
  // Extracts the archive of A/ROSE.PAT and Tree.dst with a wrong password
  // and with none: each time both are named as needing another password, or
  // one when none was given, and nothing is kept.
  void ExpectBothNeedAnotherPassword(const std::string& archive, int kind) {
    const std::string name = fs::path(archive).filename().string();
    for (const auto& [password, reason] : {std::pair{"wrong", "they need another password"},
                                           std::pair{"", "they need a password, and no default password is set"}}) {
      SCOPED_TRACE(password);
      messages_.codes.clear();
      messages_.texts.clear();
      Setting().Password = password;
      List(archive, kind);
      Extract();
      EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kArchiveMembersNotExtracted});
      EXPECT_EQ(messages_.texts, std::vector<std::string>{"2 files of the archive \xC2\xAB" + name +
                                                          "\xC2\xBB could not be extracted: " + reason + ".\n"
                                                          "\xC2\xAB" "A/ROSE.PAT\xC2\xBB\n\xC2\xABTree.dst\xC2\xBB"});
      EXPECT_TRUE(Extracted().empty());
      EXPECT_TRUE(WorkLeftovers().empty());
    }
  }
  // A large member first, then a small one the tool reaches after it.
  std::string MakeLargeFirst(const std::string& name) {
    return MakeArchive(name, {{"BIG.DST", std::string(200000, 'x')}, {"ROSE.PAT", "rose"}}, {"-mx0"});
  }
  // A stand-in 7z in a folder of its own (named `kind`) that lists a.pat and
  // b.pat and, asked to extract, runs `extracting`; the program's tool.
  std::string InstallStandInTool(const std::string& kind, const std::string& extracting) {
    const fs::path tool = root_.Path() / kind / "7z";
    fs::create_directories(tool.parent_path());
    std::ofstream(tool) << "#!/bin/sh\n"
                           "cat > /dev/null\n"
                           "case \"$1\" in\n"
                           "l) printf -- '----------\\nPath = a.pat\\nSize = 1\\nEncrypted = -\\n\\n"
                           "Path = b.pat\\nSize = 1\\nEncrypted = -\\n\\n'; exit 0 ;;\n"
                           "esac\n"
                        << extracting;
    fs::permissions(tool, fs::perms::owner_all);
    MainState().SevenZipPath = tool.string();
    return tool.string();
  }
  // The stand-in that names a.pat as it begins it (when asked to, as 7z
  // does with -bb1) and ends by the signal; before it with `at_once`.
  std::string InstallCrashingTool(const std::string& signal, bool at_once) {
    return InstallStandInTool(
        "crashing", std::string(at_once ? "" : "for a in \"$@\"; do [ \"$a\" = -bb1 ] && echo '- a.pat'; done\n") +
                        "kill -" + signal + " $$\n");
  }

  ReadingMessagePort messages_;
};

TEST_F(ArchiveTrouble, AWritePastTheFileSizeLimitNamesTheMember) {
  List(MakeLargeFirst("set.zip"));
  ASSERT_TRUE(RunWithFileSizeLimit(100000, [this] { Extract(); }));
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kArchiveMembersNotExtracted});
  EXPECT_EQ(messages_.texts, std::vector<std::string>{
                                 "1 file of the archive \xC2\xABset.zip\xC2\xBB could not be extracted: the file would be "
                                 "larger than the system allows.\n\xC2\xAB" "BIG.DST\xC2\xBB\n"
                                 "The extraction stopped there: one more file was not extracted."});
  EXPECT_TRUE(Extracted().empty());
  EXPECT_TRUE(WorkLeftovers().empty());
}

TEST_F(ArchiveTrouble, AFullWorkFolderNamesTheMember) {
  PrivateMount disk;
  ASSERT_EQ(disk.Mount(work_, 64 * 1024), "");
  fs::create_directories(extraction_);
  // Something else filled the disk after the free space was looked at.
  ArchiveTool().FreeSpace = [](const std::string&) { return std::int64_t{1} << 30; };
  List(MakeLargeFirst("set.zip"));
  Extract();
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kArchiveMembersNotExtracted});
  EXPECT_EQ(messages_.texts, std::vector<std::string>{
                                 "1 file of the archive \xC2\xABset.zip\xC2\xBB could not be extracted: there is no space "
                                 "left on the disk.\n\xC2\xAB" "BIG.DST\xC2\xBB\n"
                                 "The extraction stopped there: one more file was not extracted."});
  EXPECT_TRUE(Extracted().empty());
  EXPECT_TRUE(WorkLeftovers().empty());
}

// The work folder's path leaves room for a.pat and not for Deeper/ROSE.PAT
// (the system takes paths of 4095 bytes at most).
TEST_F(ArchiveTrouble, APathTooLongForTheSystemNamesTheMember) {
  constexpr std::size_t kWorkLength = 4070;
  fs::path work = root_.Path();
  while (work.string().size() + 201 < kWorkLength) work /= std::string(200, 'd');
  work /= std::string(kWorkLength - work.string().size() - 1, 'e');
  ASSERT_EQ(work.string().size(), kWorkLength);
  work_ = work;
  extraction_ = work / "Archive";
  fs::create_directories(extraction_);
  MainState().InstanceTempFolder = work_.string();
  MainState().ArchiveTempFolder = extraction_.string();
  List(MakeArchive("long.zip", {{"a.pat", "a"}, {"Deeper/ROSE.PAT", "rose"}}));
  Extract();
  EXPECT_EQ(messages_.texts, std::vector<std::string>{
                                 "1 file of the archive \xC2\xABlong.zip\xC2\xBB could not be extracted: the name is too "
                                 "long for the system.\n\xC2\xAB" "Deeper/ROSE.PAT\xC2\xBB"});
  EXPECT_EQ(Extracted(), std::vector<std::string>{"a.pat"});
  EXPECT_TRUE(WorkLeftovers().empty());
}

struct LockedCase {
  const char* name;
  const char* archive;
  std::vector<std::string> switches;
};

void PrintTo(const LockedCase& c, std::ostream* out) { *out << c.name; }

class WrongPassword : public ArchiveTrouble, public testing::WithParamInterface<LockedCase> {};

// A password given that is not the archive's: another one is needed; none
// given at all: one is needed, and none is set.
TEST_P(WrongPassword, NamesTheMembersThatNeedAnother) {
  const LockedCase& c = GetParam();
  const std::string archive = MakeArchive(c.archive, {{"A/ROSE.PAT", "rose"}, {"Tree.dst", "tree"}}, c.switches);
  ExpectBothNeedAnotherPassword(archive, c.switches[0] == "-tzip" ? kArchiveZip : kArchive7z);
}

INSTANTIATE_TEST_SUITE_P(Archives, WrongPassword,
                         testing::Values(LockedCase{"Zip", "locked.zip", {"-tzip", "-psecret"}},
                                         LockedCase{"SevenZip", "locked.7z", {"-t7z", "-psecret"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The classic ZIP cipher checks a password by one byte, which a wrong one
// passes for about one member in 256: the tool then writes bytes of the
// member's size and finds their CRC wrong. Here both members pass the check
// of the wrong password and of none.
TEST_F(ArchiveTrouble, AWrongPasswordThatPassesTheZipCheckKeepsNothing) {
  const std::string archive = WriteClassicLockedZip(root_.File("check.zip"), {{"A/ROSE.PAT", "rose"}, {"Tree.dst", "tree"}},
                                                    "secret", {"wrong", "*"});
  ExpectBothNeedAnotherPassword(archive, kArchiveZip);
  // The archive itself is sound: its own password extracts it.
  messages_.codes.clear();
  Setting().Password = "secret";
  List(archive);
  Extract();
  EXPECT_TRUE(messages_.codes.empty());
  EXPECT_EQ(Extracted(), (std::vector<std::string>{"ROSE.PAT", "Tree.dst"}));
  EXPECT_EQ(ExtractedText("ROSE.PAT"), "rose");
}

// A member whose stored bytes were damaged keeps its size: the tool writes
// it and finds its CRC wrong. It is not kept, and is told as the members
// the tool does not explain are.
TEST_F(ArchiveTrouble, AMemberTheToolFindsDamagedIsNotKept) {
  const std::string archive = MakeArchive("damaged.zip", {{"a.pat", "a"}, {"ROSE.PAT", "rose"}}, {"-tzip", "-mx0"});
  std::string bytes = ReadWholeFile(archive);
  const std::size_t at = bytes.find("rose");
  ASSERT_NE(at, std::string::npos);
  bytes[at] = 'n';
  std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
  List(archive);
  Extract();
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kArchiveMembersLeftOut});
  EXPECT_EQ(messages_.texts, std::vector<std::string>{
                                 "1 of the 2 files planned from the archive \xC2\xAB" "damaged.zip\xC2\xBB could not be "
                                 "extracted: it is nested too deeply, damaged, or needs another password."});
  EXPECT_EQ(Extracted(), std::vector<std::string>{"a.pat"});
  EXPECT_TRUE(WorkLeftovers().empty());
}

// The tool's error output is read up to a limit: what it said after that of
// the members it began after the last one named is lost, and what it wrote
// of them is not kept. Here b.pat's CRC error comes after a megabyte of
// errors about a.pat.
TEST_F(ArchiveTrouble, MembersWhoseWordWasCutAreNotKept) {
  InstallStandInTool("wordy",
                     "for a in \"$@\"; do case \"$a\" in -o*) out=\"${a#-o}\" ;; esac; done\n"
                     "printf a > \"$out/a.pat\"; printf b > \"$out/b.pat\"\n"
                     "printf -- '- a.pat\\n- b.pat\\n'\n"
                     "yes 'ERROR: Wrong password : a.pat' | head -n 40000 >&2\n"
                     "echo 'ERROR: CRC Failed in encrypted file. Wrong password? : b.pat' >&2\n"
                     "exit 2\n");
  const std::string archive = root_.File("wordy.zip");
  std::ofstream(archive, std::ios::binary) << "PK\x03\x04";
  Setting().Password = "wrong";
  List(archive);
  Extract();
  EXPECT_EQ(messages_.codes,
            (std::vector<int>{message_code::kArchiveMembersNotExtracted, message_code::kArchiveMembersLeftOut}));
  EXPECT_EQ(messages_.texts,
            (std::vector<std::string>{"1 file of the archive \xC2\xABwordy.zip\xC2\xBB could not be extracted: it "
                                      "needs another password.\n\xC2\xAB" "a.pat\xC2\xBB",
                                      "1 of the 2 files planned from the archive \xC2\xABwordy.zip\xC2\xBB could not be "
                                      "extracted: it is nested too deeply, damaged, or needs another password."}));
  EXPECT_TRUE(Extracted().empty());
  EXPECT_TRUE(WorkLeftovers().empty());
}

TEST_F(ArchiveTrouble, AnArchiveDeletedBeforeYesIsToldGone) {
  const std::string archive = MakeUsualArchive("gone.zip", {"-tzip"});
  List(archive);
  fs::remove(archive);
  Extract();
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kArchiveNotExtracted});
  EXPECT_EQ(messages_.texts, std::vector<std::string>{"The archive \xC2\xABgone.zip\xC2\xBB was not extracted: it, or a "
                                                      "folder it lies in, does not exist any more."});
  EXPECT_EQ(ArchiveTool().LastExtraction.Result, ExtractionResult::kArchiveUnread);
  EXPECT_TRUE(ArchiveTool().LastExtraction.KeptNothing());
  EXPECT_TRUE(Extracted().empty());
  EXPECT_TRUE(WorkLeftovers().empty());
}

// Listed by the real tool; by Yes the tool named cannot be started.
TEST_F(ArchiveTrouble, AToolThatCannotBeStartedIsToldWithTheReason) {
  const fs::path tools = root_.Path() / "tools";
  fs::create_directories(tools);
  std::ofstream(tools / "unpermitted") << "#!/bin/sh\nexec 7z \"$@\"\n";
  ::chmod((tools / "unpermitted").c_str(), 0644);
  std::ofstream(tools / "no-interpreter") << "#!/nonexistent/shell\n";
  ::chmod((tools / "no-interpreter").c_str(), 0755);
  // This system's /bin/true marked as built for another machine.
  std::string binary = ReadWholeFile("/bin/true");
  ASSERT_EQ(binary.substr(0, 4), "\x7F" "ELF");
  binary[18] = binary[18] == '\xB7' ? '\x3E' : '\xB7';
  binary[19] = '\0';
  std::ofstream(tools / "other-machine", std::ios::binary) << binary;
  ::chmod((tools / "other-machine").c_str(), 0755);
  const struct {
    const char* tool;
    const char* reason;
  } cases[] = {{"unpermitted", "permission denied"},
               {"no-interpreter", "the interpreter it needs does not exist"},
               {"other-machine", "exec format error"}};
  const std::string archive = MakeUsualArchive("set.zip", {"-tzip"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    messages_.codes.clear();
    messages_.texts.clear();
    MainState().SevenZipPath = "7z";
    List(archive);
    MainState().SevenZipPath = (tools / c.tool).string();
    Extract();
    EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kArchiveNotExtracted});
    EXPECT_EQ(messages_.texts,
              std::vector<std::string>{"The archive \xC2\xABset.zip\xC2\xBB was not extracted: the archive tool \xC2\xAB" +
                                       (tools / c.tool).string() + "\xC2\xBB could not be started: " + c.reason + "."});
    EXPECT_EQ(ArchiveTool().LastExtraction.Result, ExtractionResult::kToolNotStarted);
    EXPECT_TRUE(Extracted().empty());
    EXPECT_TRUE(WorkLeftovers().empty());
  }
}

// A tool that outlives its time limit is ended, and nothing it wrote is
// kept: its reason is the time, not members left out.
TEST_F(ArchiveTrouble, AToolThatOutlivesItsTimeLimitIsToldSo) {
  const std::string tool = InstallStandInTool("slow",
                                              "for a in \"$@\"; do case \"$a\" in -o*) out=\"${a#-o}\";; esac; done\n"
                                              "printf a > \"$out/a.pat\"\n"
                                              "exec sleep 10\n");
  const std::string archive = root_.File("set.zip");
  std::ofstream(archive, std::ios::binary) << "PK\x03\x04";
  List(archive);
  ArchiveTool().ExtractionTimeLimit = std::chrono::milliseconds(500);
  Extract();
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kArchiveNotExtracted});
  EXPECT_EQ(messages_.texts, std::vector<std::string>{"The archive \xC2\xABset.zip\xC2\xBB was not extracted: the "
                                                      "archive tool \xC2\xAB" + tool +
                                                      "\xC2\xBB did not finish within one minute."});
  EXPECT_EQ(ArchiveTool().LastExtraction.Result, ExtractionResult::kToolTimedOut);
  EXPECT_TRUE(ArchiveTool().LastExtraction.KeptNothing());
  EXPECT_TRUE(Extracted().empty());
  EXPECT_TRUE(WorkLeftovers().empty());
}

// A tool that crashes is told as such, with the member it was writing.
TEST_F(ArchiveTrouble, AToolThatCrashesIsToldAsSuch) {
  const struct {
    const char* signal;
    bool at_once;
    int code;
    const char* text;
  } cases[] = {
      {"SEGV", false, message_code::kArchiveMembersNotExtracted,
       "1 file of the archive \xC2\xABset.zip\xC2\xBB could not be extracted: the archive tool \xC2\xAB@\xC2\xBB ended "
       "abnormally: segmentation fault.\n\xC2\xAB" "a.pat\xC2\xBB\nThe extraction stopped there: one more file was not "
       "extracted."},
      {"ABRT", false, message_code::kArchiveMembersNotExtracted,
       "1 file of the archive \xC2\xABset.zip\xC2\xBB could not be extracted: the archive tool \xC2\xAB@\xC2\xBB ended "
       "abnormally: aborted.\n\xC2\xAB" "a.pat\xC2\xBB\nThe extraction stopped there: one more file was not extracted."},
      {"SEGV", true, message_code::kArchiveNotExtracted,
       "The archive \xC2\xABset.zip\xC2\xBB was not extracted: the archive tool \xC2\xAB@\xC2\xBB ended abnormally: "
       "segmentation fault."},
  };
  const std::string archive = root_.File("set.zip");
  std::ofstream(archive, std::ios::binary) << "PK\x03\x04";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.signal) + (c.at_once ? " at once" : ""));
    messages_.codes.clear();
    messages_.texts.clear();
    const std::string tool = InstallCrashingTool(c.signal, c.at_once);
    List(archive);
    Extract();
    EXPECT_EQ(messages_.codes, std::vector<int>{c.code});
    std::string expected = c.text;
    expected.replace(expected.find('@'), 1, tool);
    EXPECT_EQ(messages_.texts, std::vector<std::string>{expected});
    EXPECT_TRUE(Extracted().empty());
    EXPECT_TRUE(WorkLeftovers().empty());
  }
}

}  // namespace
}  // namespace archive_test
