/*
 * Checks the text, caption, alignment and flags composed for message and question codes. Most
 * cases take SampleInputs, change the fields that matter and compare with texts built by Echo,
 * which shows the chosen key and its parameters instead of real wording. Others go through
 * GatherMessageInputs, which reads global program state and looks at files, or through ShowMessage
 * and AskQuestion with a port of their own. The fixture puts back the language state alone;
 * export, window and list state is for each case to set.
 */
#include "services/message_catalog.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/text_fields.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"
#include "message_test_texts.h"
#include "model/export_state.h"
#include "model/format_catalog.h"
#include "model/main_state.h"
#include "model/message_inputs.h"
#include "services/dialog_state.h"
#include "services/language_texts.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/work_lists.h"

namespace {

namespace tk = text_key;
namespace mc = message_code;
namespace qc = question_code;

// Puts the text between guillemets, written as UTF-8 bytes, which is how the composed messages
// quote names. A parameter expected without Q is one the message shows bare, such as a count or a
// reason.
std::string Q(const std::string& text) { return "\xC2\xAB" + text + "\xC2\xBB"; }

// Program state that names every parameter apart.
MessageInputs SampleInputs() {
  MessageInputs in;
  in.Language = "English";
  in.ExportTo = "/exports";
  // Several values are picked for the table of codes below: format 4 comes out as "TIF
  // (multipage)" and print error 3 as the third print failure text. The current pattern and the
  // dialog result differ in case alone, as in a rename that changes just the case.
  in.PPFmtPag = 4;
  in.PaletteMissingFont = "Fancy";
  in.SearchFolders = {"/first", "/second"};
  in.MessageArgument = "/argument";
  in.FilesToReplace = {"/argument"};
  // Two free slots whose meaning depends on the code: a count, a size, a reason or a second name.
  // Cases below overwrite them with what their message expects.
  in.MessageFigures = {"12", "34"};
  in.PageCounter = 7;
  in.PrintErrorState = 3;
  in.ArchiveMemberCount = 12;
  in.CurrentPatternPath = "/patterns/rose.pat";
  in.DialogResultText = "Rose.pat";
  in.FileInfoText = "Path: /patterns/rose.pat\nSize: 10";
  in.CommandLine = "--bad";
  in.DmcTablePath = "/floss/DmcFls1.tbl";
  in.DmcCodesPath = "/floss/DmcFls3.tbl";
  in.UpdateSetupName = "Tolvarenne-1.19.00-setup.exe";
  in.UpdateVersionText = "1.19.00";
  in.ExportOutputPath = "/exports/out.pat";
  in.PlainLines = {"note one", "note two"};
  return in;
}

class MessageCatalogTest : public testing::Test {
 protected:
  void SetUp() override { UseEchoTexts(); }
  // The language state is global; left in place, the echo texts would answer GetText in whichever
  // test runs next in this process.
  void TearDown() override { Languages() = LanguageTextState{}; }
};

// The caption a case expects; CaptionText turns it into the echoed general, error or question
// caption.
enum Caption { kG, kE, kQ };

// Messages and questions are composed by different functions, so a row has to say which one its
// code belongs to. The rows of the table leave the alignment at its default, centred.
struct Case {
  int code;
  bool question;
  std::string text;
  Caption caption;
  std::int16_t alignment = kAlignCentre;
};

std::string CaptionText(Caption caption) {
  return caption == kG ? Echo(tk::kGeneralCaption) : caption == kE ? Echo(tk::kErrorCaption) : Echo(tk::kQuestionCaption);
}

// All rows are composed from the same inputs, so the text shows which fields a code reads. Most
// paths come quoted, but the two favourites messages show theirs bare. The rename messages name
// the last part of a path: "/argument" becomes "argument" and "/patterns/rose.pat" becomes
// "rose.pat".
TEST_F(MessageCatalogTest, EveryCodeOnTheTable) {
  // When one search folder is left out, it is named first and the one that covers it second, so
  // the two rows on overlapping folders swap their parameters. The row for members not extracted
  // has no names to list: its count is 0 and "%4" stays, because GetText leaves the mark of an
  // empty parameter as it is. The second figure goes into a sentence of its own there.
  const std::vector<Case> cases = {
      {mc::kExportFolderRefused, false, Echo(tk::kExportFolderRefused), kG},
      {mc::kNoPrinter, false, Echo(tk::kNoPrinter), kE},
      {mc::kDriveUnreadable, false, Echo(tk::kDriveUnreadableWhy, {"12"}), kG},
      {mc::kExportFolderMissing, false, Echo(tk::kFolderMissing, {Q("/exports")}), kG},
      {mc::kPaletteFontReplaced, false, Echo(tk::kPaletteFontReplaced, {Q("Fancy"), Q("Arial")}), kG},
      {mc::kPageNotes, false, "note one\nnote two\n\n" + Echo(tk::kPageNotesEnd), kG},
      {mc::kNothingFound, false, Echo(tk::kNothingFound), kG},
      {mc::kNameFilterHelp, false, Echo(tk::kNameFilterHelp), kG},
      {mc::kFutureDate, false, Echo(tk::kFutureDate), kG},
      {mc::kFirstSearchFolderMissing, false, Echo(tk::kFolderMissing, {Q("/first")}), kG},
      {mc::kSecondSearchFolderMissing, false, Echo(tk::kFolderMissing, {Q("/second")}), kG},
      {mc::kOnlySecondFolderSearched, false, Echo(tk::kSearchFoldersOverlap, {Q("/first"), Q("/second")}), kG},
      {mc::kOnlyFirstFolderSearched, false, Echo(tk::kSearchFoldersOverlap, {Q("/second"), Q("/first")}), kG},
      {mc::kFirstSearchFolderRefused, false, Echo(tk::kFirstSearchFolderRefused), kG},
      {mc::kSecondSearchFolderRefused, false, Echo(tk::kSecondSearchFolderRefused), kG},
      {mc::kBothSearchFoldersRefused, false, Echo(tk::kBothSearchFoldersRefused), kG},
      {mc::kSearchStopped, false, Echo(tk::kSearchStopped), kG},
      {mc::kPaletteRenderNotice, false, Echo(tk::kPaletteRenderNotice, {"#4001", "#4002", "#4005"}), kG},
      {mc::kFavoriteRemoved, false, Echo(tk::kFavoriteRemoved, {"/argument"}), kG},
      {mc::kFixedFavoriteKept, false, Echo(tk::kFixedFavoriteKept, {"/argument"}), kG},
      {mc::kPagesExported, false, Echo(tk::kPagesExported, {"7", Q("/exports")}), kG},
      {mc::kRenameTargetExists, false, Echo(tk::kRenameTargetExists, {Q("rose.pat"), Q("Rose.pat")}), kG},
      {mc::kRenameFailed, false, Echo(tk::kRenameFailed, {Q("argument"), "12"}), kE},
      {mc::kPaletteSymbolsApplied, false, Echo(tk::kPaletteSymbolsApplied), kG},
      {mc::kSetupReady, false, Echo(tk::kSetupReadyMessage, {Q("/argument")}), kG},
      {mc::kVelmorinTableMissing, false, Echo(tk::kMissingTableFile, {Q("/floss/DmcFls1.tbl"), Q("Velmorin")}), kG},
      {mc::kStitchTableMissing, false, Echo(tk::kMissingTableFile, {Q("/floss/DmcFls3.tbl"), Q("Stitch")}), kG},
      {mc::kBadCommandLine, false, Echo(tk::kBadCommandLine, {Q("--bad")}), kG},
      {mc::kSetupNotVerified, false, Echo(tk::kSetupNotVerified), kG},
      {mc::kNoViewerPdf, false, Echo(tk::kViewerWithoutPdf) + "\n" + Echo(tk::kViewerPdfHint), kG},
      {mc::kPrintFailed, false, Echo(tk::kPrintFailedThird), kE},
      {mc::kNoNewerVersion, false, Echo(tk::kNoNewerVersion), kG},
      {mc::kDownloadFailed, false, Echo(tk::kDownloadFailed, {Q("Tolvarenne-1.19.00-setup.exe")}), kG},
      {mc::kUpdateNotChecked, false, Echo(tk::kUpdateNotChecked, {Q("/argument"), "12"}), kE},
      {mc::kSearchReportKept, false, Echo(tk::kSearchReportKept, {Q("/argument")}), kG},
      {mc::kNotOpened, false, Echo(tk::kNotOpened, {Q("/argument")}), kE},
      {mc::kNameTakenMeanwhile, false, Echo(tk::kNameTakenMeanwhile, {Q("/argument")}), kE},
      {mc::kSearchReportNotWritten, false, Echo(tk::kOutputNotWrittenWhy, {Q("/argument"), "12"}), kE},
      {mc::kProgramNotStartedAsAccount, false, Echo(tk::kProgramNotStartedAsAccount, {Q("/argument"), Q("12"), "34"}),
       kE},
      {mc::kArchiveTooLarge, false, Echo(tk::kArchiveTooLarge, {Q("/argument"), "12", "34"}), kE},
      {mc::kArchiveNoRoom, false, Echo(tk::kArchiveNoRoom, {Q("/argument"), "12", "34"}), kE},
      {mc::kArchiveOverrun, false, Echo(tk::kArchiveOverrun, {Q("/argument"), "12", "34"}), kE},
      {mc::kArchiveMembersLeftOut, false, Echo(tk::kArchiveMembersLeftOut, {Q("/argument"), "12", "34"}), kE},
      {mc::kFolderNotOpened, false, Echo(tk::kFolderNotOpened, {Q("/argument"), "12"}), kE},
      {mc::kSettingsNotSaved, false, Echo(tk::kSettingsNotSaved, {Q("/argument"), "12"}), kE},
      {mc::kSettingsNotRead, false, Echo(tk::kSettingsNotRead, {Q("/argument"), "12"}), kE},
      {mc::kJournalSetAside, false, Echo(tk::kJournalSetAside, {Q("/argument"), "12", Q("34")}), kE},
      {mc::kHiddenFilesLeft, false, Echo(tk::kHiddenFilesLeft, {Q("/argument")}), kE},
      {mc::kArchiveNotStarted, false, Echo(tk::kArchiveNotStarted, {Q("/argument"), Q("12"), "34"}), kE},
      {mc::kArchiveNotListed, false, Echo(tk::kArchiveNotListed, {Q("/argument")}), kE},
      {mc::kArchiveMembersNotExtracted, false,
       Echo(tk::kArchiveMembersNotExtracted, {Q("/argument"), "0", "12", "%4"}) + "\n" +
           Echo(tk::kArchiveExtractionStopped, {"34"}),
       kE},
      {mc::kArchiveNotExtracted, false, Echo(tk::kArchiveNotExtracted, {Q("/argument"), "12"}), kE},
      {mc::kPasswordKeyRefused, false, Echo(tk::kPasswordKeyRefused, {Q("/argument")}), kE},
      {mc::kPasswordNotOpened, false, Echo(tk::kPasswordNotOpened, {Q("/argument")}), kE},
      {mc::kPasswordNotRemembered, false, Echo(tk::kPasswordNotRemembered, {Q("/argument")}), kE},
      {mc::kPrintedFileNotWritten, false, Echo(tk::kPrintedFileNotWrittenWhy, {Q("/argument"), "12"}), kE},
      {mc::kPrintedFileSpoolFailed, false, Echo(tk::kPrintedFileSpoolFailed, {Q("/argument"), Q("12"), "34"}), kE},
      {mc::kPrintQueueSpoolFailed, false, Echo(tk::kPrintQueueSpoolFailed, {Q("/argument"), Q("12"), "34"}), kE},
      {qc::kOpenArchive, true, Echo(tk::kOpenArchiveQuestion, {"12"}), kQ},
      {qc::kEmptyExportFolder, true, Echo(tk::kEmptyExportFolderQuestion, {Q("/exports")}), kQ},
      {qc::kPrintManyPages, true, Echo(tk::kPrintManyPagesQuestion), kQ},
      {qc::kSearchReport, true, Echo(tk::kSearchReportQuestion), kQ},
      // The one file Yes replaces: the output or a file written beside it.
      {qc::kOverwriteExport, true, Echo(tk::kOverwriteQuestion, {Q("/argument")}), kQ},
      {qc::kRaiseMargin, true, Echo(tk::kRaiseMarginQuestion), kQ},
      {qc::kSymbolNotInFont, true, Echo(tk::kSymbolNotInFontQuestion), kQ},
      {qc::kExportPages, true, Echo(tk::kExportPagesQuestion, {"7", "TIF (multipage)", Q("/exports")}), kQ},
  };
  const MessageInputs in = SampleInputs();
  for (const Case& c : cases) {
    SCOPED_TRACE((c.question ? "question " : "message ") + std::to_string(c.code));
    const MessageContent content = c.question ? ComposeQuestion(c.code, in) : ComposeMessage(c.code, in);
    EXPECT_EQ(content.Text, c.text);
    EXPECT_EQ(content.Caption, CaptionText(c.caption));
    EXPECT_EQ(content.Alignment, c.alignment);
    EXPECT_EQ(content.Question, c.question);
    // The second column and the flags belong to other messages, such as the export report and the
    // about box, so none of these codes may set them.
    EXPECT_TRUE(content.SideText.empty());
    EXPECT_EQ(content.Flags, 0);
  }
}

// A stopped set that could not be made whole: the files left as they are,
// then, each in a sentence of its own, the files the start put back, those
// it finished and those it removed; the sentence on hidden names only when
// one is listed.
// Message 5 names the reason only where there is one (a disk that does
// not answer).
TEST_F(MessageCatalogTest, AnUnreadableDriveSaysWhyOnlyWithAReason) {
  MessageInputs in = SampleInputs();
  // An empty reason has to choose another key: GetText would leave "%1" standing in the text that
  // asks for one.
  in.MessageFigures = {"", ""};
  EXPECT_EQ(ComposeMessage(mc::kDriveUnreadable, in).Text, Echo(tk::kDriveUnreadable));
  in.MessageFigures = {"it does not answer", ""};
  EXPECT_EQ(ComposeMessage(mc::kDriveUnreadable, in).Text, Echo(tk::kDriveUnreadableWhy, {"it does not answer"}));
}

TEST_F(MessageCatalogTest, AStoppedSetNotMadeWholeSaysWhatTheStartDid) {
  // The fields follow the inputs they fill. The files left and the two lists of put back and
  // finished files are strings with a line feed between paths, while the removed files are a
  // vector. An empty list must add no sentence.
  struct Case {
    const char* what;
    std::string left;
    std::array<std::string, 2> put_back_and_finished;
    std::string text;
    std::vector<std::string> removed = {};
  };
  const std::string hidden = "/d/.tolvarenne-abc123.old";
  // The sentences come in a fixed order: left, put back, finished, removed, hidden names. In the
  // first case a name ending in ".old" among the files left brings the sentence on hidden names.
  // In the fourth, ".tolvarenne-notes.txt" has the same start but not the form of such a name, so
  // the sentence stays out.
  const Case cases[] = {
      {"the user's design and its old version, the colours put back", "/d/a.10o\n" + hidden,
       {"/d/a.edr\n/d/a.rgb", ""},
       Echo(tk::kReplacementLeft, {Q("/d/a.10o") + "\n" + Q(hidden)}) + "\n" +
           Echo(tk::kReplacementPutBack, {Q("/d/a.edr") + "\n" + Q("/d/a.rgb")}) + "\n" +
           Echo(tk::kReplacementHiddenNames)},
      {"the user's file alone, another finished", "/d/a.exp", {"", "/d/a.edr"},
       Echo(tk::kReplacementLeft, {Q("/d/a.exp")}) + "\n" + Echo(tk::kReplacementFinished, {Q("/d/a.edr")})},
      {"both", "/d/a.exp", {"/d/a.edr", "/d/a.rgb"},
       Echo(tk::kReplacementLeft, {Q("/d/a.exp")}) + "\n" + Echo(tk::kReplacementPutBack, {Q("/d/a.edr")}) + "\n" +
           Echo(tk::kReplacementFinished, {Q("/d/a.rgb")})},
      {"a name like ours that is none", "/d/.tolvarenne-notes.txt", {"", ""},
       Echo(tk::kReplacementLeft, {Q("/d/.tolvarenne-notes.txt")})},
      {"the colours put back, the new notes removed", "/d/a.10o", {"/d/a.edr", ""},
       Echo(tk::kReplacementLeft, {Q("/d/a.10o")}) + "\n" + Echo(tk::kReplacementPutBack, {Q("/d/a.edr")}) + "\n" +
           Echo(tk::kReplacementRemoved, {Q("/d/a.txt") + "\n" + Q("/d/a.00o")}),
       {"/d/a.txt", "/d/a.00o"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MessageInputs in = SampleInputs();
    // Each path must be quoted by itself, so "/d/a.edr" and "/d/a.rgb", joined by a line feed, are
    // split, quoted and joined again rather than put in one pair of guillemets.
    in.MessageArgument = c.left;
    in.MessageFigures = c.put_back_and_finished;
    in.MessageNames = c.removed;
    const MessageContent content = ComposeMessage(mc::kReplacementLeft, in);
    EXPECT_EQ(content.Text, c.text);
    EXPECT_EQ(content.Caption, CaptionText(kE));
  }
}

// A stopped set on a disk whose file numbers prove nothing, left as it was
// found: its files by what their names hold, then each hidden name with the
// file whose version it holds.
TEST_F(MessageCatalogTest, AStoppedSetNotProvenSaysWhatEachNameHolds) {
  MessageInputs in = SampleInputs();
  // Each entry gives the file, what its name holds now, the hidden name with its earlier contents
  // and the hidden name with its new contents. An empty hidden name means there is none: a.rgb has
  // both, a.txt just the new one and a.00o neither.
  in.StoppedSetFiles = {{"/d/a.exp", VersionHeld::kNew, "/d/.tolvarenne-aaaaaa.old", ""},
                        {"/d/a.edr", VersionHeld::kNew, "/d/.tolvarenne-bbbbbb.old", ""},
                        {"/d/a.rgb", VersionHeld::kNone, "/d/.tolvarenne-cccccc.old", "/d/.tolvarenne-cccccc.tmp"},
                        {"/d/a.txt", VersionHeld::kEarlier, "", "/d/.tolvarenne-dddddd.tmp"},
                        {"/d/a.00o", VersionHeld::kChangedSince, "", ""}};
  const MessageContent content = ComposeMessage(mc::kUnprovenSetLeft, in);
  // The files are grouped by what they hold, in the order new, earlier, missing, changed, so a.txt
  // is named before a.rgb although it is listed after it. Files of one group share a sentence. The
  // hidden names follow in the order of the list, one sentence each, with the earlier contents
  // before the new ones where a file has both.
  EXPECT_EQ(content.Text,
            Echo(tk::kUnprovenSetLeft) + "\n" + Echo(tk::kUnprovenSetNew, {Q("/d/a.exp") + "\n" + Q("/d/a.edr")}) +
                "\n" + Echo(tk::kUnprovenSetEarlier, {Q("/d/a.txt")}) + "\n" +
                Echo(tk::kUnprovenSetMissing, {Q("/d/a.rgb")}) + "\n" + Echo(tk::kUnprovenSetChanged, {Q("/d/a.00o")}) +
                "\n" + Echo(tk::kHiddenHoldsEarlierOf, {Q("/d/.tolvarenne-aaaaaa.old"), Q("/d/a.exp")}) + "\n" +
                Echo(tk::kHiddenHoldsEarlierOf, {Q("/d/.tolvarenne-bbbbbb.old"), Q("/d/a.edr")}) + "\n" +
                Echo(tk::kHiddenHoldsEarlierOf, {Q("/d/.tolvarenne-cccccc.old"), Q("/d/a.rgb")}) + "\n" +
                Echo(tk::kHiddenHoldsNewOf, {Q("/d/.tolvarenne-cccccc.tmp"), Q("/d/a.rgb")}) + "\n" +
                Echo(tk::kHiddenHoldsNewOf, {Q("/d/.tolvarenne-dddddd.tmp"), Q("/d/a.txt")}));
  EXPECT_EQ(content.Caption, CaptionText(kE));
}

// A journal of another user that this account may not read: its owner and
// the journal.
TEST_F(MessageCatalogTest, AJournalOfAnotherUserNotReadNamesItsOwner) {
  MessageInputs in = SampleInputs();
  // The owner and the journal come from the two figures. MessageArgument still holds its sample
  // value, which must not turn up in the text.
  in.MessageFigures = {"root", "/data/Tolvarenne-R00t5x.jnl"};
  const MessageContent content = ComposeMessage(mc::kUnreadJournalOfOtherUser, in);
  EXPECT_EQ(content.Text, Echo(tk::kUnreadJournalOfOtherUser, {Q("root"), Q("/data/Tolvarenne-R00t5x.jnl")}));
  EXPECT_EQ(content.Caption, CaptionText(kE));
}

// A stopped set whose folder is not there: the folder and the set's files.
TEST_F(MessageCatalogTest, AStoppedSetWhoseFolderIsGoneNamesItAndItsFiles) {
  MessageInputs in = SampleInputs();
  in.MessageArgument = "/designs";
  // The folder goes in as the argument and the files as names; they share one sentence, with the
  // files one a line inside its second parameter.
  in.MessageNames = {"/designs/a.10o", "/designs/a.edr"};
  const MessageContent content = ComposeMessage(mc::kReplacementFolderAway, in);
  EXPECT_EQ(content.Text,
            Echo(tk::kReplacementFolderAway, {Q("/designs"), Q("/designs/a.10o") + "\n" + Q("/designs/a.edr")}));
  EXPECT_EQ(content.Caption, CaptionText(kE));
}

// A rename that left a file saved at an old name meanwhile: the file, its
// new name, and where each such file stays.
TEST_F(MessageCatalogTest, ARenameThatLeftASavedFileNamesWhereItStays) {
  MessageInputs in = SampleInputs();
  in.MessageArgument = "/designs/rose.dst";
  in.MessageFigures = {"tulip.dst", ""};
  in.MessageNames = {"/designs/rose.dst", "/designs/rose.edr"};
  const MessageContent content = ComposeMessage(mc::kRenameLeftSavedFile, in);
  // The old and the new name are shown without their folder, but the files that stay are listed
  // with full paths, since the user has to find them. The caption is the general one, not the
  // error caption.
  EXPECT_EQ(content.Text, Echo(tk::kRenameLeftSavedFile, {Q("rose.dst"), Q("tulip.dst"),
                                                          Q("/designs/rose.dst") + "\n" + Q("/designs/rose.edr")}));
  EXPECT_EQ(content.Caption, CaptionText(kG));
}

// A journal the start could not set aside: its reason instead of a name.
TEST_F(MessageCatalogTest, AJournalNotSetAsideSaysWhy) {
  MessageInputs in = SampleInputs();
  // An empty second figure means the journal got no new name. A different text is then chosen, and
  // the first of MessageNames is taken as the reason.
  in.MessageFigures = {"12", ""};
  in.MessageNames = {"permission denied"};
  EXPECT_EQ(ComposeMessage(mc::kJournalSetAside, in).Text,
            Echo(tk::kJournalNotSetAside, {Q("/argument"), "12", "permission denied"}));
}

// A journal set aside unused that names a stopped export: the files it
// would have touched, which were left as they are, after the journal's
// own sentence.
TEST_F(MessageCatalogTest, AJournalSetAsideNamesTheFilesOfItsStoppedExport) {
  MessageInputs in = SampleInputs();
  in.MessageFigures = {"12", "34"};
  // The first name is the place for the reason and is empty here because the journal did get its
  // new name, "34". The files of the stopped export start at the second name; counting from the
  // first would list an empty path.
  in.MessageNames = {"", "/set/a.exp", "/set/a.edr"};
  EXPECT_EQ(ComposeMessage(mc::kJournalSetAside, in).Text,
            Echo(tk::kJournalSetAside, {Q("/argument"), "12", Q("34")}) + "\n" +
                Echo(tk::kJournalStoppedSetUntouched, {Q("/set/a.exp") + "\n" + Q("/set/a.edr")}));
}

// An export stopped on another machine, or of another user: the machine's
// host or the user, the journal left, and the set's files, one a line.
TEST_F(MessageCatalogTest, AnExportStoppedElsewhereNamesWhereItsJournalAndItsFiles) {
  MessageInputs in = SampleInputs();
  in.MessageFigures = {"workshop", "/data/Tolvarenne-Wrk5h0.jnl"};
  in.MessageArgument = "/set/a.exp\n/set/a.edr";
  // Both codes read the same fields in the same way and differ in the text chosen, so one set of
  // inputs serves both.
  for (const auto& [code, key] : {std::pair{mc::kStoppedOnOtherMachine, tk::kStoppedOnOtherMachine},
                                  std::pair{mc::kStoppedForOtherUser, tk::kStoppedForOtherUser}}) {
    SCOPED_TRACE(code);
    const MessageContent content = ComposeMessage(code, in);
    EXPECT_EQ(content.Text, Echo(key, {Q("workshop"), Q("/data/Tolvarenne-Wrk5h0.jnl"),
                                       Q("/set/a.exp") + "\n" + Q("/set/a.edr")}));
    EXPECT_EQ(content.Caption, CaptionText(kE));
  }
}

TEST_F(MessageCatalogTest, FileInformationIsShownUnchangedOnTheLeft) {
  const MessageContent content = ComposeMessage(mc::kFileInformation, SampleInputs());
  // The text is FileInfoText itself, line feeds included, and no language text takes part in it;
  // the caption alone has a key.
  EXPECT_EQ(content.Text, "Path: /patterns/rose.pat\nSize: 10");
  EXPECT_EQ(content.Caption, Echo(tk::kFileInformationCaption));
  EXPECT_EQ(content.Alignment, kAlignLeft);
}

TEST_F(MessageCatalogTest, PrintFailuresChooseTheirText) {
  MessageInputs in = SampleInputs();
  const std::uint16_t keys[] = {tk::kPrintFailedFirst, tk::kPrintFailedSecond, tk::kPrintFailedThird,
                                tk::kPrintFailedFourth};
  // The states count from 1 and the array from 0, so state 3 must give keys[2], the third text.
  for (std::int16_t state = 1; state <= 4; ++state) {
    in.PrintErrorState = state;
    EXPECT_EQ(ComposeMessage(mc::kPrintFailed, in).Text, Echo(keys[state - 1]));
  }
}

TEST_F(MessageCatalogTest, PageFormatsOfQuestionEight) {
  MessageInputs in = SampleInputs();
  // The position in this list is the value of PPFmtPag. The names are the same in every language,
  // while the sentence around them comes from the language texts.
  const char* names[] = {"BMP", "GIF", "JPG", "TIF", "TIF (multipage)", "HTML", "PDF"};
  for (std::int16_t format = 0; format <= 6; ++format) {
    in.PPFmtPag = format;
    EXPECT_EQ(ComposeQuestion(qc::kExportPages, in).Text,
              Echo(tk::kExportPagesQuestion, {"7", names[format], Q("/exports")}));
  }
}

// Names "name 1" .. "name n" for the export report.
std::vector<std::string> Names(int n) {
  // Numbering from 1 lets a test read from a line which skipped item it belongs to.
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) names.push_back("name " + std::to_string(i));
  return names;
}

// Splits at each line feed and keeps empty lines, so the count is the number of feeds plus one:
// "a", two feeds and "b" give three lines, and an empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  lines.push_back(line);
  return lines;
}

TEST_F(MessageCatalogTest, ExportReportOfEightySkippedNames) {
  MessageInputs in = SampleInputs();
  in.ExportedCount = 3;
  in.ExportSkippedCount = 80;
  in.SkippedNames = Names(80);
  const MessageContent report = ComposeMessage(mc::kExportReport, in);
  EXPECT_EQ(report.Alignment, kAlignLeft);
  EXPECT_EQ(report.Caption, Echo(tk::kGeneralCaption));
  const auto first = Lines(report.Text);
  // A column holds 30 lines. The two counts take the first two, which leaves room for names 1 to
  // 28.
  ASSERT_EQ(first.size(), 30u);
  EXPECT_EQ(first[0], Echo(tk::kExportedCount, {"3"}));
  EXPECT_EQ(first[1], Echo(tk::kSkippedCount, {"80"}));
  EXPECT_EQ(first[2], "name 1");
  EXPECT_EQ(first[29], "name 28");
  const auto second = Lines(report.SideText);
  // The second column has no head lines. It takes names 29 to 57, which is 29 lines, and its last
  // line says that more follow; the other 80 - 57 = 23 names are not listed.
  ASSERT_EQ(second.size(), 30u);
  EXPECT_EQ(second[0], "name 29");
  EXPECT_EQ(second[28], "name 57");
  EXPECT_EQ(second[29], Echo(tk::kMoreNamesNotShown));
}

TEST_F(MessageCatalogTest, ExportReportOfFortyFiveSkippedNames) {
  MessageInputs in = SampleInputs();
  in.ExportSkippedCount = 45;
  in.SkippedNames = Names(45);
  const MessageContent report = ComposeMessage(mc::kExportReport, in);
  EXPECT_EQ(Lines(report.Text).back(), "name 28");
  const auto second = Lines(report.SideText);
  // Names 29 to 45 are 17 lines. They all fit, so no line about further names is added.
  ASSERT_EQ(second.size(), 17u);
  EXPECT_EQ(second.front(), "name 29");
  EXPECT_EQ(second.back(), "name 45");
}

// The files beside the outputs are counted as written, kind by kind: a
// user's own notes the run kept are not among them.
TEST_F(MessageCatalogTest, ExportReportHeadLines) {
  MessageInputs in = SampleInputs();
  in.ExportedCount = 2;
  in.CancelRequested = true;
  // Each kind gets a line with its count and its extension, in the order given here. The cancel
  // line stands before all the counts.
  in.CompanionsWritten = {{"edr", 2}, {"rgb", 2}, {"txt", 1}, {"00o", 2}};
  EXPECT_EQ(Lines(ComposeMessage(mc::kExportReport, in).Text),
            (std::vector<std::string>{Echo(tk::kExportCancelled), Echo(tk::kExportedCount, {"2"}),
                                      Echo(tk::kColourFilesWritten, {"2", ".edr"}),
                                      Echo(tk::kColourFilesWritten, {"2", ".rgb"}),
                                      Echo(tk::kColourFilesWritten, {"1", ".txt"}),
                                      Echo(tk::kColourFilesWritten, {"2", ".00o"})}));
  in.CancelRequested = false;
  // Preview pictures have a text of their own, which takes the count but no extension.
  in.CompanionsWritten = {{"bmp", 2}};
  EXPECT_EQ(Lines(ComposeMessage(mc::kExportReport, in).Text),
            (std::vector<std::string>{Echo(tk::kExportedCount, {"2"}), Echo(tk::kPreviewPicturesWritten, {"2"})}));
  in.CompanionsWritten = {};
  // A skipped count of 0 gets no line, so the exported count stands alone.
  EXPECT_EQ(Lines(ComposeMessage(mc::kExportReport, in).Text).size(), 1u);
}

// A run that wrote nothing beside its outputs (none exported, or every
// item refused) names no kind of file with a count of none.
TEST_F(MessageCatalogTest, ExportReportOfNothingWrittenNamesNoCompanion) {
  MessageInputs in = SampleInputs();
  in.ExportedCount = 0;
  in.ExportSkippedCount = 3;
  // Kinds with a count of 0 are left out, but the exported count is shown even when it is 0.
  in.CompanionsWritten = {{"edr", 0}, {"rgb", 0}, {"txt", 0}, {"bmp", 0}};
  EXPECT_EQ(Lines(ComposeMessage(mc::kExportReport, in).Text),
            (std::vector<std::string>{Echo(tk::kExportedCount, {"0"}), Echo(tk::kSkippedCount, {"3"})}));
  in.ExportedCount = 2;
  // The test for 0 is made for each kind: the line for ".edr" appears and the one for ".rgb" does
  // not.
  in.CompanionsWritten = {{"edr", 2}, {"rgb", 0}};
  EXPECT_EQ(Lines(ComposeMessage(mc::kExportReport, in).Text),
            (std::vector<std::string>{Echo(tk::kExportedCount, {"2"}), Echo(tk::kColourFilesWritten, {"2", ".edr"}),
                                      Echo(tk::kSkippedCount, {"3"})}));
}

// After the refused items the report names the files the run replaced,
// then those it kept as they were.
TEST_F(MessageCatalogTest, ExportReportNamesTheFilesReplaced) {
  MessageInputs in = SampleInputs();
  in.ExportedCount = 1;
  in.ExportSkippedCount = 1;
  in.SkippedNames = {"tulip.uxs - refused"};
  in.FilesReplaced = {"/exports/rose.dst", "/exports/rose.edr"};
  in.FilesKeptBeside = {"/exports/rose.txt"};
  // The inputs hold full paths and the report shows the file names alone. A refused item is
  // printed as it was given, with the reason it already carries.
  EXPECT_EQ(Lines(ComposeMessage(mc::kExportReport, in).Text),
            (std::vector<std::string>{Echo(tk::kExportedCount, {"1"}), Echo(tk::kSkippedCount, {"1"}),
                                      "tulip.uxs - refused", Echo(tk::kFileReplaced, {Q("rose.dst")}),
                                      Echo(tk::kFileReplaced, {Q("rose.edr")}),
                                      Echo(tk::kFileKeptBeside, {Q("rose.txt")})}));
}

TEST_F(MessageCatalogTest, ExportFailureAtEachStage) {
  MessageInputs in = SampleInputs();
  const std::string quoted = Q("/exports/out.pat");
  const std::string not_deleted = Echo(tk::kOutputNotDeleted, {quoted});
  // The stage says how far the export had come when it failed. The three flags describe the output
  // file and matter at stage 1 alone: the row for stage 2 sets two of them and expects no mark.
  struct StageCase {
    std::int16_t stage;
    bool read_only;
    bool hidden;
    std::string text;
    bool denied = false;  // its mode lets others write it, not this user
  };
  // Another user's file is not called read-only: the system's reason is
  // given; "read-only" is kept for a file whose mode lets nobody write it.
  const std::string denied = Echo(tk::kOutputNotReplacedWhy, {quoted, Echo(tk::kReasonPermissionDenied)});
  // Set once for all rows, as it shows up in the stage 6 text alone.
  in.EmbroideryStitchCount = 70000;
  // The first mark follows the sentence after a space, and a second one is joined by a comma. A
  // denied file gets the sentence with the reason and may still carry the hidden mark. When a file
  // is both read-only and denied, read-only wins and the plain sentence with its mark is used.
  const std::vector<StageCase> cases = {
      {1, false, false, not_deleted},
      {1, true, false, not_deleted + " " + Echo(tk::kReadOnlyMark)},
      {1, false, true, not_deleted + " " + Echo(tk::kHiddenMark)},
      {1, true, true, not_deleted + " " + Echo(tk::kReadOnlyMark) + ", " + Echo(tk::kHiddenMark)},
      {1, false, false, denied, true},
      {1, false, true, denied + " " + Echo(tk::kHiddenMark), true},
      {1, true, false, not_deleted + " " + Echo(tk::kReadOnlyMark), true},
      {2, true, true, Echo(tk::kOutputNotOpened, {quoted})},
      {3, false, false, Echo(tk::kOutputNotWritten, {quoted})},
      {4, false, false, Echo(tk::kPictureNotSaved)},
      {6, false, false, Echo(tk::kTooManyStitches, {"70000"})},
  };
  for (const StageCase& c : cases) {
    SCOPED_TRACE(c.stage);
    // The inputs are shared by all rows, so every field a row can change is set on each pass; a
    // flag left from the row before would alter the next text.
    in.ExportStage = c.stage;
    in.OutputReadOnly = c.read_only;
    in.OutputDenied = c.denied;
    in.OutputHidden = c.hidden;
    const MessageContent content = ComposeMessage(mc::kExportFailed, in);
    EXPECT_EQ(content.Text, c.text);
    EXPECT_EQ(content.Caption, Echo(tk::kErrorCaption));
  }
}

// The file that could not be opened or written is named, with the system's
// reason where it gave one (tests/services/system_reasons_test.cpp has
// every reason).
TEST_F(MessageCatalogTest, ExportFailureNamesTheFileAndSaysWhy) {
  MessageInputs in = SampleInputs();
  in.ExportOutputPath = "/exports/out.pat";
  const std::string file = Q("/exports/out.pat");
  const std::string no_space = Echo(tk::kNoSpaceLeft);
  // Pictures the work folder could not hold: the output, the folder and
  // why; memory that ran short (no folder, or no reason) keeps its text.
  const std::string work = "/run/user/0/Tolvarenne/1a2b";
  // The sentence for pictures the work folder could not hold: it names the output and the folder
  // and gives the reason as a text of its own.
  const auto not_held = [&](std::uint16_t reason) {
    return Echo(tk::kPicturesNotHeld, {file, Q(work), Echo(reason)});
  };
  // An error of 0 means the system gave no reason. The last two fields default to empty and are
  // written on each pass, so they do not leak into the next row. The system's reason goes before
  // the pattern's when both are there, as the second row with "a stitch lies where" shows. At
  // stage 4 the longer sentence needs both a folder and an error; with one of them absent the
  // short text stays.
  const struct {
    std::int16_t stage;
    int error;
    std::string text;
    std::string work_folder = "";
    std::string reason = "";
  } cases[] = {
      {2, ENOSPC, Echo(tk::kOutputNotOpenedWhy, {file, no_space})},
      {5, ENOSPC, Echo(tk::kOutputNotOpenedWhy, {file, no_space})},
      {3, ENOSPC, Echo(tk::kOutputNotWrittenWhy, {file, no_space})},
      // None given: the file alone.
      {2, 0, Echo(tk::kOutputNotOpened, {file})},
      {3, 0, Echo(tk::kOutputNotWritten, {file})},
      // The pattern's reason, where the system gave none.
      {3, 0, Echo(tk::kOutputNotWrittenWhy, {file, "a stitch lies where"}), "", "a stitch lies where"},
      {3, ENOSPC, Echo(tk::kOutputNotWrittenWhy, {file, no_space}), "", "a stitch lies where"},
      // The other stages have texts of their own.
      {1, EACCES, Echo(tk::kOutputNotDeleted, {file})},
      {4, ENOSPC, Echo(tk::kPictureNotSaved)},
      {4, ENOSPC, not_held(tk::kNoSpaceLeft), work},
      {4, EFBIG, not_held(tk::kReasonFileTooLarge), work},
      {4, EDQUOT, not_held(tk::kReasonQuotaUsedUp), work},
      {4, 0, Echo(tk::kPictureNotSaved), work},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stage) + " " + std::to_string(c.error) + " " + c.work_folder);
    in.ExportStage = c.stage;
    in.ExportSystemError = c.error;
    in.ExportWorkFolder = c.work_folder;
    in.ExportFailureReason = c.reason;
    EXPECT_EQ(ComposeMessage(mc::kExportFailed, in).Text, c.text);
  }
}

