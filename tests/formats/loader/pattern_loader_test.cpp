// The loader with fake readers, window and archives: the tries by extension
// and their resets, containers and their members, archives, and loads into
// a scratch model.
#include "formats/pattern_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "drawing/sewing_state.h"
#include "formats/embroidery/dst_test_encoder.h"
#include "formats/format_families.h"
#include "formats/pattern_file_limit.h"
#include "formats/supported_versions.h"
#include "loader_fakes.h"
#include "mainwindow/info_pages.h"
#include "mainwindow/pattern_info.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/record_limits.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"

namespace {

using namespace loader_test;
using Calls = std::vector<std::string>;

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    MainState().LanguagesFolder = (SourceFolder() / "resources/Languages").string();
    Setting() = Settings{};
    Setting().Language = "English";
    LoadLanguage();
    ExportRun() = ExportRunState{};
    Fakes() = FakeReaders{};
    ResetPattern();
    SetLoaderWindowPort(&window_);
    SetArchivePort(&archives_);
    SetMessagePort(&questions_);
    questions_.log = &window_.calls;
  }
  void TearDown() override {
    SetLoaderWindowPort(nullptr);
    SetArchivePort(nullptr);
    SetMessagePort(nullptr);
    ResetPattern();
    MainState() = MainWindowState{};
  }
  // Loads a file of that name into the shown pattern.
  std::int16_t Load(const std::string& name, bool load_only = false) {
    MainState().CurrentPatternPath = "/patterns/" + name;
    ResetPattern();
    LoadPatternFile(Pattern(), load_only, FakeTable());
    return Pattern().LoadedFormatFamily;
  }
  void Answer(int id, bool yes = true) { Fakes().answers[static_cast<std::size_t>(id)] = yes; }

  RecordingWindow window_;
  RecordingArchives archives_;
  AnsweringQuestions questions_;
};

TEST_F(LoaderTest, PatTriesEachProductAfterAReset) {
  EXPECT_EQ(Load("rose.pat"), 0);
  EXPECT_EQ(Fakes().calls, (Calls{"1", "2", "3"}));  // none found the model dirty
  EXPECT_EQ(window_.calls, Calls{"ShowLoadedPattern"});

  Fakes().calls.clear();
  Answer(kPatternMakerPat);
  EXPECT_EQ(Load("rose.PAT"), family::kPatternMakerPat);
  EXPECT_EQ(Fakes().calls, (Calls{"1", "2"}));

  Fakes().calls.clear();
  Answer(kPatternMakerPat, false);
  Answer(kQuiltPat);
  EXPECT_EQ(Load("path.pat"), family::kQuilting);
  EXPECT_EQ(Fakes().calls, (Calls{"1", "2", "3"}));
}

TEST_F(LoaderTest, TxtIsAQuiltingPathOrATextPage) {
  EXPECT_EQ(Load("notes.txt"), 0);
  Fakes().calls.clear();
  Answer(kTextPage);
  EXPECT_EQ(Load("notes.txt"), family::kTextPage);
  EXPECT_EQ(Fakes().calls, (Calls{"4", "5"}));
  Fakes().calls.clear();
  Answer(kQuiltTxt);
  EXPECT_EQ(Load("path.txt"), family::kQuilting);
  EXPECT_EQ(Fakes().calls, Calls{"4"});
}

TEST_F(LoaderTest, CrossStitchProPackageTestKeepsTheModel) {
  Answer(kXsmProbe);
  EXPECT_EQ(Load("a.xsm"), family::kXSProXsmPackage);
  EXPECT_EQ(Fakes().calls, Calls{"6"});  // a package is not read
  Fakes().calls.clear();
  Answer(kXsmProbe, false);
  Answer(kXsmRead);
  EXPECT_EQ(Load("a.xsm"), family::kXSProXsm);
  EXPECT_EQ(Fakes().calls, (Calls{"6", "7 dirty"}));  // no reset after the package test
  Fakes().calls.clear();
  Answer(kXspProbe);
  EXPECT_EQ(Load("a.xsp"), family::kXSProXspPackage);
  Fakes().calls.clear();
  Answer(kXspProbe, false);
  Answer(kXspRead);
  EXPECT_EQ(Load("a.xsp"), family::kXSProXsp);
  EXPECT_EQ(Fakes().calls, (Calls{"8", "9 dirty"}));
}

