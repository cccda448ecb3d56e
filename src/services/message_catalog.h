#pragma once
// What each message and question code shows: caption, text, side text,
// alignment, the logo and about-box flags, and whether it asks Yes/No. The
// composition is pure: the program state it reads comes in MessageInputs
// (model/message_inputs.h gathers it), the texts from the loaded language.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/replacement/stopped_set.h"

// Message codes the program shows (positive: information, negative: failure).
namespace message_code {
inline constexpr int kAbout = 1;
inline constexpr int kExportFolderRefused = 2;
inline constexpr int kNoPrinter = 3;
inline constexpr int kExportReport = 4;
// A drive whose root could not be listed: MessageFigures[0] why, "" when
// the system gave no reason (services/disk_answers.h).
inline constexpr int kDriveUnreadable = 5;
inline constexpr int kExportFolderMissing = 6;
inline constexpr int kPaletteFontReplaced = 7;
inline constexpr int kPageNotes = 8;
inline constexpr int kNothingFound = 9;
inline constexpr int kNameFilterHelp = 10;
inline constexpr int kFutureDate = 11;
inline constexpr int kFirstSearchFolderMissing = 12;
inline constexpr int kSecondSearchFolderMissing = 13;
inline constexpr int kOnlySecondFolderSearched = 14;
inline constexpr int kOnlyFirstFolderSearched = 15;
inline constexpr int kFirstSearchFolderRefused = 16;
inline constexpr int kSecondSearchFolderRefused = 17;
inline constexpr int kBothSearchFoldersRefused = 18;
inline constexpr int kSearchStopped = 19;
inline constexpr int kPaletteRenderNotice = 20;
inline constexpr int kFavoriteRemoved = 21;
inline constexpr int kFixedFavoriteKept = 22;
inline constexpr int kPagesExported = 23;
inline constexpr int kRenameTargetExists = 24;
inline constexpr int kFileInformation = 25;
inline constexpr int kPaletteSymbolsApplied = 26;
inline constexpr int kSetupReady = 27;  // %1 «MessageArgument», the kept setup
// The popup menu's external programs and wallpaper: MessageArgument is the
// program that could not be started (on CurrentPatternPath), or the
// wallpaper picture written or not written.
inline constexpr int kWallpaperWritten = 28;
// Pages printed on the PDF file printer: MessageArgument is the file.
inline constexpr int kPrintedToFile = 29;
// A search report no desktop program opened: MessageArgument is the kept
// report.
inline constexpr int kSearchReportKept = 30;
inline constexpr int kProgramNotStarted = -70;
// A program not started because the system refused to start it as the
// account this program works for: MessageArgument is the program,
// MessageFigures the account and why (SystemErrorReason).
inline constexpr int kProgramNotStartedAsAccount = -102;
inline constexpr int kWallpaperNotWritten = -71;
// The preview's page export stopped: MessageArgument is the file not written.
inline constexpr int kPagesNotExported = -72;
// A page of the preview's export or the search report not written because
// another program saved a file at its name after the user chose it, which
// stays: MessageArgument is that file.
inline constexpr int kNameTakenMeanwhile = -103;
// The search report not written for another reason: MessageArgument is its
// file, MessageFigures[0] why (SystemErrorReason; "" when the system gave
// none).
inline constexpr int kSearchReportNotWritten = -104;
// The PDF file printer wrote no file: MessageArgument is the file it could
// not write, MessageFigures[0] why (SystemErrorReason; "" when the system
// gave none).
inline constexpr int kPrintedFileNotWritten = -74;
// The work folder could not hold a run's pages: MessageArgument is the PDF
// file the PDF file printer would have written, or the print queue;
// MessageFigures the work folder and why (SystemErrorReason).
inline constexpr int kPrintedFileSpoolFailed = -75;
inline constexpr int kPrintQueueSpoolFailed = -76;
// No desktop program opened a file (the help page, a document):
// MessageArgument is the file.
inline constexpr int kNotOpened = -73;
// An archive's extraction refused or incomplete: MessageArgument is the
// archive's file name, MessageFigures the megabytes listed and allowed (or
// free), or the members left out and planned.
inline constexpr int kArchiveTooLarge = -81;
inline constexpr int kArchiveNoRoom = -82;
inline constexpr int kArchiveOverrun = -83;
inline constexpr int kArchiveMembersLeftOut = -84;
// Members the extraction's plan refused because their names lead outside
// the archive's folder or they are links: MessageArgument is the archive's
// file name, MessageNames the members (the first three shown).
inline constexpr int kArchiveMembersRefused = -94;
// An archive whose extraction could not begin: MessageArgument is the
// archive's file name; for the work folder, MessageFigures the folder and
// the reason (SystemErrorReason).
inline constexpr int kArchiveNotStarted = -85;
inline constexpr int kArchiveNotListed = -86;
// Members the browser's extraction left out for a reason the archive tool
// gave: MessageArgument is the archive's file name, MessageNames the members
// (the first three shown), MessageFigures the reason in words and how many
// members after them the tool never reached ("" for none).
inline constexpr int kArchiveMembersNotExtracted = -95;
// An archive the archive tool did not extract: it could not be started,
// ended before it began a member or outlived its time limit, or could not
// read the archive. MessageArgument is the archive's file name,
// MessageFigures[0] why, in words; "" when the user stopped the extraction,
// which is told as a stop under the general caption.
inline constexpr int kArchiveNotExtracted = -98;
// The remembered password's key file refused, or missing or another key, and
// a password given while it is refused: MessageArgument is the key file.
inline constexpr int kPasswordKeyRefused = -87;
inline constexpr int kPasswordNotOpened = -89;
inline constexpr int kPasswordNotRemembered = -90;
// A folder the browser could not open: MessageArgument is the folder,
// MessageFigures[0] the reason (SystemErrorReason).
inline constexpr int kFolderNotOpened = -88;
// The settings not saved at Quit, or the settings file not read at the
// start: MessageArgument is the file, MessageFigures[0] why.
inline constexpr int kSettingsNotSaved = -77;
inline constexpr int kSettingsNotRead = -78;
// Files a set's replacement stopped by a crash left as they were, because
// they changed since: MessageArgument holds them, MessageFigures the files
// the start put back and those it finished, each one a line, MessageNames
// the new files it removed where the set had found none.
inline constexpr int kReplacementLeft = -92;
// A stopped set on a disk that numbers its files at each mount, which the
// start could not prove its own and left as it was: StoppedSetFiles.
inline constexpr int kUnprovenSetLeft = -101;
// A stopped set that waits for its folder, which is not there:
// MessageArgument is the folder, MessageNames the files of the set.
inline constexpr int kReplacementFolderAway = -100;
// A journal of replaced files that could not be used, set aside at the
// start: MessageArgument is the journal, MessageFigures its trouble (read
// after a colon) and the name it was set aside as; when it could not be
// set aside, MessageFigures[1] is "" and MessageNames[0] the reason ("" when
// it was set aside); MessageNames[1..] the files of the sets under way it
// names, which were left as they are; StoppedSetFiles what the files show
// of a set whose record it lost (as message -101 names it).
inline constexpr int kJournalSetAside = -91;
// Hidden files a stopped program left that the start could not prove its
// own or could not remove: MessageArgument holds them, one a line.
inline constexpr int kHiddenFilesLeft = -93;
// The journal of an export stopped on another machine, or of another
// user's, left for a start there or of that user: MessageArgument holds the
// files of its sets, one a line, MessageFigures the machine's host name or
// the user's name, and the journal.
inline constexpr int kStoppedOnOtherMachine = -67;
inline constexpr int kStoppedForOtherUser = -68;
// A journal of another user in the user's own data folder that this account
// may not read: MessageFigures the user's name and the journal.
inline constexpr int kUnreadJournalOfOtherUser = -69;
inline constexpr int kVelmorinTableMissing = -1;
inline constexpr int kStitchTableMissing = -2;
inline constexpr int kBadCommandLine = -3;
inline constexpr int kSetupNotVerified = -35;
inline constexpr int kExportFailed = -40;
inline constexpr int kNoViewerPdf = -45;
inline constexpr int kPrintFailed = -50;
inline constexpr int kNoLanguageFile = -60;
inline constexpr int kNoNewerVersion = -96;
// The check for a newer version could not be made: MessageArgument is the
// update list's address, MessageFigures[0] why.
inline constexpr int kUpdateNotChecked = -99;
// A rename of the popup menu that failed other than by a name in the way:
// MessageArgument is the file to rename, MessageFigures[0] why
// (SystemErrorReason); the design and its colour files kept their names.
inline constexpr int kRenameFailed = -80;
// A rename of the popup menu that left a file another program saved at an
// old name meanwhile: MessageArgument is the file renamed, MessageFigures[0]
// its new name, MessageNames where each such file stays.
inline constexpr int kRenameLeftSavedFile = -66;
inline constexpr int kDownloadFailed = -97;
}  // namespace message_code