// A write of a set whose step failed names that file, not the output, with
// why: another program took its name meanwhile, or the system's reason; what
// its undo left as it was follows, with what a hidden name holds when one
// is listed. A new file's mode that could not be set is told as such.
TEST_F(MessageCatalogTest, AFailedSetNamesTheFileThatFailedAndWhatItLeft) {
  MessageInputs in = SampleInputs();
  in.ExportOutputPath = "/exports/shamrockin.exp";
  const std::string txt = "/exports/shamrockin.txt";
  const std::string edr = "/exports/shamrockin.edr";
  const std::string exp = "/exports/shamrockin.exp";
  const std::string kept = "/exports/.tolvarenne-Ab12Cd.old";
  // This begins with a line feed because it is added to the first sentence. The hidden name is
  // listed with the others, and a later sentence explains it.
  const std::string left = "\n" + Echo(tk::kWriteUndoLeft, {Q(edr) + "\n" + Q(kept)});
  const std::string hidden = "\n" + Echo(tk::kReplacementHiddenNames);
  // The pairs in kept_versions give a hidden name and the file whose old contents it holds. Where
  // they are known, a sentence for the pair replaces the general one on hidden names. An
  // undo_error changes the sentence on the files left to the one that gives a reason. An empty
  // list of files left adds nothing.
  const struct {
    const char* what;
    std::int16_t stage;
    int error;
    bool mode;
    std::vector<std::string> left;
    std::string text;
    std::vector<std::pair<std::string, std::string>> kept_versions;
    std::vector<std::string> put_back;
    int undo_error = 0;
  } cases[] = {
      {"name taken", 3, EEXIST, false, {edr, kept}, Echo(tk::kNameTakenMeanwhile, {Q(txt)}) + left + hidden},
      // Whose each file is: the hidden name with the file whose old version
      // it holds, and the names put back around them.
      {"name taken, what is whose", 3, EEXIST, false, {edr, kept},
       Echo(tk::kNameTakenMeanwhile, {Q(txt)}) + left + "\n" + Echo(tk::kHiddenHoldsEarlierOf, {Q(kept), Q(edr)}) +
           "\n" + Echo(tk::kReplacementPutBack, {Q(exp)}),
       {{kept, edr}},
       {exp}},
      {"name taken, all put back", 3, EEXIST, false, {}, Echo(tk::kNameTakenMeanwhile, {Q(txt)})},
      {"the system's reason", 3, EIO, false, {edr}, Echo(tk::kOutputNotWrittenWhy, {Q(txt), Echo(tk::kReasonDiskError)}) +
                                                       "\n" + Echo(tk::kWriteUndoLeft, {Q(edr)})},
      {"a file that may not be replaced", 1, EACCES, false, {edr, kept},
       Echo(tk::kOutputNotDeleted, {Q(in.ExportOutputPath)}) + left + hidden},
      {"the mode", 2, EPERM, true, {}, Echo(tk::kOutputModeNotSet, {Q(txt), Echo(tk::kReasonPermissionDenied)})},
      // The undo's own step failed: its reason, not another program.
      {"the undo's own reason", 3, EROFS, false, {edr, kept},
       Echo(tk::kOutputNotWrittenWhy, {Q(txt), Echo(tk::kReadOnlyDrive)}) + "\n" +
           Echo(tk::kWriteUndoLeftWhy, {Q(edr) + "\n" + Q(kept), Echo(tk::kReadOnlyDrive)}) + hidden,
       {},
       {},
       EROFS},
  };
  // EEXIST is told as a name taken by another program, while EIO and EROFS are given as reasons
  // for a failed write. The mode flag changes the sentence altogether, and its EPERM reads as
  // permission denied. The row at stage 1 gives no reason although its error is EACCES, because
  // OutputDenied is not set.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    in.ExportStage = c.stage;
    in.ExportSystemError = c.error;
    // A failure at stage 1 has no failed file of its own, and with an empty path the message names
    // the output instead.
    in.ExportFailedPath = c.stage == 1 ? "" : txt;
    in.ExportModeNotSet = c.mode;
    in.ExportLeftPaths = c.left;
    in.ExportKeptVersions = c.kept_versions;
    in.ExportPutBackPaths = c.put_back;
    in.ExportUndoError = c.undo_error;
    EXPECT_EQ(ComposeMessage(mc::kExportFailed, in).Text, c.text);
  }
}