TEST_F(LoaderTest, OwnDesignKeepsTheFamilyItStores) {
  Answer(kUxs);
  EXPECT_EQ(Load("mine.uxs"), 8);
}

TEST_F(LoaderTest, UnknownExtensionReadsNothing) {
  EXPECT_EQ(Load("letter.doc"), 0);
  EXPECT_TRUE(Fakes().calls.empty());
  EXPECT_EQ(window_.calls, Calls{"ShowLoadedPattern"});
}

TEST_F(LoaderTest, ArchiveDuringAnExportIsLeftAlone) {
  ExportRun().ExportRunning = true;
  EXPECT_EQ(Load("set.zip"), 0);
  EXPECT_TRUE(archives_.calls.empty());
  EXPECT_TRUE(MainState().ArchiveSkippedInExport);
  EXPECT_EQ(window_.calls, Calls{"ShowLoadedPattern"});  // the display's page 5
  // The next load starts afresh.
  ExportRun().ExportRunning = false;
  Load("rose.pat");
  EXPECT_FALSE(MainState().ArchiveSkippedInExport);
}

struct ArchiveCase {
  const char* name;
  std::string file;
  std::int16_t archives;   // the setting
  int members;
  bool in_extracted;       // PreviousFolder set
  int answer;
  Calls window;
  Calls archive_calls;
};

class ArchivePages : public LoaderTest, public ::testing::WithParamInterface<ArchiveCase> {};