// Question codes 0..8.
namespace question_code {
inline constexpr int kUpdateFound = 0;
inline constexpr int kOpenArchive = 1;
inline constexpr int kEmptyExportFolder = 2;
inline constexpr int kPrintManyPages = 3;
inline constexpr int kSearchReport = 4;
inline constexpr int kOverwriteExport = 5;
inline constexpr int kRaiseMargin = 6;
inline constexpr int kSymbolNotInFont = 7;
inline constexpr int kExportPages = 8;
}  // namespace question_code

// Bits of MessageFlags.
inline constexpr std::int16_t kMessageShowsLogo = 1;
inline constexpr std::int16_t kMessageAboutMode = 2;
// MessageAlignment.
inline constexpr std::int16_t kAlignLeft = 0;
inline constexpr std::int16_t kAlignCentre = 2;

// The globals the message dialog lays itself out from.
struct MessageState {
  std::string MessageCaption;
  std::string MessageText;  // lines separated by line feeds
  std::string MessageSideText;
  std::int16_t MessageAlignment = kAlignCentre;
  std::int16_t MessageFlags = 0;
  // A free parameter callers set before messages 21, 22 and 27.
  std::string MessageArgument;
  // Question 5: every file its Yes replaces, in one folder (the output and
  // the files beside it that are there).
  std::vector<std::string> FilesToReplace;
  // Figures that go with it (the archive messages).
  std::array<std::string, 2> MessageFigures;
  // The files a message names one a line (message -94).
  std::vector<std::string> MessageNames;
  // The files of a stopped set as the start found them (message -101).
  StoppedSet StoppedSetFiles;
  // The question's pointer starts on No (MessageContent::PointerOnNo).
  bool PointerOnNo = false;
};