// Members an archive's plan refused: the first three named, one a line,
// then how many more.
TEST_F(MessageCatalogTest, RefusedArchiveMembersAreNamedThreeAtMost) {
  MessageInputs in = SampleInputs();
  // The count covers all refused members, not just those listed. Of five names three are written
  // out and the last line says 5 - 3 = 2 more; with exactly three there is no such line.
  const struct {
    std::vector<std::string> names;
    std::string count;
    std::string list;
  } cases[] = {
      {{"../up.pes"}, "1", Q("../up.pes")},
      {{"../a.pes", "/b.pes", "C:/c.pes"}, "3", Q("../a.pes") + "\n" + Q("/b.pes") + "\n" + Q("C:/c.pes")},
      {{"../a.pes", "/b.pes", "C:/c.pes", "link.pes", "x/../../e.pes"},
       "5",
       Q("../a.pes") + "\n" + Q("/b.pes") + "\n" + Q("C:/c.pes") + "\n" + Echo(tk::kMoreNamesCount, {"2"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    in.MessageNames = c.names;
    const MessageContent content = ComposeMessage(mc::kArchiveMembersRefused, in);
    EXPECT_EQ(content.Text, Echo(tk::kArchiveMembersRefused, {Q("/argument"), c.count, c.list}));
    EXPECT_EQ(content.Caption, Echo(tk::kErrorCaption));
  }
}

// The user's own folder holding another user's file that mode 0644 lets
// only its owner write: the message says why, not "read-only".
TEST_F(MessageCatalogTest, AnotherUsersFileIsDeniedNotReadOnly) {
  TempFolder folder;
  ASSERT_TRUE(GiveToUnprivilegedUser(folder.Path()));
  const std::string theirs = folder.File("theirs.pat");
  // The file is made by the account that runs the test, after the folder was given away, so its
  // owner differs from the user who looks at it below.
  std::ofstream(theirs) << "x";
  // Set outright because the process's umask could have left a narrower mode on the new file.
  std::filesystem::permissions(theirs, std::filesystem::perms(0644));
  ExportRun().ExportStage = kStageDeleting;
  ExportRun().ExportOutputPath = theirs;
  // The check has to run without privileges: the superuser may write a file whatever its mode
  // says, so to that account it would not count as denied.
  const std::string told = RunUnprivileged([&] {
    const MessageInputs in = GatherMessageInputs(mc::kExportFailed, false);
    // The first digit is OutputReadOnly and the second OutputDenied, so "01" means denied but not
    // read-only.
    return std::to_string(in.OutputReadOnly) + std::to_string(in.OutputDenied) + " " +
           ComposeMessage(mc::kExportFailed, in).Text;
  });
  EXPECT_EQ(told, "01 " + Echo(tk::kOutputNotReplacedWhy, {Q(theirs), Echo(tk::kReasonPermissionDenied)}));
  // The export state is global, and the stage and path set here would otherwise reach later tests.
  ExportRun() = ExportRunState{};
}

TEST_F(MessageCatalogTest, ReadOnlyAndHiddenMarksOfTheOutputFile) {
  TempFolder folder;
  const std::string plain = folder.File("out.pat");
  const std::string hidden = folder.File(".out.pat");
  std::ofstream(plain) << "x";
  std::ofstream(hidden) << "x";
  EXPECT_FALSE(IsReadOnlyFile(plain));
  EXPECT_FALSE(IsHiddenFile(plain));
  // A leading dot in the name makes the file hidden.
  EXPECT_TRUE(IsHiddenFile(hidden));
  // Reading is left to the owner and the group, and nobody keeps a write bit. That makes the file
  // read-only and not denied; denied is for a file that others may write but this user may not.
  std::filesystem::permissions(hidden, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  EXPECT_TRUE(IsReadOnlyFile(hidden));
  EXPECT_FALSE(IsDeniedFile(hidden));
  // A missing file has no mode to judge and must not be reported as read-only.
  EXPECT_FALSE(IsReadOnlyFile(folder.File("missing.pat")));
  EXPECT_FALSE(IsDeniedFile(plain));

  ExportRun().ExportStage = kStageDeleting;
  ExportRun().ExportOutputPath = hidden;
  // The stage and the path come from ExportRun, while the two marks come from looking at the file
  // on disk.
  const MessageInputs in = GatherMessageInputs(mc::kExportFailed, false);
  EXPECT_TRUE(in.OutputReadOnly);
  EXPECT_TRUE(in.OutputHidden);
  EXPECT_EQ(ComposeMessage(mc::kExportFailed, in).Text,
            Echo(tk::kOutputNotDeleted, {Q(hidden)}) + " " + Echo(tk::kReadOnlyMark) + ", " + Echo(tk::kHiddenMark));

  // A file beside the output that may not be replaced is the one named.
  ExportRun().ExportOutputPath = plain;
  // The output itself is plain and writable here, so the name and both marks can come from the
  // other file alone.
  ExportRun().ExportUnreplacedPath = hidden;
  EXPECT_EQ(ComposeMessage(mc::kExportFailed, GatherMessageInputs(mc::kExportFailed, false)).Text,
            Echo(tk::kOutputNotDeleted, {Q(hidden)}) + " " + Echo(tk::kReadOnlyMark) + ", " + Echo(tk::kHiddenMark));
  ExportRun() = ExportRunState{};
}

TEST_F(MessageCatalogTest, UpdateQuestionNotesByLanguage) {
  MessageInputs in = SampleInputs();
  in.UpdateNotesEnglish = "  \r\nEnglish notes\r\n\r\n";
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the "a"
  // of "aises" would become part of the escape.
  in.UpdateNotesFrench = "Notes fran\xC3\xA7" "aises";
  const std::string web = "#" + KeyDigits(tk::kWebAddress);
  const std::string english = "\r\n\r\nEnglish notes";
  const std::string french = "\r\n\r\nNotes fran\xC3\xA7" "aises";
  UseEchoTexts("de");
  // A language that is neither French nor English gets both notes, English first. French and
  // English each get their own alone. The web address leads, each note follows after a blank line,
  // and the white space around a note is trimmed.
  EXPECT_EQ(ComposeUpdateNotes(in), web + english + french);
  UseEchoTexts("fr");
  EXPECT_EQ(ComposeUpdateNotes(in), web + french);
  UseEchoTexts("en");
  EXPECT_EQ(ComposeUpdateNotes(in), web + english);
  // Notes of nothing but white space count as none, so the blank line before them goes too.
  in.UpdateNotesEnglish = " \r\n ";
  EXPECT_EQ(ComposeUpdateNotes(in), web);

  const MessageContent question = ComposeQuestion(qc::kUpdateFound, in);
  EXPECT_EQ(question.Caption, Echo(tk::kUpdateFoundCaption));
  // The third parameter is the composed notes. The English ones are blank by now and the language
  // is English, so that leaves the web address alone.
  EXPECT_EQ(question.Text, Echo(tk::kUpdateFoundQuestion, {"1.18.00", "1.19.00", web, Q("Tolvarenne-1.19.00-setup.exe")}));
  EXPECT_TRUE(question.Question);
}

TEST_F(MessageCatalogTest, AboutBoxLinesInOrder) {
  MessageInputs in = SampleInputs();
  // Given out of order and in mixed case: the lists must come out sorted without regard to case.
  // The flag marks a disabled format, and the mark put before its name must not change its place.
  in.ReadableFormats = {{"zeta", false}, {"Alpha", true}, {"beta", false}};
  in.ExportFormats = {{"Out b", false}, {"out a", true}};
  const MessageContent about = ComposeMessage(mc::kAbout, in);
  EXPECT_EQ(about.Caption, Echo(tk::kAboutCaption));
  EXPECT_EQ(about.Flags, kMessageShowsLogo | kMessageAboutMode);
  EXPECT_EQ(about.Alignment, kAlignCentre);
  // The same multiplication sign stands before each disabled format, so the legend explains the
  // mark in all three lists.
  const std::string legend = "\xC3\x97 " + Echo(tk::kDisabledFormatLegend);
  auto spaced = [](std::uint16_t key) { return SpaceOutLetters(Echo(key)); };
  // One entry for each line, with "" for a blank one. A parameter such as "#734A" is the echo of
  // another key, so a fixed name taken from the language texts can be told from one written in the
  // program.
  const std::vector<std::string> expected = {
      "Tolvarenne version 1.18.00",
      Echo(tk::kAboutNotice),
      Echo(tk::kContactLine, {"#734A"}),
      "-=- " + Echo(tk::kTrademarksHeading) + " -=-",
      Echo(tk::kProductLine, {"PCStitch\xC2\xAE", "M&R Technologies, Inc"}),
      Echo(tk::kProductLine, {"Pattern Maker\xC2\xAE", "HobbyWare, Inc"}),
      Echo(tk::kProductLine, {"StitchCraft\xC2\xAE", "Crafted Software"}),
      Echo(tk::kProductLine, {"Cross Stitch Pro\xC2\xAE", "DP Software"}),
      Echo(tk::kProductLine, {"X-Stitch\xC2\xAE", "Ursa Software"}),
      Echo(tk::kProductLine, {"Stitch\xC2\xAE 2008", "Ursa Software"}),
      Echo(tk::kProductLine, {"WinStitch\xC2\xAE 2009", "Ursa Software"}),
      Echo(tk::kReaderAuthorLine, {"Stitch", "#734C"}),
      Echo(tk::kReaderAuthorLine, {"Velmorin", "#734D"}),
      "-=- " + Echo(tk::kThanksHeading) + " -=-",
      Echo(tk::kCreditsLine, {"#734E"}),
      Echo(tk::kCreditLine, {"#734F", "1"}),
      Echo(tk::kCreditLine, {"#7350", "1"}),
      Echo(tk::kCreditLine, {"#7351", "1"}),
      Echo(tk::kCreditLine, {"#7352", "2"}),
      Echo(tk::kCreditLine, {"#7353", "1"}),
      "",
      spaced(tk::kReadableFormatsHeading),
      legend,
      "",
      "\xC3\x97 Alpha",
      "beta",
      "zeta",
      "",
      spaced(tk::kExportFormatsHeading),
      legend,
      "",
      "\xC3\x97 out a",
      "Out b",
      "",
      spaced(tk::kMoreFormatsHeading),
      legend,
      "",
      Echo(tk::kMoreFormatsFirstLine),
      Echo(tk::kMoreFormatsSecondLine),
  };
  EXPECT_EQ(Lines(about.Text), expected);
}

TEST_F(MessageCatalogTest, AboutBoxMarksDisabledFamiliesFromTheMasks) {
  // The default masks leave every family enabled, so the disabled rows further down come from the
  // bits cleared there.
  MainState() = MainWindowState{};
  for (const AboutFormatRow& row : AboutReadableFormats()) EXPECT_FALSE(row.Disabled) << row.Description;
  for (const AboutFormatRow& row : AboutExportFormats()) EXPECT_FALSE(row.Disabled) << row.Description;

  // The import mask is indexed by the family itself. Export families start at 33 and their masks
  // at 1, so index 4 belongs to family 32 + 4 = 36.
  MainState().ImportVersionMask[9] = 0;
  MainState().ExportVersionMask[4] = 0;
  // The export code 258 is 1 * 256 + 2: mask index 1, variant 2. Variant 2 is bit 1, so clearing
  // that bit disables one row and leaves the rest of its family enabled.
  MainState().ExportVersionMask[1] = ~(1u << 1);  // PCStitch variant 2 may not be written
  // The separator is global and goes into the descriptions. Gathering must set it to the dash
  // itself, whatever was there before.
  CatalogState().TypeLabelSeparator = "\t";
  const MessageInputs in = GatherMessageInputs(mc::kAbout, false);
  EXPECT_EQ(CatalogState().TypeLabelSeparator, " - ");
  std::size_t readable = 0;
  for (const FormatCatalogRow& row : FormatCatalog) {
    // The readable list takes the import rows of families 1 to 26, in catalog order. The index
    // moves on for the rows taken, so it keeps step with the gathered list: at() throws if that is
    // too short, and the size check below catches one that is too long.
    if (row.IsExportRow() || row.Family() < 1 || row.Family() > 26) continue;
    const AboutFormatRow& about = in.ReadableFormats.at(readable++);
    EXPECT_EQ(about.Description, CatalogDescription(row));
    EXPECT_EQ(about.Disabled, row.Family() == 9) << about.Description;
  }
  EXPECT_EQ(readable, in.ReadableFormats.size());
  std::size_t written = 0;
  for (const FormatCatalogRow& row : FormatCatalog) {
    // The same walk for the rows that can be written, families 33 to 42.
    if (!row.IsExportRow() || row.Family() < 33 || row.Family() > 42) continue;
    const AboutFormatRow& about = in.ExportFormats.at(written++);
    EXPECT_EQ(about.Disabled, row.Family() == 36 || row.ExportCode == 258) << about.Description;
  }
  EXPECT_EQ(written, in.ExportFormats.size());
  // The format lists are gathered for the about box and stay empty for another message.
  EXPECT_TRUE(GatherMessageInputs(mc::kNoPrinter, false).ReadableFormats.empty());
  MainState() = MainWindowState{};
}

TEST_F(MessageCatalogTest, WithoutALanguageFile) {
  Languages().LanguageTexts = ParseLanguageFile("");
  Languages().LanguageFileMissing = true;
  MessageInputs in = SampleInputs();
  // The inputs carry a flag of their own beside the global one, and composing reads the inputs.
  in.LanguageFileMissing = true;
  // Without texts the general and the error caption both become the program's name, while the
  // question caption and the message text show the placeholder of their key.
  EXPECT_EQ(ComposeMessage(mc::kBadCommandLine, in).Caption, "Tolvarenne");
  EXPECT_EQ(ComposeMessage(mc::kBadCommandLine, in).Text, "7305?");
  EXPECT_EQ(ComposeMessage(mc::kNoPrinter, in).Caption, "Tolvarenne");
  EXPECT_EQ(ComposeQuestion(qc::kSearchReport, in).Caption, "7201?");

  const MessageContent fatal = ComposeMessage(mc::kNoLanguageFile, in);
  // This message reports the absent texts, so its words are fixed in the program, in both
  // languages.
  EXPECT_EQ(fatal.Caption, "Fatal error / Erreur fatale");
  EXPECT_EQ(fatal.Text,
            "Language file \xC2\xAB" "English.lng\xC2\xBB not found, please reinstall the program.\n"
            "Fichier de langue \xC2\xAB" "English.lng\xC2\xBB introuvable, veuillez r\xC3\xA9installer le programme.");
}

// A port that answers every message with the code itself.
class EchoingPort final : public MessagePort {
 public:
  std::vector<std::size_t> plain_sizes;
  // Notes how long the plain list is at the moment of showing, which tells whether it was emptied
  // before or after. Returning the code lets the test follow the answer into the dialog state.
  int ShowMessage(int code, ControlHandle) override {
    plain_sizes.push_back(WorkLists().PlainWorkList.size());
    return code;
  }
  int AskQuestion(int, ControlHandle) override { return kAnswerYes; }
};

TEST_F(MessageCatalogTest, TheRoutinesLeaveTheAnswerAndEmptyTheListsTheyShow) {
  EchoingPort port;
  SetMessagePort(&port);
  WorkLists() = WorkListState{};
  WorkLists().PlainWorkList = {"a", "b"};
  AddSortedWorkItem("kept");
  // The answer of the port is both returned and left in DialogResult. The port still saw both
  // lines, so the list is emptied after the message is shown.
  EXPECT_EQ(ShowMessage(mc::kPageNotes), mc::kPageNotes);
  EXPECT_EQ(Dialog().DialogResult, mc::kPageNotes);
  EXPECT_TRUE(Dialog().DialogClosed);
  EXPECT_EQ(port.plain_sizes, std::vector<std::size_t>{2});
  EXPECT_TRUE(WorkLists().PlainWorkList.empty());
  // Page notes use the plain list, so the sorted one keeps its item until the about box, which
  // uses it, is shown.
  EXPECT_EQ(WorkLists().SortedWorkList.size(), 1u);
  ShowMessage(mc::kAbout);
  EXPECT_TRUE(WorkLists().SortedWorkList.empty());
  EXPECT_EQ(AskQuestion(qc::kSearchReport), kAnswerYes);
  EXPECT_EQ(Dialog().DialogResult, kAnswerYes);
  // The port is a local, so it must be taken out before it goes. With none set a question is
  // answered No, so nothing is agreed to without the user.
  SetMessagePort(nullptr);
  EXPECT_EQ(AskQuestion(qc::kSearchReport), kAnswerNo);
}

TEST(WorkLists, SortedWithoutRegardToCaseEqualTextsInTheirOrder) {
  WorkLists() = WorkListState{};
  AddSortedWorkItem("beta", 1);
  AddSortedWorkItem("Alpha", 2);
  AddSortedWorkItem("BETA", 3);
  // "alpha" equals "Alpha" without regard to case and goes after it, since equal texts keep the
  // order in which they came. That is index 1, before "beta", and the call returns the index.
  EXPECT_EQ(AddSortedWorkItem("alpha", 4), 1);
  std::vector<std::pair<std::string, int>> items;
  for (const WorkItem& item : WorkLists().SortedWorkList) items.emplace_back(item.Text, item.Data);
  EXPECT_EQ(items, (std::vector<std::pair<std::string, int>>{{"Alpha", 2}, {"alpha", 4}, {"beta", 1}, {"BETA", 3}}));
  WorkLists() = WorkListState{};
}

}  // namespace

namespace {

// The notice names the set of the options panel by its label: the label's
// colon does not stand before the sentence's full stop.
TEST(MessageCatalogEnglish, TheRenderingNoticeEndsWithOneStop) {
  // This case stands outside the fixture because it needs the real English texts. It changes the
  // languages folder, so the whole window state is saved here and put back at the end.
  const MainWindowState saved = MainState();
  MainState().LanguagesFolder = (SourceFolder() / "resources/Languages").string();
  Setting().Language = "English";
  LoadLanguage();
  const std::string text = ComposeMessage(mc::kPaletteRenderNotice, SampleInputs()).Text;
  // The notice takes the labels of the options panel as parameters. A label may end in a colon,
  // and followed by the full stop of the sentence it would read ":.".
  EXPECT_EQ(text.find(":."), std::string::npos) << text;
  EXPECT_EQ(text.back(), '.');
  Languages() = LanguageTextState{};
  MainState() = saved;
}

}  // namespace