TEST_P(ArchivePages, ShowTheirPage) {
  const ArchiveCase& c = GetParam();
  Setting().Archives = c.archives;
  archives_.members = c.members;
  questions_.answer = c.answer;
  if (c.in_extracted) MainState().PreviousFolder = "/patterns";
  EXPECT_EQ(Load(c.file), family::kArchive);
  EXPECT_EQ(window_.calls, c.window);
  EXPECT_EQ(archives_.calls, c.archive_calls);
  EXPECT_FALSE(MainState().PatternDisplayed);
  const bool asks = c.archives == 1 && c.members > 0 && !c.in_extracted;
  EXPECT_EQ(questions_.questions, asks ? std::vector<int>{1} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ArchivePages,
    ::testing::Values(
        // The question stands over the archive's row with nothing of the
        // file shown before.
        ArchiveCase{"AskedAndDeclined", "set.zip", 1, 2, false, kAnswerNo,
                    {"ShowSelectionBeforeQuestion", "AskQuestion 1", "BuildPatternInfo", "ShowInfoPage 9"},
                    {"CheckArchiveSignature 1 2"}},
        ArchiveCase{"AskedAndOpened", "set.7z", 1, 2, false, kAnswerYes,
                    {"ShowSelectionBeforeQuestion", "AskQuestion 1"},
                    {"CheckArchiveSignature 2 2", "BrowseExtractedArchive"}},
        ArchiveCase{"NothingInside", "set.rar", 1, 0, false, kAnswerYes, {"BuildPatternInfo", "ShowInfoPage 10"},
                    {"CheckArchiveSignature 3 2"}},
        ArchiveCase{"Listed", "set.bz2", 2, 3, false, kAnswerNo,
                    {"SetPreviousFolderCaption", "BuildPatternInfo", "ShowInfoPage 11"},
                    {"CheckArchiveSignature 4 2"}},
        ArchiveCase{"NotOpened", "set.zip", 0, 3, false, kAnswerNo, {"BuildPatternInfo", "ShowInfoPage 12"},
                    {"CheckArchiveSignature 1 2"}},
        ArchiveCase{"InsideAnExtractedArchive", "set.zip", 1, 3, true, kAnswerYes,
                    {"BuildPatternInfo", "ShowInfoPage 16"}, {"CheckArchiveSignature 1 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Opened, but nothing was extracted (refused past the limit): the browser
// stays, and the archive's page says it was not opened.
TEST_F(LoaderTest, AnArchiveNotExtractedShowsItWasNotOpened) {
  Setting().Archives = 1;
  archives_.members = 2;
  archives_.extracts = false;
  questions_.answer = kAnswerYes;
  EXPECT_EQ(Load("set.zip"), family::kArchive);
  EXPECT_EQ(archives_.calls, (Calls{"CheckArchiveSignature 1 2", "BrowseExtractedArchive"}));
  EXPECT_EQ(window_.calls, (Calls{"ShowSelectionBeforeQuestion", "AskQuestion 1", "BuildPatternInfo", "ShowInfoPage 9"}));
}

TEST_F(LoaderTest, ArchiveListsNothingUntilArchivesCanBeListed) {
  SetArchivePort(nullptr);
  Setting().Archives = 1;
  EXPECT_EQ(Load("set.zip"), family::kArchive);
  EXPECT_EQ(Pattern().LoadedFormatVariant, 1);
  EXPECT_EQ(window_.calls, (Calls{"BuildPatternInfo", "ShowInfoPage 10"}));
  EXPECT_TRUE(questions_.questions.empty());
}

TEST_F(LoaderTest, ContainerListsItsMembersAndReadsTheFirst) {
  Answer(kLibrary);
  Answer(kLibraryMember);
  EXPECT_EQ(Load("set.plb"), family::kPCStitch);
  EXPECT_EQ(MainState().SelectedFileFamily, family::kPCStitchLibrary);
  EXPECT_EQ(Fakes().member_indexes, std::vector<int>{2});  // row 1's item data + 1
  ASSERT_EQ(window_.member_rows.size(), 3u);
  EXPECT_EQ(window_.member_rows[2].Name, "member 3");
  EXPECT_EQ(window_.member_rows[2].ItemData, 3);
  EXPECT_EQ(window_.member_label, "Library of 3 PCStitch\u00AE patterns v7");
  EXPECT_EQ(window_.calls,
            (Calls{"ShowMemberList 3", "SetMemberLabel", "ClearPreviewLabel", "ShowLoadedPattern"}));
  EXPECT_EQ(window_.family_when_preview_label_cleared, family::kLoading);
  // The member list survives the member's load.
  EXPECT_EQ(Pattern().LibraryMembers.Count(), 3);
}

TEST_F(LoaderTest, ContainerOfAnUnsupportedVersionListsNothing) {
  Answer(kLibrary);
  Fakes().container_version = 9;
  EXPECT_EQ(Load("set.plb"), 0);
  EXPECT_EQ(window_.calls, (Calls{"ShowInfoPage 1", "BuildPatternInfo", "EnablePreview off"}));
  EXPECT_TRUE(Fakes().member_indexes.empty());
}

TEST_F(LoaderTest, ContainerWithoutMembersShowsItself) {
  Answer(kLibrary);
  Fakes().container_members = 0;
  EXPECT_EQ(Load("set.plb"), family::kPCStitchLibrary);
  EXPECT_EQ(window_.calls, (Calls{"ShowMemberList 0", "ShowLoadedPattern"}));
}

TEST_F(LoaderTest, ScanOnlyContainerGivesFamilyAndVersionOnly) {
  Answer(kLibrary);
  Answer(kLibraryMember);
  PatternModel scratch;
  scratch.ScanOnlyRead = true;
  MainState().CurrentPatternPath = "/patterns/set.plb";
  LoadPatternFile(scratch, false, FakeTable());
  EXPECT_EQ(scratch.LoadedFormatFamily, family::kPCStitchLibrary);
  EXPECT_EQ(scratch.FileVersionReal, 7);
  EXPECT_TRUE(Fakes().member_indexes.empty());
  EXPECT_TRUE(window_.calls.empty());
  EXPECT_EQ(MainState().SelectedFileFamily, 0);
}

TEST_F(LoaderTest, ScratchLoadLeavesTheShownPatternAndTheWindowAlone) {
  Pattern().PatternTitle = "shown";
  Pattern().LoadedFormatFamily = family::kPCStitch;
  MainState().SelectedFileFamily = family::kVelmorinLibrary;
  MainState().PatternDisplayed = true;
  Answer(kLibrary);
  Answer(kLibraryMember);
  PatternModel scratch;
  MainState().CurrentPatternPath = "/patterns/set.plb";
  LoadPatternFile(scratch, true, FakeTable());
  // A load-only container: its version checked, its first member read.
  EXPECT_EQ(scratch.LoadedFormatFamily, family::kPCStitch);
  EXPECT_EQ(Fakes().member_indexes, std::vector<int>{2});
  EXPECT_EQ(Pattern().PatternTitle, "shown");
  EXPECT_EQ(Pattern().LoadedFormatFamily, family::kPCStitch);
  EXPECT_EQ(MainState().SelectedFileFamily, family::kVelmorinLibrary);
  EXPECT_TRUE(MainState().PatternDisplayed);
  EXPECT_TRUE(window_.calls.empty());

  // Refused by its version: family 0, no member read.
  Fakes().container_version = 5;
  Fakes().member_indexes.clear();
  PatternModel second;
  LoadPatternFile(second, true, FakeTable());
  EXPECT_EQ(second.LoadedFormatFamily, 0);
  EXPECT_TRUE(Fakes().member_indexes.empty());
  EXPECT_TRUE(window_.calls.empty());

  // A plain file and an archive in a scratch model: no display, no archive
  // handling.
  Answer(kPCStitchPat);
  MainState().CurrentPatternPath = "/patterns/rose.pat";
  PatternModel third;
  LoadPatternFile(third, false, FakeTable());
  EXPECT_EQ(third.LoadedFormatFamily, family::kPCStitch);
  MainState().CurrentPatternPath = "/patterns/set.zip";
  PatternModel fourth;
  Setting().Archives = 1;
  LoadPatternFile(fourth, false, FakeTable());
  EXPECT_EQ(fourth.LoadedFormatFamily, family::kArchive);
  EXPECT_TRUE(window_.calls.empty());
  EXPECT_TRUE(questions_.questions.empty());
  EXPECT_EQ(Pattern().PatternTitle, "shown");
}

TEST_F(LoaderTest, LoadOnlyReadsWithoutShowing) {
  Answer(kPCStitchPat);
  EXPECT_EQ(Load("rose.pat", true), family::kPCStitch);
  EXPECT_TRUE(window_.calls.empty());
}

struct MemberCase {
  std::int16_t container;
  int item_data;
  std::int16_t member_index;
  std::int16_t family;
};

TEST_F(LoaderTest, MemberClickReadsTheRowsMember) {
  Answer(kLibraryMember);
  Answer(kVelmorinMember);
  const MemberCase cases[] = {{family::kPCStitchLibrary, 3, 4, family::kPCStitch},
                              {family::kVelmorinLibrary, 3, 4, family::kVelmorinMotif},
                              {family::kPCStitchBorder, 1, 2, family::kPCStitch}};
  for (const MemberCase& c : cases) {
    Fakes().member_indexes.clear();
    MainState().SelectedFileFamily = c.container;
    LoadLibraryMember(Pattern(), c.item_data, FakeTable());
    EXPECT_EQ(Fakes().member_indexes, std::vector<int>{c.member_index}) << c.container;
    EXPECT_EQ(Pattern().LoadedFormatFamily, c.family) << c.container;
  }
  Answer(kLibraryMember, false);
  MainState().SelectedFileFamily = family::kPCStitchLibrary;
  LoadLibraryMember(Pattern(), 1, FakeTable());
  EXPECT_EQ(Pattern().LoadedFormatFamily, 0);
  // Another container reads nothing.
  MainState().SelectedFileFamily = family::kPCStitch;
  Fakes().member_indexes.clear();
  LoadLibraryMember(Pattern(), 1, FakeTable());
  EXPECT_TRUE(Fakes().member_indexes.empty());
  EXPECT_EQ(Pattern().LoadedFormatFamily, 0);
}

TEST_F(LoaderTest, MemberLabelDescribesTheContainerAndItsVersion) {
  PatternModel p;
  p.LibraryMemberCount = 12;
  const struct {
    std::int16_t container;
    const char* expected;
  } labels[] = {{family::kPCStitchLibrary, "Library of 12 PCStitch\u00AE patterns"},
                {family::kPCStitchBorder, "PCStitch\u00AE border file of 12 pattern"},
                {family::kPCStitchFont, "PCStitch\u00AE stitched font of 12 patterns"},
                {family::kPCStitchCustomStitch, "PCStitch\u00AE custom stitch file of 12 pattern"},
                {family::kVelmorinLibrary, "Velmorin motif library of 12 motifs"}};
  for (const auto& l : labels) EXPECT_EQ(MemberListLabel(p, l.container), l.expected);

  const struct {
    const char* text;
    float real;
    std::int32_t number;
    const char* suffix;
  } versions[] = {{"4.0.0.5", 7, 80206, " v4.0.0.5"},
                  {"", 7.5f, 0x1234, " v7.5 (0x1234)"},
                  {"", 0, 80206, " (0x1394E)"},
                  {"", 0, -1, " (0xFFFFFFFF)"},
                  {"", 1.11f, 0, " v1.11"},
                  {"", 0, 0, ""}};
  for (const auto& v : versions) {
    p.FileVersionText = v.text;
    p.FileVersionReal = v.real;
    p.FileVersionNumber = v.number;
    EXPECT_EQ(MemberLabelVersionSuffix(p), v.suffix) << v.suffix;
  }
}

TEST_F(LoaderTest, FamilySpecialValuesGoToPageFive) {
  for (std::int16_t f : {std::int16_t{0}, family::kLoading, family::kXSProXsmPackage, family::kXSProXspPackage,
                         family::kArchive, std::int16_t{97}, std::int16_t{30}}) {
    window_.calls.clear();
    PatternModel p;
    p.LoadedFormatFamily = f;
    p.FileVersionReal = 1;
    EXPECT_FALSE(IsFormatVersionSupported(p, true)) << f;
    EXPECT_EQ(window_.calls, Calls{"ShowInfoPage 5"}) << f;
  }
}

TEST(ArchiveKinds, FollowTheExtension) {
  EXPECT_EQ(ArchiveKind("ZIP"), 1);
  EXPECT_EQ(ArchiveKind("7Z"), 2);
  EXPECT_EQ(ArchiveKind("RAR"), 3);
  EXPECT_EQ(ArchiveKind("BZ2"), 4);
  EXPECT_EQ(ArchiveKind("PAT"), 0);
}

}  // namespace

namespace {

// A file a real reader takes but cannot finish is called damaged, by its
// caption as by its page, and its caption shows none of the figures the
// failed read left behind; a file no reader takes is still "not recognised".
TEST_F(LoaderTest, AFileTakenButNotFinishedIsCalledDamaged) {
  TempFolder folder;
  const std::string whole = ReadWholeFile(SourceFolder() / "tests/formats/uxs/fixtures/chart.uxs");
  struct Case {
    std::string contents;
    bool damaged;
  };
  for (const Case& c : {Case{whole.substr(0, whole.size() / 2), true}, Case{"Dear Ann, ...", false}}) {
    MainState().CurrentPatternPath = folder.File("cut.uxs");
    std::ofstream(MainState().CurrentPatternPath, std::ios::binary | std::ios::trunc) << c.contents;
    ResetPattern();
    LoadPatternFile(Pattern());
    EXPECT_EQ(Pattern().LoadedFormatFamily, 0);
    EXPECT_EQ(MainState().ReadNotFinished, c.damaged);
    BuildPatternInfo(Pattern());
    EXPECT_EQ(MainState().PatternCaption,
              GetText(c.damaged ? text_key::kCaptionDamaged : text_key::kCaptionUnknown));
    const std::vector<InfoLine> page = InfoPageLines(5, 4000);
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[2].Text, GetText(c.damaged ? text_key::kPageDamagedFile : text_key::kPageNotRecognised));
  }
}

// A stitch file that holds no stitch is no design: it is called damaged,
// not shown as an empty canvas.
TEST_F(LoaderTest, AStitchFileWithoutStitchesIsCalledDamaged) {
  TempFolder folder;
  std::string dst_header = "LA:empty\r";
  dst_header.resize(512, ' ');
  const std::pair<const char*, std::string> cases[] = {
      {"empty.dst", dst_header + std::string("\x00\x00\xF3", 3)},
      {"empty.exp", std::string("\x80\x80\x00\x00", 4)},
  };
  for (const auto& [name, contents] : cases) {
    MainState().CurrentPatternPath = folder.File(name);
    std::ofstream(MainState().CurrentPatternPath, std::ios::binary | std::ios::trunc) << contents;
    ResetPattern();
    LoadPatternFile(Pattern());
    EXPECT_EQ(Pattern().LoadedFormatFamily, 0) << name;
    EXPECT_TRUE(MainState().ReadNotFinished) << name;
    const std::vector<InfoLine> page = InfoPageLines(5, 4000);
    ASSERT_EQ(page.size(), 3u) << name;
    EXPECT_EQ(page[2].Text, GetText(text_key::kPageDamagedFile)) << name;
    BuildPatternInfo(Pattern());
    EXPECT_EQ(MainState().PatternCaption, GetText(text_key::kCaptionDamaged)) << name;
  }
}

// A file the system will not open: its page says why instead of "not
// recognised", and its caption above the page says it cannot be opened. A
// file the user may not read (mode 000) is opened as an ordinary user (a
// child process, as root's reads pass the mode by), beside a readable file
// the readers refuse; a file gone since the click needs no such user.
TEST_F(LoaderTest, AFileTheSystemWillNotOpenSaysWhy) {
  TempFolder folder;
  const std::string locked = folder.File("locked.uxs");
  const std::string junk = folder.File("junk.uxs");
  std::ofstream(locked, std::ios::binary) << "locked";
  std::ofstream(junk, std::ios::binary) << "Dear Ann, ...";
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  // The page's line under its heading, and the caption above it.
  const auto page_line = [](const std::string& path) {
    MainState().CurrentPatternPath = path;
    ResetPattern();
    LoadPatternFile(Pattern());
    const std::vector<InfoLine> page = InfoPageLines(5, 4000);
    BuildPatternInfo(Pattern());
    return (page.size() == 3 ? page[2].Text : "<" + std::to_string(page.size()) + " lines>") + " | " +
           MainState().PatternCaption;
  };
  const std::string not_opened = " | " + GetText(text_key::kCaptionNotOpened);
  const std::string not_permitted = GetText(text_key::kPageFileNotOpened, GetText(text_key::kReasonPermissionDenied));
  const std::string not_recognised = GetText(text_key::kPageNotRecognised) + " | " + GetText(text_key::kCaptionUnknown);
  EXPECT_EQ(RunUnprivileged([&] { return page_line(locked) + "\n" + page_line(junk); }),
            not_permitted + not_opened + "\n" + not_recognised);
  EXPECT_EQ(not_permitted, "This file cannot be opened: permission denied.");
  EXPECT_EQ(GetText(text_key::kCaptionNotOpened), "File cannot be opened");

  EXPECT_EQ(page_line(folder.File("gone.uxs")),
            GetText(text_key::kPageFileNotOpened, GetText(text_key::kReasonGone)) + not_opened);
  EXPECT_EQ(page_line(junk), not_recognised);
  EXPECT_EQ(MainState().ReadOpenError, 0);
}

// A file larger than any pattern file is not read, and its page says why,
// with the limit the program takes (256 MiB, 268,435,456 bytes).
TEST_F(LoaderTest, AFileTooLargeToReadIsCalledSo) {
  TempFolder folder;
  MainState().CurrentPatternPath = folder.File("huge.dst");
  std::ofstream(MainState().CurrentPatternPath, std::ios::binary) << "LA:huge";
  std::filesystem::resize_file(MainState().CurrentPatternPath, std::uintmax_t{300} * 1024 * 1024);  // sparse
  ResetPattern();
  LoadPatternFile(Pattern());
  EXPECT_EQ(Pattern().LoadedFormatFamily, 0);
  EXPECT_TRUE(MainState().ReadTooLarge);
  const std::vector<InfoLine> page = InfoPageLines(5, 4000);
  ASSERT_EQ(page.size(), 3u);
  EXPECT_EQ(page[2].Text, "This file is larger than any pattern file (256 MiB), so it was not read.");
  EXPECT_EQ(kMaxPatternFileBytes, 268'435'456);
  BuildPatternInfo(Pattern());
  EXPECT_EQ(MainState().PatternCaption, GetText(text_key::kCaptionTooLarge));
}

// A design a reader stops at one of the program's own limits is called too
// large to read, by its caption as by its page, which says the limit: more
// stitches than a design may have, a design taller than the program reads
// (its pen running off, or its span too wide from the middle out).
TEST_F(LoaderTest, ADesignPastTheProgramsLimitsIsCalledTooLargeToRead) {
  TempFolder folder;
  const std::string header = DstHeaderBytes(0, 0, 0, 0, 0);
  std::string many = header;
  many.reserve(header.size() + 3 * (std::size_t{kMaxPatternRecords} + 2));
  for (int i = 0; i <= kMaxPatternRecords / 2; ++i)
    many += EncodeDstRecord(10, 0, DstTestKind::kStitch) + EncodeDstRecord(-10, 0, DstTestKind::kStitch);
  std::string tall = header;
  for (int i = 0; i < 330; ++i) tall += EncodeDstRecord(0, 121, DstTestKind::kStitch);  // 3.99 m up
  std::string centred = header;
  for (int i = 0; i < 165; ++i) centred += EncodeDstRecord(0, -121, DstTestKind::kJump);
  for (int i = 0; i < 330; ++i) centred += EncodeDstRecord(0, 121, DstTestKind::kStitch);  // -2 m .. +2 m
  const std::string too_many =
      "It holds more than 4 million stitches, points, back stitches or knots of one kind: more than the program reads.";
  const std::string too_tall =
      "It is larger than the program reads: a machine-embroidery or quilting design may be at most 3.27 m wide and "
      "high.";
  const struct {
    const char* name;
    const std::string& bytes;
    std::string line;
  } cases[] = {{"many.dst", many, too_many}, {"tall.dst", tall, too_tall}, {"centred.dst", centred, too_tall}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainState().CurrentPatternPath = folder.File(c.name);
    std::ofstream(MainState().CurrentPatternPath, std::ios::binary) << c.bytes + DstEndRecord();
    ResetPattern();
    LoadPatternFile(Pattern());
    EXPECT_EQ(Pattern().LoadedFormatFamily, 0);
    const std::vector<InfoLine> page = InfoPageLines(5, 4000);
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[2].Text, c.line);
    BuildPatternInfo(Pattern());
    EXPECT_EQ(MainState().PatternCaption, "File too large to read");
  }
}

// A text beside a stitch design that is too large to be its worksheet names
// no thread: the design is read all the same, with colours from elsewhere,
// whatever its format.
TEST_F(LoaderTest, AWorksheetTooLargeToReadLeavesTheDesignRead) {
  TempFolder folder;
  const std::filesystem::path fixtures = SourceFolder() / "tests/formats/embroidery/fixtures";
  for (const char* name : {"dst/two_colours.dst", "exp/escapes.exp", "jef/colours.jef", "ksm/flags.ksm",
                           "xxx/long_moves.xxx"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path source = fixtures / name;
    MainState().CurrentPatternPath = folder.File(source.filename().string());
    std::filesystem::copy_file(source, MainState().CurrentPatternPath);
    const std::string sheet = folder.File(source.stem().string() + ".txt");
    std::ofstream(sheet, std::ios::binary) << "Product Name: " << source.stem().string() << "\r\n";
    std::filesystem::resize_file(sheet, std::uintmax_t{16} * 1024 * 1024 + 1);  // sparse
    ResetPattern();
    LoadPatternFile(Pattern());
    EXPECT_EQ(Pattern().LoadedFormatFamily, family::kEmbroidery);
    EXPECT_FALSE(MainState().ReadNotFinished);
    EXPECT_GT(Pattern().EmbroideryStitchCount(), 0);
  }
}

// A PC Quilter TXT that a limit of the program stops is too large to read,
// by its page and caption: never a text page of its numbers. The page says
// the limit met: a DXF drawing of more drawing units than the program reads
// is not said to pass the largest size of a design, to which a drawing
// within those units is drawn smaller.
TEST_F(LoaderTest, AFilePastALimitIsNoTextPageAndSaysTheLimit) {
  TempFolder folder;
  std::string many = "CR 100000\r\n";  // 50 points a hundred thousand times over
  for (int i = 0; i < 50; ++i) many += std::to_string(i % 5) + " " + std::to_string(i / 5) + "\r\n";
  const std::string units =
      "0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n0\n20\n0\n9\n$EXTMAX\n10\n32768\n20\n245\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n32768\n21\n245\n0\nENDSEC\n0\nEOF\n";
  const struct {
    const char* name;
    std::string text;
    ReadLimit limit;
    std::string line;
  } cases[] = {
      {"wide.txt", "0 0\r\n130 0\r\n130 1\r\n", ReadLimit::kDesignSide,
       GetText(text_key::kPageDesignTooLarge, "3.27")},  // 3.30 m
      {"many.txt", many, ReadLimit::kRecords, GetText(text_key::kPageTooManyRecords, "4")},
      {"wide.dxf", units, ReadLimit::kDrawingUnits, GetText(text_key::kPageDrawingTooLarge, "32767")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainState().CurrentPatternPath = folder.File(c.name);
    std::ofstream(MainState().CurrentPatternPath, std::ios::binary) << c.text;
    ResetPattern();
    LoadPatternFile(Pattern());
    EXPECT_EQ(Pattern().LoadedFormatFamily, 0);
    EXPECT_EQ(MainState().ReadLimitMet, c.limit);
    const std::vector<InfoLine> page = InfoPageLines(5, 4000);
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[2].Text, c.line);
    BuildPatternInfo(Pattern());
    EXPECT_EQ(MainState().PatternCaption, GetText(text_key::kCaptionTooLarge));
  }
}

// A drawing whose first line starts at its origin, as CAD drawings often
// do, is shown whole: an L of two joining lines, 10 x 10 mm, in three
// points.
TEST_F(LoaderTest, ADrawingFromItsOriginIsShownAtItsSize) {
  TempFolder folder;
  MainState().CurrentPatternPath = folder.File("l.dxf");
  std::ofstream(MainState().CurrentPatternPath, std::ios::binary)
      << "0\nSECTION\n2\nENTITIES\n"
      << "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n"
      << "0\nLINE\n8\n0\n10\n10\n20\n0\n11\n10\n21\n10\n"
      << "0\nENDSEC\n0\nEOF\n";
  ResetPattern();
  LoadPatternFile(Pattern());
  ASSERT_NE(Pattern().LoadedFormatFamily, 0);
  EXPECT_EQ(Pattern().EmbroideryStitchCount(), 3);
  BuildPatternInfo(Pattern());
  const std::string& caption = MainState().PatternCaption;
  EXPECT_NE(caption.find(" drawing - 10x10 mm - 1 colour"), std::string::npos) << caption;
}

// A file of the program's own format is shown as its own reader read it: a
// source version it stores is no version refused, and a source that names
// no product leaves no placeholder in the caption, which names the
// program's own format.
TEST_F(LoaderTest, OwnFormatFilesAreShownAsTheyWereRead) {
  const std::filesystem::path fixtures = SourceFolder() / "tests/formats/uxs/fixtures";
  const struct {
    const char* name;
    std::string caption;
  } cases[] = {{"version_10000.uxs", "Tolvarenne pattern - 3 x 2 stitches - 2 colours"},
               {"quilt.uxs", "Tolvarenne design - 100x80 mm - 1 colour"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainState().CurrentPatternPath = (fixtures / c.name).string();
    ResetPattern();
    LoadPatternFile(Pattern());
    EXPECT_NE(Pattern().LoadedFormatFamily, 0);
    EXPECT_EQ(CheckFormatVersion(Pattern()), VersionVerdict::kSupported);
    BuildPatternInfo(Pattern());
    EXPECT_EQ(MainState().PatternCaption, c.caption);
  }
  // The same source version read by its own reader is still refused.
  ResetPattern();
  Pattern().LoadedFormatFamily = family::kPatternMakerPat;
  Pattern().FileVersionReal = 8;
  EXPECT_EQ(CheckFormatVersion(Pattern()), VersionVerdict::kUnsupportedVersion);
}

}  // namespace