MessageState& MessageGlobals();

// One row of a format list of the about box.
struct AboutFormatRow {
  std::string Description;
  bool Disabled = false;  // shown with the mark "× "
};

// The program state the messages read.
struct MessageInputs {
  bool LanguageFileMissing = false;
  std::string Language;  // the setting, for message -60
  std::string ExportTo;
  std::int16_t PPFmtPag = 0;
  std::string PaletteMissingFont;
  std::array<std::string, 2> SearchFolders;
  std::string MessageArgument;
  std::array<std::string, 2> MessageFigures;
  std::vector<std::string> MessageNames;
  StoppedSet StoppedSetFiles;
  std::int16_t PageCounter = 0;
  std::int16_t ArchiveMemberCount = 0;
  std::int16_t PrintErrorState = 0;
  std::string CurrentPatternPath;
  std::string DialogResultText;
  std::string FileInfoText;
  std::string CommandLine;
  std::string DmcTablePath;
  std::string DmcCodesPath;
  // Update check.
  std::string UpdateSetupName;
  std::string UpdateVersionText;
  std::string UpdateNotesEnglish;
  std::string UpdateNotesFrench;
  // Export run.
  bool CancelRequested = false;
  std::int32_t ExportedCount = 0;
  std::int32_t ExportSkippedCount = 0;
  std::int16_t ExportStage = 0;
  int ExportSystemError = 0;  // errno of the failed write, 0 when the system gave no reason
  std::string ExportOutputPath;
  // At stage 4: the work folder that could not hold the pictures, "" when
  // memory failed.
  std::string ExportWorkFolder;
  // At stage 4: the picture refused for its size (width and height) and
  // the largest the program makes (a side, in all), in pixels; 0 when the
  // picture was not refused for its size.
  std::int64_t PictureWidth = 0;
  std::int64_t PictureHeight = 0;
  std::int64_t PictureMostPerSide = 0;
  std::int64_t PictureMostInAll = 0;
  // At stage 3: the journal of replaced files that could not be written,
  // "" when the output's own write failed.
  std::string ExportJournalPath;
  // The file a failed write could not replace (stage 1) when the writer
  // named it: the output or a file beside it.
  std::string ExportUnreplacedPath;
  // The file whose step failed as the output and the files beside it were
  // put in place (stage 3), or whose mode could not be set (stage 2 with
  // ExportModeNotSet); "" names the output.
  std::string ExportFailedPath;
  std::string ExportFailureReason;  // the pattern's reason a write failed, "" when the system's
  bool ExportModeNotSet = false;
  // What the undo of that write left as it was, since another program
  // changed it meanwhile.
  std::vector<std::string> ExportLeftPaths;
  // Of those, each hidden name holding a file's old version, with the file;
  // and the names whose old versions the undo put back.
  std::vector<std::pair<std::string, std::string>> ExportKeptVersions;
  std::vector<std::string> ExportPutBackPaths;
  // Why the undo left them where a step of its own failed (an errno), not
  // another program's change; 0 otherwise.
  int ExportUndoError = 0;
  // Per kind of file written beside the outputs (its extension, without the
  // dot): how many the run wrote.
  std::vector<std::pair<std::string, std::int32_t>> CompanionsWritten;
  // The files beside the outputs the run left as they were (a user's notes).
  std::vector<std::string> FilesKeptBeside;
  // The outputs written under a numbered name: the file that took the
  // output's own name, the file written, and whether the file that took it
  // is a colour file of another design.
  struct RenamedOutput {
    std::string Taken;
    std::string Written;
    bool OtherDesignsColours = false;
  };
  std::vector<RenamedOutput> OutputsRenamed;
  // The files the run replaced: outputs and files beside them.
  std::vector<std::string> FilesReplaced;
  // Question 5: every file its Yes replaces.
  std::vector<std::string> FilesToReplace;
  bool OutputReadOnly = false;  // the unreplaced file's mode lets nobody write it
  bool OutputDenied = false;    // its mode lets others write it, not this user
  bool OutputOnReadOnlyDisk = false;  // its folder's file system is mounted read-only
  bool OutputInSharedFolder = false;  // another user's, in a folder with the sticky bit not this user's
  bool OutputHidden = false;    // its name starts with "."
  std::int32_t EmbroideryStitchCount = 0;
  // The work lists: the names the export run skipped (in list order) and
  // the page planner's notes.
  std::vector<std::string> SkippedNames;
  std::vector<std::string> PlainLines;
  // The about box's format lists, unsorted.
  std::vector<AboutFormatRow> ReadableFormats;
  std::vector<AboutFormatRow> ExportFormats;
};

struct MessageContent {
  std::string Caption;
  std::string Text;
  std::string SideText;
  std::int16_t Alignment = kAlignCentre;
  std::int16_t Flags = 0;
  bool Question = false;  // Yes and No instead of one button
  // A question whose Yes deletes or replaces files or prints many pages:
  // the pointer starts on No, as the keys do in every question.
  bool PointerOnNo = false;
};

MessageContent ComposeMessage(int code, const MessageInputs& inputs);
MessageContent ComposeQuestion(int code, const MessageInputs& inputs);

// Parts of the composition, for the tests and the about box.
// The export report's two columns (message 4).
MessageContent ComposeExportReport(const MessageInputs& inputs);
// The export failure of the stage (message -40).
std::string ComposeExportFailure(const MessageInputs& inputs);
// The file message -40 names at stage 1: the one the writer could not
// replace, else the output.
const std::string& UnreplacedFile(const MessageInputs& inputs);
// The first three names, quoted, one a line; then how many more.
std::string ComposeFewNames(const std::vector<std::string>& names);
// Question 0's %3: the web address, then the notes of the language.
std::string ComposeUpdateNotes(const MessageInputs& inputs);
std::string ComposeAboutText(const MessageInputs& inputs);
