// The archive tool with the real 7z: signatures, listings, extraction,
// passwords, and a stand-in tool that shows how the password travels.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "archive_fixture.h"
#include "kit/run_program.h"
#include "mainwindow/archives.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/settings.h"

namespace archive_test {
namespace {

using Names = std::vector<std::string>;
using namespace std::chrono_literals;

// Replaces what the file held. The stream closes on return, so a tool started afterwards reads
// every byte.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The kinds are numbers: 1 is ZIP, 2 is 7Z, 3 is RAR and 4 is bzip2, as the cases below use them.
struct SignatureCase {
  const char* name;
  std::string bytes;
  int kind;
  bool archive;
};

class Signatures : public ArchiveFixture, public testing::WithParamInterface<SignatureCase> {};

// The caller says which kind it expects and the check only confirms it: "7z\xBC" asked about as
// kind 1 is refused. Case matters, and a file shorter than its signature, such as "Ra" for RAR, is
// refused too.
TEST_P(Signatures, AreComparedExactly) {
  const SignatureCase& c = GetParam();
  Setting().Archives = 0;  // the signature alone
  const std::string path = root_.File("file");
  WriteBytes(path, c.bytes);
  Select(path);
  // No case has kind 0, so the value read after the call was set by the call.
  Pattern().LoadedFormatVariant = 0;
  EXPECT_EQ(CheckArchiveSignature(Pattern(), c.kind, 2), c.archive);
  EXPECT_EQ(Pattern().LoadedFormatVariant, c.kind);  // whatever the result
}

// GoogleTest makes these names part of the test names, so they have to be unique and hold nothing
// but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Signatures,
    testing::Values(SignatureCase{"Zip", "PK\x03\x04", 1, true}, SignatureCase{"ZipLowerCase", "pk\x03\x04", 1, false},
                    SignatureCase{"SevenZip", "7z\xBC\xAF", 2, true}, SignatureCase{"SevenZipAsZip", "7z\xBC", 1, false},
                    SignatureCase{"Rar", "Rar!\x1A", 3, true}, SignatureCase{"RarUpperR", "RAr!\x1A", 3, false},
                    SignatureCase{"RarTwoBytes", "Ra", 3, false}, SignatureCase{"Bzip2", "BZh9", 4, true},
                    SignatureCase{"OneByte", "P", 1, false}, SignatureCase{"Empty", "", 4, false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ArchiveFixture, AMissingFileOrAFolderIsNoArchive) {
  Setting().Archives = 0;
  Select(root_.File("gone.zip"));
  EXPECT_FALSE(CheckArchiveSignature(Pattern(), 1, 2));
  // A folder can be opened for reading on Linux and only the read fails, so this is another path
  // than the missing file's.
  Select(root_.Path().string());
  EXPECT_FALSE(CheckArchiveSignature(Pattern(), 1, 2));
}

TEST_F(ArchiveFixture, AFifoNamedLikeAnArchiveDoesNotBlock) {
  const std::string path = root_.File("pipe.zip");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  Select(path);
  // Opening a FIFO for reading normally waits for a writer, and none comes here: a plain blocking
  // open would hang the test instead of failing it.
  EXPECT_FALSE(CheckArchiveSignature(Pattern(), 1, 2));
}

// When only scanning, the signature is enough for a yes: the version text becomes a dash and the
// tool is not started, which the recording tool would show.
TEST_F(ArchiveFixture, ScanOnlyGivesADashAndListsNothing) {
  const std::string tool = MakeRecordingTool("");
  MainState().SevenZipPath = tool;
  const std::string path = root_.File("set.zip");
  WriteBytes(path, "PK\x03\x04");
  Select(path);
  Pattern().ScanOnlyRead = true;
  EXPECT_TRUE(CheckArchiveSignature(Pattern(), 1, 2));
  EXPECT_EQ(Pattern().FileVersionText, "-");
  EXPECT_FALSE(ToolRan());
  // Cleared again so that the flag does not stay set in Pattern() after this test.
  Pattern().ScanOnlyRead = false;
}

class RealArchives : public ArchiveFixture, public testing::WithParamInterface<const char*> {};

TEST_P(RealArchives, ListTheirMembersWithTheirFolders) {
  const std::string archive = MakeUsualArchive(std::string("set.") + GetParam());
  Select(archive);
  const int kind = std::string(GetParam()) == "zip" ? 1 : 2;
  // The check does the listing as well, so no RunArchiveTool call is needed before the members are
  // read. Tests that want the signature alone set Archives to 0 first.
  ASSERT_TRUE(CheckArchiveSignature(Pattern(), kind, 2));
  // The nested ZIP is a member like a pattern; the archive's own entry and
  // the folders are not; colour files are extracted but not listed.
  EXPECT_EQ(MainState().ArchiveMembers, (Names{"A/ROSE.PAT", "B/ROSE.PAT", "Tree.TXT", "Tree.dst", "inner.zip"}));
  EXPECT_EQ(MainState().ArchiveMemberCount, 5);
  EXPECT_TRUE(Extracted().empty());  // listing extracts nothing
}

// Folders are dropped on extraction, so A/ROSE.PAT and B/ROSE.PAT want the same name. The second
// becomes "ROSE (2).PAT", and its colour file takes the same number so that the two still belong
// together.
TEST_P(RealArchives, ExtractEveryMemberBesideItsCompanionsUnderFreeNames) {
  const std::string archive = MakeUsualArchive(std::string("set.") + GetParam());
  // A file left by an earlier extraction; it is missing from the names expected below, so
  // extracting has to clear the folder first.
  WriteBytes((extraction_ / "old.pat").string(), "from before");
  Select(archive);
  ASSERT_TRUE(CheckArchiveSignature(Pattern(), std::string(GetParam()) == "zip" ? 1 : 2, 2));
  // The kind given is 1 for the 7Z too, and its members come out all the same.
  RunArchiveTool(kArchiveExtract, 1, true, true, 2);
  EXPECT_EQ(Extracted(), (Names{"ROSE (2).EDR", "ROSE (2).PAT", "ROSE.PAT", "Tree.TXT", "Tree.dst", "Tree.edr",
                                "inner.zip"}));
  // The contents tell which member got which name; the names alone would also fit if A and B were
  // swapped, or if the colours went to the wrong pattern.
  EXPECT_EQ(ExtractedText("ROSE.PAT"), "rose A");
  EXPECT_EQ(ExtractedText("ROSE (2).PAT"), "rose B");
  EXPECT_EQ(ExtractedText("ROSE (2).EDR"), "colours B");
  EXPECT_EQ(ExtractedText("Tree.edr"), "tree colours");
  EXPECT_TRUE(MainState().ArchiveExtracted);
  EXPECT_EQ(MainState().BrowsedArchivePath, archive);
  EXPECT_TRUE(WorkLeftovers().empty());  // no staging folder, no include list
}

// The search's way through the same tool: false as the third argument fills Candidates and leaves
// ArchiveMembers empty and ArchiveExtracted false, where the browser's calls pass true.
TEST_P(RealArchives, GiveSearchCandidatesNamedAsExtracted) {
  const std::string archive = MakeUsualArchive(std::string("set.") + GetParam());
  // Keeps the check from listing for the browser, so the listing below is the only one.
  Setting().Archives = 0;
  MainState().SearchMasks = {"*.PAT", "*.JPG"};
  MainState().SearchPatternMaskCount = 1;
  Select(archive);
  const int kind = std::string(GetParam()) == "zip" ? 1 : 2;
  ASSERT_TRUE(CheckArchiveSignature(Pattern(), kind, 2));
  RunArchiveTool(kArchiveList, kind, false, true, 2);
  ASSERT_TRUE(ArchiveTool().CandidatesPending);
  // Fatal, since the lines below index both candidates.
  ASSERT_EQ(ArchiveTool().Candidates.size(), 2u);
  EXPECT_TRUE(MainState().ArchiveMembers.empty());
  EXPECT_EQ(ArchiveTool().Candidates[0].Path, (extraction_ / "ROSE.PAT").string());
  RunArchiveTool(kArchiveExtract, 1, false, true, 2);
  EXPECT_FALSE(MainState().ArchiveExtracted);
  EXPECT_EQ(ArchiveTool().Candidates[0].Path, (extraction_ / "ROSE.PAT").string());
  // The path has to follow the free name given on extraction. Left as ROSE.PAT, both candidates
  // would lead to A's pattern and B's would never be searched.
  EXPECT_EQ(ArchiveTool().Candidates[1].Path, (extraction_ / "ROSE (2).PAT").string());
  for (const ArchiveCandidate& candidate : ArchiveTool().Candidates) {
    EXPECT_TRUE(std::filesystem::is_regular_file(candidate.Path)) << candidate.Path;
    EXPECT_EQ(candidate.ArchivePath, archive);
  }
  // Tree.TXT and Tree.edr come out although they are no candidates; Tree.dst and inner.zip stay in
  // the archive.
  EXPECT_EQ(Extracted(), (Names{"ROSE (2).EDR", "ROSE (2).PAT", "ROSE.PAT", "Tree.TXT", "Tree.edr"}));
}

INSTANTIATE_TEST_SUITE_P(ZipAnd7z, RealArchives, testing::Values("zip", "7z"));

// The archive's own password stands in the switches ("-psecret"); the password field is what the
// user has set. The first switch has to be the type, because the test picks the file's ending and
// kind from it.
struct PasswordCase {
  const char* name;
  std::vector<std::string> switches;  // how the archive is made
  std::string password;
  bool opens;
};

class Passwords : public ArchiveFixture, public testing::WithParamInterface<PasswordCase> {};

// The check says yes in all six cases, even with a wrong password: the signature is readable
// without one. Only what is extracted differs.
TEST_P(Passwords, OpenOnlyWithTheRightOneAndEndInTime) {
  const PasswordCase& c = GetParam();
  const std::string archive = MakeArchive(std::string("locked.") + (c.switches[0] == "-tzip" ? "zip" : "7z"),
                                          {{"A/ROSE.PAT", "rose"}, {"Tree.dst", "tree"}}, c.switches);
  Setting().Password = c.password;
  Select(archive);
  const auto start = std::chrono::steady_clock::now();
  const int kind = c.switches[0] == "-tzip" ? 1 : 2;
  ASSERT_TRUE(CheckArchiveSignature(Pattern(), kind, 2));
  RunArchiveTool(kArchiveExtract, 1, true, true, 2);
  // A tool left waiting for a password that nobody types would run past this limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
  if (c.opens) {
    EXPECT_EQ(Extracted(), (Names{"ROSE.PAT", "Tree.dst"}));
    EXPECT_EQ(ExtractedText("ROSE.PAT"), "rose");
  } else {
    EXPECT_TRUE(Extracted().empty());  // no empty or cut member is left
  }
  // Holds for a failed extraction as well as for a good one.
  EXPECT_TRUE(WorkLeftovers().empty());
}

// -mhe=on encrypts the names of a 7Z too, so there the listing already needs the password; a ZIP
// shows its names without it and fails only on extraction.
INSTANTIATE_TEST_SUITE_P(
    Archives, Passwords,
    testing::Values(PasswordCase{"ZipRight", {"-tzip", "-psecret"}, "secret", true},
                    PasswordCase{"ZipWrong", {"-tzip", "-psecret"}, "wrong", false},
                    PasswordCase{"ZipEmpty", {"-tzip", "-psecret"}, "", false},
                    PasswordCase{"EncryptedHeadersRight", {"-t7z", "-psecret", "-mhe=on"}, "secret", true},
                    PasswordCase{"EncryptedHeadersWrong", {"-t7z", "-psecret", "-mhe=on"}, "wrong", false},
                    PasswordCase{"EncryptedHeadersEmpty", {"-t7z", "-psecret", "-mhe=on"}, "", false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(ArchiveFixture, EncryptedHeadersListNothingWithoutThePassword) {
  const std::string archive = MakeArchive("locked.7z", {{"ROSE.PAT", "rose"}}, {"-psecret", "-mhe=on"});
  Setting().Password = "wrong";
  Select(archive);
  EXPECT_TRUE(CheckArchiveSignature(Pattern(), 2, 2));
  EXPECT_EQ(MainState().ArchiveMemberCount, 0);
  Setting().Password = "secret";
  // The same archive is chosen again with the right password: the empty listing of the first try
  // must not be kept as its answer.
  Select(archive);
  EXPECT_TRUE(CheckArchiveSignature(Pattern(), 2, 2));
  EXPECT_EQ(MainState().ArchiveMembers, Names{"ROSE.PAT"});
}

// Other processes can read a program's arguments on Linux, so the password goes through standard
// input. The recording tool keeps both, one argument to a line.
TEST_F(ArchiveFixture, ThePasswordTravelsOnTheInputAndInNoArgument) {
  MainState().SevenZipPath = MakeRecordingTool("----------\nPath = ROSE.PAT\nSize = 4\nEncrypted = +\n\n");
  Setting().Password = "hunter2";
  const std::string path = root_.File("set.zip");
  WriteBytes(path, "PK\x03\x04");
  Select(path);
  ASSERT_TRUE(CheckArchiveSignature(Pattern(), 1, 2));
  EXPECT_EQ(MainState().ArchiveMembers, Names{"ROSE.PAT"});
  RunArchiveTool(kArchiveExtract, 1, true, true, 2);
  EXPECT_EQ(RecordedInput(), "hunter2\nhunter2\n");  // the listing's and the extraction's
  const std::string arguments = RecordedArguments();
  EXPECT_EQ(arguments.find("hunter2"), std::string::npos);
  // No argument is a -p option (a random folder name may hold "-p" inside).
  EXPECT_EQ(("\n" + arguments).find("\n-p"), std::string::npos);
  // "--" ends the options, so an archive whose name begins with a dash is still read as a file.
  EXPECT_NE(arguments.find("l\n-slt\n-sccUTF-8\n-scsUTF-8\n--\n" + path + "\n"), std::string::npos) << arguments;
  // Matched only up to "-i@", because the name of the include list after it is not fixed.
  EXPECT_NE(arguments.find("x\n-sccUTF-8\n-scsUTF-8\n-i@"), std::string::npos) << arguments;
  EXPECT_NE(arguments.find("-y\n--\n" + path + "\n"), std::string::npos) << arguments;
}

// The input still gets one line when no password is set, and it holds a star instead of being
// empty.
TEST_F(ArchiveFixture, AnEmptyPasswordIsGivenAsAStar) {
  MainState().SevenZipPath = MakeRecordingTool("");
  const std::string path = root_.File("set.7z");
  WriteBytes(path, "7z\xBC\xAF");
  Select(path);
  EXPECT_TRUE(CheckArchiveSignature(Pattern(), 2, 2));
  EXPECT_EQ(RecordedInput(), "*\n");
}

TEST_F(ArchiveFixture, AToolThatNeverEndsIsEndedAtItsTimeLimit) {
  const std::string tool = MakeRecordingTool("");
  std::ofstream(tool, std::ios::app) << "sleep 60\n";
  MainState().SevenZipPath = tool;
  // Has to be set before the check, which runs the listing itself.
  ArchiveTool().ListingTimeLimit = 300ms;
  const std::string path = root_.File("set.zip");
  WriteBytes(path, "PK\x03\x04");
  Select(path);
  const auto start = std::chrono::steady_clock::now();
  // A listing cut off at its limit still leaves a recognised archive, only one without members; a
  // missing tool, tested below, makes it unrecognised.
  EXPECT_TRUE(CheckArchiveSignature(Pattern(), 1, 2));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(MainState().ArchiveMemberCount, 0);
}

TEST_F(ArchiveFixture, AMissingToolMakesTheArchiveUnrecognised) {
  MainState().SevenZipPath = root_.File("no-such-tool");
  const std::string archive = MakeUsualArchive("set.zip");
  Select(archive);
  EXPECT_FALSE(CheckArchiveSignature(Pattern(), 1, 2));
  EXPECT_EQ(MainState().ArchiveMemberCount, 0);
  // A bare name instead of a path: "7z" has to be found as an installed program, so this test
  // needs one on the machine.
  MainState().SevenZipPath = "no-such-tool-anywhere";
  EXPECT_FALSE(ArchiveToolExists());
  MainState().SevenZipPath = "7z";
  EXPECT_TRUE(ArchiveToolExists());
}

// Byte 130 is é in code page 850 and no valid UTF-8 on its own, so a name passed on unconverted
// would not match the one expected here.
TEST_F(ArchiveFixture, AnOldZipNameFromCodePage850IsShownAndExtractedConverted) {
  const std::string made = MakeArchive("made.zip", {{"CafX.PAT", "cafe"}}, {"-tzip"});
  std::string bytes = ReadWholeFile(made);
  // The name stands in the local header and in the central directory.
  for (std::size_t at = bytes.find("CafX.PAT"); at != std::string::npos; at = bytes.find("CafX.PAT")) {
    // One byte replaces one byte, so the lengths and offsets in the ZIP stay right, and its
    // checksum covers the contents, not the name. Each change removes a match, which ends the
    // loop.
    bytes[at + 3] = static_cast<char>(130);
  }
  const std::string archive = root_.File("old.zip");
  WriteBytes(archive, bytes);
  Select(archive);
  ASSERT_TRUE(CheckArchiveSignature(Pattern(), 1, 2));
  EXPECT_EQ(MainState().ArchiveMembers, Names{"Caf\u00E9.PAT"});
  RunArchiveTool(kArchiveExtract, 1, true, true, 2);
  EXPECT_EQ(Extracted(), Names{"Caf\u00E9.PAT"});
  EXPECT_EQ(ExtractedText("Caf\u00E9.PAT"), "cafe");
}

// Bzip2 has one stream and no member list; the name is the archive's own without its last ending,
// here in capitals: X.PAT.BZ2 gives X.PAT.
TEST_F(ArchiveFixture, ABzip2MemberIsNamedByTheArchiveWithoutAListing) {
  const std::string made = MakeArchive("X.PAT.bz2", {{"X.PAT", "plain"}}, {"-tbzip2"});
  const std::string archive = root_.File("X.PAT.BZ2");
  std::filesystem::rename(made, archive);
  Select(archive);
  ASSERT_TRUE(CheckArchiveSignature(Pattern(), 4, 2));
  EXPECT_EQ(MainState().ArchiveMembers, Names{"X.PAT"});
  RunArchiveTool(kArchiveExtract, 1, true, true, 2);
  EXPECT_EQ(Extracted(), Names{"X.PAT"});
  EXPECT_EQ(ExtractedText("X.PAT"), "plain");
}

TEST_F(ArchiveFixture, ABzip2ListingRunsNoTool) {
  MainState().SevenZipPath = MakeRecordingTool("");
  const std::string archive = root_.File("X.PAT.BZ2");
  // Four bytes of signature and no data: enough, because the member's name is taken from the path
  // and nothing is unpacked.
  WriteBytes(archive, "BZh9");
  Select(archive);
  ASSERT_TRUE(CheckArchiveSignature(Pattern(), 4, 2));
  EXPECT_EQ(MainState().ArchiveMembers, Names{"X.PAT"});
  EXPECT_FALSE(ToolRan());
}

TEST_F(ArchiveFixture, LinksAndClimbingNamesStayOutside) {
  // A link to a file outside, stored as a link, and a name patched to
  // climb out of the extraction folder.
  const std::filesystem::path outside = root_.Path() / "secret.pat";
  WriteBytes(outside.string(), "outside");
  const std::filesystem::path source = root_.Path() / "linked";
  std::filesystem::create_directories(source);
  std::filesystem::create_symlink(outside, source / "link.pat");
  WriteBytes((source / "xxxup.pat").string(), "climber");
  // A link to a folder outside, and a member renamed to pass through it.
  const std::filesystem::path outside_folder = root_.Path() / "outside";
  std::filesystem::create_directories(outside_folder);
  std::filesystem::create_symlink(outside_folder, source / "Y.pat");
  WriteBytes((source / "X.pat" / "through.pat").string(), "through");
  const std::string archive = root_.File("links.zip");
  // -snl stores symbolic links as links; without it 7z would pack the contents of the files they
  // point to, and the archive would hold no link to test.
  RunProgram({"7z", "a", "-bd", "-tzip", "-snl", "--", archive, (source / "link.pat").string(),
              (source / "xxxup.pat").string(), (source / "Y.pat").string(), (source / "X.pat").string()});
  std::string bytes = ReadWholeFile(archive);
  for (std::size_t at = bytes.find("xxxup.pat"); at != std::string::npos; at = bytes.find("xxxup.pat")) {
    // Three letters give way to three, "xxxup.pat" to "../up.pat", so the lengths and offsets in
    // the ZIP stay valid in every place the name occurs.
    bytes.replace(at, 3, "../");
  }
  for (std::size_t at = bytes.find("X.pat/"); at != std::string::npos; at = bytes.find("X.pat/")) bytes[at] = 'Y';
  WriteBytes(archive, bytes);
  Select(archive);
  ASSERT_TRUE(CheckArchiveSignature(Pattern(), 1, 2));
  RunArchiveTool(kArchiveExtract, 1, true, true, 2);
  // Whether such members are dropped or come out as plain files is left open; what does come out
  // may be no link and may not show the outside file's text.
  for (const std::string& name : Extracted()) {
    struct stat info {};
    // lstat looks at the entry itself; stat would follow a link and report the regular file behind
    // it.
    ASSERT_EQ(::lstat((extraction_ / name).c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
    EXPECT_NE(ExtractedText(name), "outside") << name;
  }
  EXPECT_FALSE(std::filesystem::exists(work_ / "up.pat"));
  EXPECT_FALSE(std::filesystem::exists(root_.Path() / "work" / "up.pat"));
  // Unpacking through the link would have overwritten this file.
  EXPECT_EQ(ReadWholeFile(outside), "outside");
  EXPECT_TRUE(std::filesystem::is_empty(outside_folder));
  EXPECT_TRUE(WorkLeftovers().empty());
}

// Only the contents go: the folder itself has to stay for the next extraction.
TEST_F(ArchiveFixture, EmptyingLeavesTheFolder) {
  WriteBytes((extraction_ / "a.pat").string(), "a");
  RunArchiveTool(kArchiveEmpty, 0, false, false, 2);
  EXPECT_TRUE(std::filesystem::is_directory(extraction_));
  EXPECT_TRUE(Extracted().empty());
}

TEST_F(ArchiveFixture, AnotherArchiveThanTheListedOneExtractsNothing) {
  const std::string first = MakeUsualArchive("first.zip");
  const std::string second = MakeArchive("second.zip", {{"other.pat", "x"}}, {"-tzip"});
  Select(first);
  ASSERT_TRUE(CheckArchiveSignature(Pattern(), 1, 2));
  // Changed directly and without a new check, so the members known are still those of first.zip.
  // Extracting now would apply one archive's listing to another, and the run has to refuse.
  MainState().CurrentPatternPath = second;
  RunArchiveTool(kArchiveExtract, 1, true, true, 2);
  EXPECT_TRUE(Extracted().empty());
}

}  // namespace
}  // namespace archive_test
