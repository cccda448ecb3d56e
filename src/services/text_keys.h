#pragma once
// The language text keys the program asks for, in one place: code names a key
// by its constant, and the language-file check walks kAllTextKeys so that no
// key the program uses is left without an English text.
#include <array>
#include <cstdint>

namespace text_key {

using Key = std::uint16_t;

// The language file's own two-letter language code.
inline constexpr Key kLanguageCode = 0x0FFF;

// Why an item of an export is not written: another format's item, nothing
// displayed, an archive met during the run, outside the format's limits, the
// output exists (policy refuse), overwriting declined, every numbered name
// taken, a name that cannot be made in the destination folder, a pattern
// that converts to nothing the format's file sews, a PixelHobby board
// without the palette its colours come from (%1 the palette file), a file the
// item reads in the output's place.
inline constexpr Key kExportIncompatible = 0x100E;
inline constexpr Key kNothingDisplayed = 0x100F;
inline constexpr Key kArchiveInExport = 0x1011;
inline constexpr Key kOutsideFormatLimits = 0x1012;
inline constexpr Key kOutputExists = 0x101A;
inline constexpr Key kOutputNotOverwritten = 0x1030;
inline constexpr Key kNoFreeOutputName = 0x1031;
inline constexpr Key kOutputNameUnusable = 0x1032;
inline constexpr Key kNothingToSew = 0x1036;
inline constexpr Key kPixelPaletteMissing = 0x1037;
inline constexpr Key kOutputIsRead = 0x1038;
// An output path the system will not look up (longer than it takes, or in
// a folder this user may not search): %1 why, in the words of
// SystemErrorReason.
inline constexpr Key kOutputPathUnusable = 0x7398;
// A destination folder this user may not enter: %1 the folder, %2 why, in
// the words of SystemErrorReason.
inline constexpr Key kDestinationNotWritable = 0x7397;
// An output name under which this export wrote for an earlier item (the
// refusing policy): %1 the file, %2 the item it was written for.
inline constexpr Key kOutputWrittenForItem = 0x7372;

// Colour key: strand-count headings, thread length, strands of a thread.
inline constexpr Key kDefaultStrandsHeading = 0x2002;
inline constexpr Key kColourStrandsHeading = 0x2003;
inline constexpr Key kThreadLength = 0x20FC;
inline constexpr Key kStrandCount = 0x20FD;
// Names of machine threads whose colour came from the default cycle or a
// colour file.
inline constexpr Key kDefaultCycleThread = 0x20FE;
inline constexpr Key kColourFileThread = 0x20FF;

// The palette editor's editing methods: the first thread, the blend thread.
inline constexpr Key kEditFirstThread = 0x2210;
inline constexpr Key kEditBlendThread = 0x2211;

// Headings of the lettering fonts a PCStitch pattern uses and of a text box
// copied into its notes (%1 = its number).
inline constexpr Key kPCStitchFontsHeading = 0x6104;
inline constexpr Key kTextBoxHeading = 0x6106;

// Heading of the lettering fonts a Pattern Maker file uses.
inline constexpr Key kPatternMakerFontsHeading = 0x6105;

// Headings of the notes a Pattern Maker file keeps per colour, slots 1..9
// (%1 the colour's number and name).
inline constexpr Key kColourNoteSlot1 = 0x6107;
inline constexpr Key kColourNoteSlot2 = 0x6108;
inline constexpr Key kColourNoteSlot3 = 0x6109;
inline constexpr Key kColourNoteSlot4 = 0x610A;
inline constexpr Key kColourNoteSlot5 = 0x610B;
inline constexpr Key kColourNoteSlot6 = 0x610C;
inline constexpr Key kColourNoteSlot7 = 0x610D;
inline constexpr Key kColourNoteSlot8 = 0x610E;
inline constexpr Key kColourNoteSlot9 = 0x610F;

// A brand, maker or line the tables do not know.
inline constexpr Key kUnknownBrand = 0x6110;

// Message texts of the start-up.
inline constexpr Key kMissingTableFile = 0x7306;

// The message dialog's buttons and check box.
inline constexpr Key kOkButton = 0x7101;  // the only button of a message: it closes it
inline constexpr Key kYesButton = 0x7102;
inline constexpr Key kNoButton = 0x7103;
inline constexpr Key kHelpButton = 0x7104;
inline constexpr Key kCheckUpdatesButton = 0x7105;
inline constexpr Key kAtStartupLabel = 0x7106;

// Questions: the caption, then the texts of questions 1..8 and question 0.
inline constexpr Key kQuestionCaption = 0x7201;
inline constexpr Key kOpenArchiveQuestion = 0x7202;
inline constexpr Key kEmptyExportFolderQuestion = 0x7203;
inline constexpr Key kPrintManyPagesQuestion = 0x7204;
inline constexpr Key kSearchReportQuestion = 0x7205;
inline constexpr Key kOverwriteQuestion = 0x7206;
// Question 5 when its Yes replaces several files: %1 their folder, %2
// their names, one a line.
inline constexpr Key kOverwriteFilesQuestion = 0x7370;
inline constexpr Key kRaiseMarginQuestion = 0x7207;
inline constexpr Key kSymbolNotInFontQuestion = 0x7208;
inline constexpr Key kExportPagesQuestion = 0x7209;
inline constexpr Key kUpdateFoundCaption = 0x72FE;
inline constexpr Key kUpdateFoundQuestion = 0x72FF;

// Messages: captions, texts, the export report and failure, the about box.
inline constexpr Key kGeneralCaption = 0x7301;
inline constexpr Key kErrorCaption = 0x7302;
inline constexpr Key kBadCommandLine = 0x7305;
inline constexpr Key kExportFolderRefused = 0x7307;
inline constexpr Key kNoPrinter = 0x7308;
inline constexpr Key kExportedCount = 0x7309;
inline constexpr Key kSkippedCount = 0x730A;
inline constexpr Key kExportCancelled = 0x730B;
inline constexpr Key kMoreNamesNotShown = 0x730C;
inline constexpr Key kDriveUnreadable = 0x730D;
// Message 5 with its reason (%1), and the reason of a disk that does not
// answer (also on its row of a drive list).
inline constexpr Key kDriveUnreadableWhy = 0x7366;
inline constexpr Key kReasonDiskNotAnswering = 0x7367;
inline constexpr Key kFolderMissing = 0x730E;
inline constexpr Key kPaletteFontReplaced = 0x730F;
inline constexpr Key kPageNotesEnd = 0x7312;
inline constexpr Key kPrintFailedFirst = 0x7313;  // .. 0x7316 for the four failures
inline constexpr Key kPrintFailedSecond = 0x7314;
inline constexpr Key kPrintFailedThird = 0x7315;
inline constexpr Key kPrintFailedFourth = 0x7316;
inline constexpr Key kOutputNotDeleted = 0x7317;
inline constexpr Key kReadOnlyMark = 0x7318;
// The file that could not be replaced because this user may not write it
// (another user's file), with the reason (%2).
inline constexpr Key kOutputNotReplacedWhy = 0x7390;
// An export whose pictures the work folder (%2) could not hold, naming the
// output (%1) and the reason (%3).
inline constexpr Key kPicturesNotHeld = 0x7391;
// An output (%1) and the files beside it that replaced nothing because the
// journal of replaced files (%2, in the data folder) could not be written
// first, with the reason (%3).
inline constexpr Key kJournalNotWritten = 0x73A3;
inline constexpr Key kHiddenMark = 0x7319;
// The output file (%1) that could not be opened or written; the same with
// the system's reason (%2, SystemErrorReason).
inline constexpr Key kOutputNotOpened = 0x731A;
inline constexpr Key kOutputNotWritten = 0x731B;
inline constexpr Key kOutputNotOpenedWhy = 0x73D8;
inline constexpr Key kOutputNotWrittenWhy = 0x73D9;
// An output (%1) whose new file's mode could not be set, with the reason
// (%2), on a file system that keeps modes.
inline constexpr Key kOutputModeNotSet = 0x7362;
// A file of a set (%1) whose name another program took while the set was
// put in place.
inline constexpr Key kNameTakenMeanwhile = 0x7360;
// The files (%1, one a line) a failed write could not put back as they
// were, since another program changed them meanwhile.
inline constexpr Key kWriteUndoLeft = 0x7361;
// The same where a step of the undo itself failed, with the system's reason
// (%2, SystemErrorReason).
inline constexpr Key kWriteUndoLeftWhy = 0x736D;
inline constexpr Key kPictureNotSaved = 0x731C;
// A chart picture refused for its size: %1 x %2 its pixels, %3 the most a
// side may have and %4 the most in all.
inline constexpr Key kPictureTooLarge = 0x73F5;
// Why a writer could not make its file of the pattern (%2 of text 73D9):
// memory ran out; a stitch lies where the format places none (%1 the
// format); more stitches than the format holds (%1 the format, %2 the
// most); anything else the format cannot hold (%1 the format).
inline constexpr Key kReasonNoMemory = 0x73F6;
inline constexpr Key kReasonPositionNotHeld = 0x73F7;
inline constexpr Key kReasonTooManyStitchesFor = 0x73F8;
inline constexpr Key kReasonNotHeldByFormat = 0x73F9;
inline constexpr Key kReadableFormatsHeading = 0x731D;
inline constexpr Key kExportFormatsHeading = 0x731E;
inline constexpr Key kContactLine = 0x731F;
inline constexpr Key kProductLine = 0x7320;
inline constexpr Key kReaderAuthorLine = 0x7321;
inline constexpr Key kCreditLine = 0x7322;
inline constexpr Key kCreditsLine = 0x7323;
inline constexpr Key kAboutCaption = 0x7324;
inline constexpr Key kDisabledFormatLegend = 0x7325;
inline constexpr Key kTrademarksHeading = 0x7326;
inline constexpr Key kThanksHeading = 0x7327;
inline constexpr Key kMoreFormatsHeading = 0x732B;
inline constexpr Key kMoreFormatsFirstLine = 0x732C;
inline constexpr Key kMoreFormatsSecondLine = 0x732D;
inline constexpr Key kNothingFound = 0x732E;
inline constexpr Key kNameFilterHelp = 0x732F;
inline constexpr Key kFutureDate = 0x7330;
inline constexpr Key kSearchFoldersOverlap = 0x7331;
inline constexpr Key kFirstSearchFolderRefused = 0x7332;
inline constexpr Key kSecondSearchFolderRefused = 0x7333;
inline constexpr Key kBothSearchFoldersRefused = 0x7334;
inline constexpr Key kSearchStopped = 0x7335;
inline constexpr Key kAboutExplanation = 0x7337;
inline constexpr Key kPaletteRenderNotice = 0x7338;
inline constexpr Key kPreviewPicturesWritten = 0x7339;
inline constexpr Key kFavoriteRemoved = 0x733A;
inline constexpr Key kFixedFavoriteKept = 0x733B;
inline constexpr Key kPagesExported = 0x733C;
inline constexpr Key kTooManyStitches = 0x733D;
inline constexpr Key kRenameTargetExists = 0x733E;
// A rename that failed: %1 the file, %2 why.
inline constexpr Key kRenameFailed = 0x7394;
// A rename done while another program saved a file at an old name: %1 the
// file, %2 its new name, %3 where each such file stays.
inline constexpr Key kRenameLeftSavedFile = 0x73FE;
inline constexpr Key kFileInformationCaption = 0x733F;
inline constexpr Key kColourFilesWritten = 0x7340;
// A file beside an output that the export left alone (a user's own notes).
inline constexpr Key kFileKeptBeside = 0x7368;
// A file an export replaced (an output or a file beside it).
inline constexpr Key kFileReplaced = 0x7371;
// An output written under a numbered name: %1 the file that took its own
// name (the output or a file beside it), %2 the file written.
inline constexpr Key kOutputWrittenAs = 0x7399;
// The same where the file that took the name is a colour file beside it of
// another design (its output is not there): %1 that file, %2 the file written.
inline constexpr Key kOtherDesignsColoursWrittenAs = 0x735C;
inline constexpr Key kDownloadFailed = 0x7342;
inline constexpr Key kNoNewerVersion = 0x7343;
// The check for a newer version that could not be made: %1 the update
// list's address, %2 why (one of the reasons after it; the server's error
// takes %1 its status, the last %1 the system's words).
inline constexpr Key kUpdateNotChecked = 0x7387;
inline constexpr Key kUpdateNoNetwork = 0x7388;
inline constexpr Key kUpdateUnknownHost = 0x7389;
inline constexpr Key kUpdateServerNotReached = 0x738A;
inline constexpr Key kUpdateServerTimedOut = 0x738B;
inline constexpr Key kUpdateNotSecure = 0x738C;
inline constexpr Key kUpdateServerError = 0x738D;
inline constexpr Key kUpdateListUnreadable = 0x738E;
inline constexpr Key kUpdateListNotFetched = 0x738F;
// The list did not come whole within the check's own limit: %1 its seconds.
inline constexpr Key kUpdateCheckTooLong = 0x735D;
inline constexpr Key kSetupNotVerified = 0x7346;
inline constexpr Key kPaletteSymbolsApplied = 0x7347;
// The project's own texts of the about box and the update question: the
// notice line, the contact address, the web address, who wrote the readers
// of two formats, and the credits (a heading name and five names).
inline constexpr Key kAboutNotice = 0x7349;
inline constexpr Key kContactAddress = 0x734A;
inline constexpr Key kWebAddress = 0x734B;
inline constexpr Key kStitchReaderAuthor = 0x734C;
inline constexpr Key kVelmorinReaderAuthor = 0x734D;
inline constexpr Key kCreditsName = 0x734E;
inline constexpr Key kCreditNameFirst = 0x734F;  // .. 0x7353
inline constexpr Key kCreditNameSecond = 0x7350;
inline constexpr Key kCreditNameThird = 0x7351;
inline constexpr Key kCreditNameFourth = 0x7352;
inline constexpr Key kCreditNameFifth = 0x7353;

// Texts of other panels that messages quote: the options panel, its screen
// set and the rendering with symbols; a pattern viewer file without a PDF.
inline constexpr Key kOptionsPanelName = 0x4001;
inline constexpr Key kScreenSetName = 0x4002;
inline constexpr Key kSymbolRenderingName = 0x4005;
inline constexpr Key kViewerWithoutPdf = 0x020C;
inline constexpr Key kViewerPdfHint = 0x0211;

// The general options panel: the set prefixes, the entries of its lists
// (rendering modes, relief levels, grid choices, archive handling, slide
// effects, embroidery palettes; %1 of the fourth grid text the line step,
// of the third archive text the Previous folder caption, of the second
// palette text a program's name).
inline constexpr Key kPrintSetName = 0x4003;
inline constexpr Key kRenderingColours = 0x4004;
inline constexpr Key kRenderingBlackAndWhite = 0x4006;
inline constexpr Key kRenderingGreys = 0x4007;
inline constexpr Key kRenderingWarm = 0x4008;
inline constexpr Key kRenderingSepia = 0x4009;
inline constexpr Key kRenderingOutlines = 0x4038;
inline constexpr Key kGridEveryStitches = 0x400E;
inline constexpr Key kGridHalfInch = 0x400F;
inline constexpr Key kGridInch = 0x4010;
inline constexpr Key kGridCentimetre = 0x4011;
inline constexpr Key kGridNone = 0x4020;
inline constexpr Key kGridEveryStitch = 0x4021;
inline constexpr Key kArchivesClosed = 0x4018;
inline constexpr Key kArchivesAsk = 0x4019;
inline constexpr Key kArchivesOpen = 0x401A;
inline constexpr Key kSlideNone = 0x401C;
inline constexpr Key kSlideHorizontal = 0x401D;
inline constexpr Key kSlideVertical = 0x401E;
inline constexpr Key kSlideBoth = 0x401F;
inline constexpr Key kReliefNone = 0x4023;
inline constexpr Key kReliefLight = 0x4024;
inline constexpr Key kReliefMedium = 0x4025;
inline constexpr Key kReliefStrong = 0x4026;
inline constexpr Key kPaletteFromFile = 0x4032;
inline constexpr Key kPaletteAsProgram = 0x4033;

// The label above the member list: %1 the member count (with a blank
// before it), %2 the product.
inline constexpr Key kPCStitchLibraryLabel = 0x600A;
inline constexpr Key kPCStitchBorderLabel = 0x600B;
inline constexpr Key kPCStitchFontLabel = 0x600C;
inline constexpr Key kPCStitchCustomStitchLabel = 0x600D;
inline constexpr Key kVelmorinLibraryLabel = 0x600E;

// The main window: the captions of its command row and browser buttons,
// and the tool tips that no Tag carries.
inline constexpr Key kPreviousFolderCaption = 0x0003;
inline constexpr Key kExportCaption = 0x000B;
inline constexpr Key kPaletteCaption = 0x000C;
inline constexpr Key kNotesCaption = 0x000D;
inline constexpr Key kPrintCaption = 0x000E;
inline constexpr Key kOptionsCaption = 0x000F;
inline constexpr Key kInformationCaption = 0x0011;
inline constexpr Key kSearchCaption = 0x0015;
inline constexpr Key kSewCaption = 0x0019;
inline constexpr Key kSewStopCaption = 0x001A;
inline constexpr Key kPreviewToolTip = 0x0012;
inline constexpr Key kTurnLeftToolTip = 0x001B;
inline constexpr Key kTurnRightToolTip = 0x001C;
inline constexpr Key kMirrorAcrossToolTip = 0x001D;
inline constexpr Key kMirrorDownToolTip = 0x001E;
inline constexpr Key kThumbnailSizeToolTip = 0x70A1;
// The thumbnail view: its button, the previous-folder button while an
// extracted archive is browsed, the size menu's last entry.
inline constexpr Key kThumbnailsCaption = 0x0002;
inline constexpr Key kLeaveArchiveCaption = 0x0004;
inline constexpr Key kThumbnailMenuLeave = 0x70A2;
// The file browser: the labels of the versions column and of the member
// list, and the tool tip over the rows of the file list.
inline constexpr Key kVersionsLabel = 0x0005;
inline constexpr Key kEmbeddedFilesLabel = 0x0006;
inline constexpr Key kFileListToolTip = 0x001F;
// The caption of the opener of the open side panel, and of the More
// button of a narrow and of a wide panel.
inline constexpr Key kCloseCaption = 0x0014;
inline constexpr Key kMoreCaption = 0x0016;
inline constexpr Key kLessCaption = 0x0017;

// The favourite folders dialog: caption, a slot's visits, the lock and
// rename buttons and the name box; its quit button (also of other dialogs).
inline constexpr Key kQuitCaption = 0x0013;
inline constexpr Key kFavoritesCaption = 0x7701;
inline constexpr Key kFavoriteVisits = 0x7702;
inline constexpr Key kLockFavorite = 0x7703;
inline constexpr Key kUnlockFavorite = 0x7704;
inline constexpr Key kFavoriteNameBox = 0x7705;
inline constexpr Key kRenameFavorite = 0x7706;

// Rows of the external programs offered: the label, or label and version.
inline constexpr Key kProgramLabel = 0x0101;
inline constexpr Key kProgramWithVersion = 0x0102;

// The file list's popup menu: its entries, the file information lines, the
// PixelHobby board sizes, the wallpaper arrangements and messages, a program
// that could not be started, and the full-screen caption of an untitled pattern.
inline constexpr Key kPopupExit = 0x0100;
inline constexpr Key kPopupRename = 0x0103;
inline constexpr Key kPopupRenameLower = 0x0104;
inline constexpr Key kPopupRenameUpper = 0x0105;
inline constexpr Key kPopupRenameTitle = 0x0106;
inline constexpr Key kPopupProgramOptions = 0x0107;
inline constexpr Key kPopupReopen = 0x010A;
inline constexpr Key kPopupInformation = 0x010B;
inline constexpr Key kInfoFileLine = 0x010C;
inline constexpr Key kPopupChartSize = 0x010D;
inline constexpr Key kPopupDesignSize = 0x010E;
inline constexpr Key kInfoChartCounts = 0x010F;
inline constexpr Key kInfoDesignCounts = 0x0110;
inline constexpr Key kInfoBoardCounts = 0x0111;
inline constexpr Key kPopupWallpaper = 0x0120;
inline constexpr Key kWallpaperMiddle = 0x0121;  // .. 0x0127, arrangements 1..7
inline constexpr Key kWallpaperRightHalf = 0x0122;
inline constexpr Key kWallpaperTopQuarter = 0x0123;
inline constexpr Key kWallpaperBottomQuarter = 0x0124;
inline constexpr Key kWallpaperTopThird = 0x0125;
inline constexpr Key kWallpaperMiddleThird = 0x0126;
inline constexpr Key kWallpaperBottomThird = 0x0127;
inline constexpr Key kWallpaperWritten = 0x73A0;
inline constexpr Key kWallpaperNotWritten = 0x73A1;
inline constexpr Key kProgramNotStarted = 0x73A2;
// A program not started because the system refused to start it as the
// account this program works for (root in another account's folders): as a
// message (%1 the program, %2 the account, %3 why), and as the reason of an
// archive tool not started (%1 the account, %2 why).
inline constexpr Key kProgramNotStartedAsAccount = 0x73FA;
inline constexpr Key kReasonNotStartedAsAccount = 0x73FB;
// The preview's page export stopped at a file it could not write.
inline constexpr Key kPagesNotExported = 0x73C8;
// Pages printed on the PDF file printer: the file written, or the file it
// could not write (no file was written), without and with the system's
// reason (%2). Pages the work folder (%2) could not hold, for the PDF file
// (%1) or a print queue (%1 the printer), with the reason (%3).
inline constexpr Key kPrintedToFile = 0x73C9;
inline constexpr Key kPrintedFileNotWritten = 0x73CC;
inline constexpr Key kPrintedFileNotWrittenWhy = 0x73DA;
inline constexpr Key kPrintedFileSpoolFailed = 0x73DB;
inline constexpr Key kPrintQueueSpoolFailed = 0x73DC;
// The search report kept in the reports folder that no desktop program
// opened, and any other file the desktop could not open.
inline constexpr Key kSearchReportKept = 0x73CA;
inline constexpr Key kNotOpened = 0x73CB;
// An archive not extracted (too large for the cap, for the free space, or
// writing past its listing) or extracted without some members.
inline constexpr Key kArchiveTooLarge = 0x73D1;
inline constexpr Key kArchiveNoRoom = 0x73D2;
inline constexpr Key kArchiveOverrun = 0x73D3;
inline constexpr Key kArchiveMembersLeftOut = 0x73D4;
// Members an archive's plan refused (their names lead outside the
// extraction folder, or they are links): %1 the archive, %2 how many, %3 the
// first names, then how many more.
inline constexpr Key kArchiveMembersRefused = 0x7392;
inline constexpr Key kMoreNamesCount = 0x7393;
// An archive whose extraction could not begin (the work folder refused it,
// or another archive was listed since); the remembered password under a
// refused key file, under a key file missing or another key, and a password
// given while the key file is refused.
inline constexpr Key kArchiveNotStarted = 0x73F0;
inline constexpr Key kArchiveNotListed = 0x73F1;
// Members an archive's extraction left out for a reason the archive tool
// gave (%1 the archive, %2 how many, %3 the reason, %4 the first names), the
// members after them it never reached (%1 how many), and the reason of a
// wrong password, or of one asked for when none was given (%1 how many
// members); an archive the tool did not extract
// (%1 the archive, %2 the reason), and the reasons of a tool that could not
// be started or ended abnormally (%1 the tool, %2 the system's reason or
// the signal).
inline constexpr Key kArchiveMembersNotExtracted = 0x73B1;
inline constexpr Key kArchiveExtractionStopped = 0x73B2;
inline constexpr Key kReasonAnotherPassword = 0x73B3;
inline constexpr Key kReasonPasswordNotGiven = 0x73BF;
inline constexpr Key kArchiveNotExtracted = 0x73B4;
inline constexpr Key kArchiveToolNotStarted = 0x73B5;
inline constexpr Key kArchiveToolEnded = 0x73B6;
// An archive the archive tool did not list, on its page: not listed (%1
// the reason), its names locked by a password not set or another, damaged;
// the reasons of a tool whose interpreter is missing, that outlived its
// time limit (%1 the tool, %2 the minutes) or ended with an error status
// (%1 the tool, %2 the status); an extraction the user stopped (%1 the
// archive).
inline constexpr Key kPageArchiveNotListed = 0x73B7;
inline constexpr Key kPageArchivePasswordNotGiven = 0x73B8;
inline constexpr Key kPageArchiveOtherPassword = 0x73B9;
inline constexpr Key kPageArchiveDamaged = 0x73BA;
inline constexpr Key kReasonNoInterpreter = 0x73BB;
inline constexpr Key kArchiveToolTimedOut = 0x73BC;
inline constexpr Key kArchiveExtractionStoppedByUser = 0x73BD;
inline constexpr Key kArchiveToolFailed = 0x73BE;
inline constexpr Key kPasswordKeyRefused = 0x73F2;
inline constexpr Key kPasswordNotOpened = 0x73F3;
inline constexpr Key kPasswordNotRemembered = 0x73F4;
// A folder the browser could not open (%1 the folder, %2 the reason), and
// the reasons the system gives for a file or folder it refused.
inline constexpr Key kFolderNotOpened = 0x73E0;
inline constexpr Key kReasonPermissionDenied = 0x73E8;
inline constexpr Key kReasonGone = 0x73E9;
inline constexpr Key kNoSpaceLeft = 0x73D5;
inline constexpr Key kReasonQuotaUsedUp = 0x73EB;
inline constexpr Key kReadOnlyDrive = 0x73D7;
inline constexpr Key kReasonFileTooLarge = 0x73EC;
inline constexpr Key kReasonDiskError = 0x73ED;
inline constexpr Key kReasonNameTooLong = 0x73EE;
// A file of another user in a folder with the sticky bit that is not ours:
// only its owner may replace it there, whatever its mode.
inline constexpr Key kReasonOthersFileInSharedFolder = 0x735E;
// A folder nothing can be written in because its path is longer than the
// system takes.
inline constexpr Key kReasonFolderPathTooLong = 0x735F;
// A set of files whose replacement a crash stopped, neither finished nor
// undone for the files named after it (one a line), which changed since;
// then the files the start put back, those it finished and those it
// removed (%1, one a line), and the sentence on hidden names when one is
// listed.
inline constexpr Key kReplacementLeft = 0x7378;
inline constexpr Key kReplacementPutBack = 0x739A;
inline constexpr Key kReplacementFinished = 0x739B;
inline constexpr Key kReplacementRemoved = 0x739E;
inline constexpr Key kReplacementHiddenNames = 0x739C;
// A stopped set on a disk that numbers its files at each mount, left as it
// was found: the files holding its new version, its earlier one, nothing,
// neither (%1, one a line); each hidden name (%1) with the file whose
// earlier or new version it holds (%2).
inline constexpr Key kUnprovenSetLeft = 0x7377;
inline constexpr Key kUnprovenSetNew = 0x7379;
inline constexpr Key kUnprovenSetEarlier = 0x737A;
inline constexpr Key kUnprovenSetMissing = 0x737B;
inline constexpr Key kUnprovenSetChanged = 0x737C;
inline constexpr Key kHiddenHoldsEarlierOf = 0x737D;
inline constexpr Key kHiddenHoldsNewOf = 0x737E;
// A stopped set whose folder is not there (%1), its files (%2, one a line).
inline constexpr Key kReplacementFolderAway = 0x739D;
// A journal that could not be used, set aside as %3 (or not: %3 the
// reason), %1 the journal, %2 its trouble (one of the five after them).
inline constexpr Key kJournalSetAside = 0x73A4;
inline constexpr Key kJournalNotSetAside = 0x73A5;
inline constexpr Key kJournalNotPlainFile = 0x73A6;
inline constexpr Key kJournalAnotherUsers = 0x73A7;
inline constexpr Key kJournalWritableByOthers = 0x73A8;
inline constexpr Key kJournalTooLarge = 0x73A9;
inline constexpr Key kJournalDamaged = 0x73AA;
// Hidden files of a stopped program that could not be proven its own or
// removed (%1, one a line).
inline constexpr Key kHiddenFilesLeft = 0x73AB;
// An export stopped on another machine (%1 its host name), or of another
// user (%1 the user), whose journal %2 is left for a start there or of that
// user, with the files of its set (%3, one a line).
inline constexpr Key kStoppedOnOtherMachine = 0x7373;
inline constexpr Key kStoppedForOtherUser = 0x7374;
inline constexpr Key kJournalStoppedSetUntouched = 0x7375;
// A journal of another user (%1) in the user's own data folder that this
// account may not read (%2).
inline constexpr Key kUnreadJournalOfOtherUser = 0x7376;
inline constexpr Key kReasonOtherDisk = 0x73EF;
// The settings file not saved at Quit (%1 the file, %2 the reason) or not
// read at the start (the same), and the reasons of a settings file that is
// no plain file of the user's, read after a colon (%1 the file a link leads
// to, or the system's reason).
inline constexpr Key kSettingsNotSaved = 0x7380;
inline constexpr Key kSettingsNotRead = 0x7381;
inline constexpr Key kSettingsNotAFile = 0x7382;
inline constexpr Key kSettingsLinkToNoFile = 0x7383;
inline constexpr Key kSettingsLinkToOthersFile = 0x7384;
inline constexpr Key kSettingsLinkFolderNotOwn = 0x7385;
inline constexpr Key kSettingsLinkNotFollowed = 0x7386;
inline constexpr Key kSettingsOtherUsersFile = 0x737F;
inline constexpr Key kSettingsSavedMeanwhile = 0x7396;
inline constexpr Key kSettingsFolderNotMade = 0x7395;
// The print preview window's controls.
inline constexpr Key kPreviewPrint = 0x5401;
inline constexpr Key kPreviewOnePage = 0x5402;
inline constexpr Key kPreviewTwoPages = 0x5403;
inline constexpr Key kPreviewFourPages = 0x5404;
inline constexpr Key kPreviewExport = 0x540E;
inline constexpr Key kPreviewGlassLegend = 0x540F;
inline constexpr Key kPreviewPrevious = 0x5410;
inline constexpr Key kPreviewNext = 0x5411;
inline constexpr Key kPreviewClose = 0x5412;
inline constexpr Key kUntitledPattern = 0x7001;

// The symbol font dialog.
inline constexpr Key kSymbolFontCaption = 0x2101;
inline constexpr Key kAvailableFontsLabel = 0x2102;
inline constexpr Key kSymbolsLabel = 0x2103;
inline constexpr Key kChangeAllButton = 0x2104;
inline constexpr Key kChangeButton = 0x2105;
inline constexpr Key kCancelFontButton = 0x2106;

// The logo picture dialog.
inline constexpr Key kLogoCaption = 0x7401;
inline constexpr Key kUseInternalLogo = 0x7402;
inline constexpr Key kDriveAndFolderLabel = 0x7403;
inline constexpr Key kImageFilesLabel = 0x7404;
inline constexpr Key kCancelLogoButton = 0x7405;
inline constexpr Key kQuitLogoButton = 0x7406;

// The rename dialog.
inline constexpr Key kRenameCaption = 0x7801;
inline constexpr Key kRenameLabel = 0x7802;
inline constexpr Key kCancelRenameButton = 0x7803;
inline constexpr Key kRenameButton = 0x7804;

// The external program options dialog.
inline constexpr Key kExternalProgramsCaption = 0x7901;
inline constexpr Key kShortProgramOption = 0x7902;
inline constexpr Key kShortFileOption = 0x7903;
inline constexpr Key kQuoteFileOption = 0x7904;
inline constexpr Key kExternalProgramsExplanation = 0x7905;
inline constexpr Key kMinimizeOption = 0x7906;

// Descriptions of the kinds of file in the format catalogue.
inline constexpr Key kPatternFileType = 0x7501;
inline constexpr Key kChartFileType = 0x7502;
inline constexpr Key kMotifFileType = 0x7503;
inline constexpr Key kLibraryFileType = 0x7504;
inline constexpr Key kFontFileType = 0x7505;
inline constexpr Key kBorderFileType = 0x7506;
inline constexpr Key kCustomStitchFileType = 0x7507;
inline constexpr Key kArchiveFileType = 0x7508;
inline constexpr Key kPictureFileType = 0x750A;
inline constexpr Key kOwnFileType = 0x750B;
inline constexpr Key kEmbroideryFileType = 0x750C;
inline constexpr Key kViewerFileType = 0x750D;
inline constexpr Key kDrawingFileType = 0x750E;
inline constexpr Key kPdfFileType = 0x750F;
inline constexpr Key kQuiltingFileType = 0x7510;
inline constexpr Key kTextPatternFileType = 0x7511;

// The lines written before exported notes: %1 the program and its version
// (0x7329 the form of the Pattern Maker export); %1 the source format.
inline constexpr Key kNotesPreambleProduct = 0x7328;
inline constexpr Key kNotesPreambleMakerProduct = 0x7329;
inline constexpr Key kNotesPreambleSource = 0x732A;

// Progress lines of the update panel.
inline constexpr Key kDownloadProgress = 0x7344;
inline constexpr Key kChecksumProgress = 0x7345;
// Message 27: the verified setup was kept; %1 «its path».
inline constexpr Key kSetupReadyMessage = 0x7348;

// Status line.
inline constexpr Key kStatusListingVersions = 0x7601;
inline constexpr Key kStatusLoading = 0x7602;
inline constexpr Key kStatusReading = 0x7603;
inline constexpr Key kStatusEmptyingExportFolder = 0x7604;
inline constexpr Key kStatusArchiveListing = 0x7605;
inline constexpr Key kStatusArchiveEmptying = 0x7606;
inline constexpr Key kStatusArchiveExtracting = 0x7607;
inline constexpr Key kStatusCleaningUp = 0x7608;
inline constexpr Key kStatusWritingStitches = 0x7609;
inline constexpr Key kStatusConvertingCrosses = 0x760A;
inline constexpr Key kStatusConvertingBackStitches = 0x760B;
inline constexpr Key kStatusConvertingKnots = 0x760C;
inline constexpr Key kStatusMarkingHiddenStitches = 0x760D;
// Quit or the window's close button while a run holds the window (one
// with a Stop, one without), and any other input meanwhile.
inline constexpr Key kStatusQuitWaits = 0x760E;
inline constexpr Key kStatusQuitWaitsForEnd = 0x760F;
inline constexpr Key kStatusInputWaits = 0x7610;
inline constexpr Key kStatusInputWaitsForEnd = 0x7611;
// The extraction of an archive with the percentage the tool reports.
inline constexpr Key kStatusArchiveExtractingPercent = 0x761E;

// The search panel: headings and captions (Tags of the form), the type
// list's all-types row, the count caption (%1 a blank and the count), the
// stop caption, and the first entries of its lists (the entries follow in
// key order: orders, criteria from "any", the months and years are numbers).
inline constexpr Key kSearchFolderLabel = 0x5801;
inline constexpr Key kSearchFilesLabel = 0x5802;
inline constexpr Key kFoundFilesLabel = 0x5803;
inline constexpr Key kStartSearchCaption = 0x5804;
inline constexpr Key kAllSearchTypes = 0x5806;
inline constexpr Key kFoundFilesCount = 0x5807;
inline constexpr Key kStopSearchCaption = 0x5808;
inline constexpr Key kSortByName = 0x5809;
inline constexpr Key kGroupByType = 0x580C;
inline constexpr Key kSearchInArchives = 0x580D;
inline constexpr Key kSearchReportCaption = 0x580E;
inline constexpr Key kAnyCriterion = 0x5814;
inline constexpr Key kOrientationLabel = 0x5815;
inline constexpr Key kOrientationPortrait = 0x5816;
inline constexpr Key kSizeLabel = 0x581A;
inline constexpr Key kSizeSmall = 0x581B;
inline constexpr Key kSizeMinimumLabel = 0x5820;
inline constexpr Key kSizeMaximumLabel = 0x5821;
inline constexpr Key kSearchSecondFolder = 0x5822;
inline constexpr Key kFileNameLabel = 0x5823;
inline constexpr Key kNameBeginsWith = 0x5824;
inline constexpr Key kFileDateLabel = 0x5832;
inline constexpr Key kDateBefore = 0x5833;
inline constexpr Key kMonthLabel = 0x5839;
inline constexpr Key kYearLabel = 0x583A;
inline constexpr Key kSortByVersion = 0x583B;
inline constexpr Key kQuickSearch = 0x583C;
// The kinds of the machine-embroidery and quilting rows of the type list.
inline constexpr Key kSearchKindEmbroidery = 0x6112;
inline constexpr Key kSearchKindQuilting = 0x6115;
// The search report: its title (%1 the date and time), a searched root,
// the hits outside archives (%1) in folders (%2), the hits in archives (%1)
// of the archives met (%2), the total, and its closing line.
inline constexpr Key kSearchReportRoot = 0x5805;
inline constexpr Key kSearchReportTitle = 0x580F;
inline constexpr Key kSearchReportEnd = 0x5810;
inline constexpr Key kSearchReportFolderHits = 0x5811;
inline constexpr Key kSearchReportArchiveHits = 0x5812;
inline constexpr Key kSearchReportTotal = 0x5813;
// The display of the loaded pattern: the caption above the preview by kind
// of file (%1 the product), its parts (%1 the count, %1 x %2 the size),
// the information text's labels and values, the PixelHobby base plates.
inline constexpr Key kCaptionPattern = 0x6001;
inline constexpr Key kCaptionLibrary = 0x6002;
inline constexpr Key kCaptionFont = 0x6003;
inline constexpr Key kCaptionBorder = 0x6004;
inline constexpr Key kCaptionCustomStitch = 0x6005;
inline constexpr Key kCaptionMotif = 0x6006;
inline constexpr Key kCaptionPackagedPattern = 0x6007;
inline constexpr Key kCaptionChart = 0x6008;
inline constexpr Key kCaptionArchive = 0x6009;
inline constexpr Key kCaptionUnknown = 0x60FF;
// The caption of a file that no reader read, when the system would not open
// it, when a reader took it but failed on its way, or when it is too large
// to be read at all (or a reader stopped it at one of the program's limits).
inline constexpr Key kCaptionNotOpened = 0x60FC;
inline constexpr Key kCaptionDamaged = 0x60FD;
inline constexpr Key kCaptionTooLarge = 0x60FE;
inline constexpr Key kCaptionMembers = 0x6101;
inline constexpr Key kCaptionStitches = 0x6102;
inline constexpr Key kCaptionColours = 0x6103;
inline constexpr Key kCaptionDesign = 0x6111;
inline constexpr Key kCaptionViewerFile = 0x6113;
inline constexpr Key kCaptionDrawing = 0x6114;
inline constexpr Key kCaptionTextPage = 0x6116;
// A design read smaller than it is (%1 the share in per cent).
inline constexpr Key kCaptionReadScale = 0x6118;
inline constexpr Key kInfoFileDate = 0x3002;
inline constexpr Key kInfoFileSize = 0x3003;
inline constexpr Key kInfoBytes = 0x3004;
inline constexpr Key kInfoTitle = 0x3006;
inline constexpr Key kInfoAuthor = 0x3007;
inline constexpr Key kInfoCopyright = 0x3008;
inline constexpr Key kInfoCompany = 0x3009;
inline constexpr Key kInfoWebPage = 0x300A;
inline constexpr Key kInfoKeywords = 0x300B;
inline constexpr Key kInfoFabric = 0x300C;
inline constexpr Key kInfoFabricCount = 0x300D;
inline constexpr Key kInfoCountValue = 0x300E;
inline constexpr Key kInfoSize = 0x300F;
inline constexpr Key kInfoChartSize = 0x3010;
inline constexpr Key kInfoFileName = 0x3011;  // the notes pages' heading line
inline constexpr Key kInfoDesignSize = 0x3012;
inline constexpr Key kInfoStitchCount = 0x3013;
inline constexpr Key kInfoMarkedName = 0x3014;
inline constexpr Key kInfoJumpCount = 0x3015;
inline constexpr Key kInfoFabricCountAcross = 0x3016;
inline constexpr Key kInfoFabricCountDown = 0x3017;
inline constexpr Key kInfoBasePlates = 0x3018;
inline constexpr Key kInfoReadScale = 0x3019;
inline constexpr Key kInfoReadScaleValue = 0x301A;
inline constexpr Key kPortraitBasePlates = 0x5004;
inline constexpr Key kLandscapeBasePlates = 0x5005;
// The information pages shown in the preview instead of a pattern.
inline constexpr Key kPageNoFile = 0x0201;
inline constexpr Key kPageVersionUnsupported = 0x0202;
inline constexpr Key kPageSupportedVersions = 0x0203;
inline constexpr Key kPageFormatDisabled = 0x0204;
inline constexpr Key kPagePackagedFile = 0x0205;
inline constexpr Key kPageCannotShow = 0x0206;
inline constexpr Key kPageNotRecognised = 0x0208;
inline constexpr Key kPageInsideArchive = 0x0209;
inline constexpr Key kPageSendSample = 0x020A;
inline constexpr Key kPagePreviewSkipped = 0x020B;
inline constexpr Key kPageArchiveNotOpened = 0x0217;
inline constexpr Key kPageArchiveEmpty = 0x0218;
inline constexpr Key kPageArchiveEmptyHint = 0x0219;
inline constexpr Key kPageArchiveMembers = 0x021A;
inline constexpr Key kPageMoreMembers = 0x021B;
inline constexpr Key kPageArchivesOff = 0x021C;
inline constexpr Key kPageArchivesOffHint = 0x021D;
inline constexpr Key kPageMailLine = 0x0220;
inline constexpr Key kPageWebLine = 0x0221;
inline constexpr Key kPageExtractedMembers = 0x0225;
inline constexpr Key kPageDamagedFile = 0x0226;
// Page 5: a file larger than any pattern file, not read.
inline constexpr Key kPageFileTooLarge = 0x0227;
// Page 5: a file the system would not open (%1 the reason).
inline constexpr Key kPageFileNotOpened = 0x0228;
// Page 10: an archive the tool could not open.
inline constexpr Key kPageArchiveUnreadable = 0x0229;
// Page 17: a chart all of whose stitches are of kinds the program does not show.
inline constexpr Key kPageUnreadStitches = 0x022A;
// The export format choice's pages: a pattern that sews nothing in the
// format; a board format without its palette (%1 the palette's file name).
inline constexpr Key kPageNothingToSew = 0x022B;
inline constexpr Key kPagePixelPaletteMissing = 0x022C;
// Page 5: a read stopped at one of the program's limits: more records of one
// kind than it reads (%1 the millions), a design wider or higher than it
// reads (%1 the metres), a DXF drawing of more drawing units than it reads
// (%1 the units).
inline constexpr Key kPageTooManyRecords = 0x022D;
inline constexpr Key kPageDesignTooLarge = 0x022E;
inline constexpr Key kPageDrawingTooLarge = 0x022F;
// Printing: the progress label while printing or preparing page %1, and the
// page label of printed pages (%1 the page number after a blank).
inline constexpr Key kPrintingPage = 0x5018;
inline constexpr Key kPreparingPage = 0x501A;
inline constexpr Key kPageLabel = 0x7336;
// The page-count list's entries (%1 pages, %2 stitches per inch, %3 per
// centimetre; the text begins "%1 "), and the planner's notes: the range used
// (%1) and a last-page minimum given up (%1).
inline constexpr Key kPageCountEntry = 0x5011;
// The print panel: captions, the range and minimum lists' entries (%1 a
// number; the percentages give %1 percent and %2 stitches), a margin (%1
// inches, %2 centimetres) and the notebook margin's words.
inline constexpr Key kPrintOptionsCaption = 0x0010;
inline constexpr Key kPrinterLabel = 0x5001;
inline constexpr Key kPaperSizeLabel = 0x5002;
inline constexpr Key kPrintOrientationLabel = 0x5003;
inline constexpr Key kPrintChartBox = 0x5006;
inline constexpr Key kDensityLabel = 0x5007;
inline constexpr Key kAnyDensity = 0x5008;
inline constexpr Key kFabricCountDensity = 0x5009;
inline constexpr Key kDensityUpTo = 0x500A;
inline constexpr Key kDensityOnly = 0x500B;
inline constexpr Key kLeastStitchesLabel = 0x500C;
inline constexpr Key kLeastPercentOfWidth = 0x500D;
inline constexpr Key kLeastPercentOfHeight = 0x500E;
inline constexpr Key kLeastStitches = 0x500F;
inline constexpr Key kPageCountLabel = 0x5010;
inline constexpr Key kLocatorBox = 0x5012;
inline constexpr Key kPrintPaletteBox = 0x5013;
inline constexpr Key kPrintNotesBox = 0x5014;
inline constexpr Key kPageNumberBox = 0x5015;
inline constexpr Key kDateBox = 0x5016;
inline constexpr Key kStartPrintingButton = 0x5017;
inline constexpr Key kPrintPreviewButton = 0x5019;
inline constexpr Key kPrintMarginLabel = 0x501B;
inline constexpr Key kPrintMarginEntry = 0x501C;
inline constexpr Key kBorderBox = 0x501D;
inline constexpr Key kNotebookMarginLabel = 0x501E;
inline constexpr Key kNoNotebookMargin = 0x501F;
inline constexpr Key kNotebookLeft = 0x5020;
inline constexpr Key kNotebookTop = 0x5021;
inline constexpr Key kRemoveEmptyLinesBox = 0x5022;
inline constexpr Key kPlannerRangeNote = 0x7310;
inline constexpr Key kPlannerMinimumNote = 0x7311;
// Pixel board pages: the board label under a picture (%1 the board number),
// the summary's column headings, which also label its totals, and the
// supplier's web address above them (empty unless a language gives one).
inline constexpr Key kBoardColourHeading = 0x5031;
inline constexpr Key kBoardCellsHeading = 0x5032;
inline constexpr Key kBoardUnitsHeading = 0x5033;
inline constexpr Key kBoardCountLabel = 0x5034;
inline constexpr Key kBoardLabel = 0x5035;
inline constexpr Key kBoardSupplierAddress = 0x5036;

// The export panel: the name box's tool tip, the existing-file policies,
// the cross shapes (five built in, then the user shape), the cell sizes
// (%1 mm, %2 cells per inch, %3 per centimetre, %4 the size in cm), the
// repetitions of a stitch kind (%1), the Start export captions; the shape
// dialog's caption and Quit; the information page of a format whose limits
// the pattern passes (%1 the largest side, %2 and %3 the colour range).
inline constexpr Key kExportNameToolTip = 0x1013;
inline constexpr Key kOverwriteRefuse = 0x1016;
inline constexpr Key kOverwriteAsk = 0x1017;
inline constexpr Key kOverwriteReplace = 0x1018;
inline constexpr Key kOverwriteNumbered = 0x1019;
inline constexpr Key kCrossShapeClassic = 0x101E;
inline constexpr Key kCrossShapeRows = 0x101F;
inline constexpr Key kCrossShapeDiagonals = 0x1020;
inline constexpr Key kCrossShapeCounterDiagonals = 0x1021;
inline constexpr Key kCrossShapeColumns = 0x1022;
inline constexpr Key kCrossShapeUser = 0x1026;
inline constexpr Key kEmbroideryCellSize = 0x1023;
inline constexpr Key kDesignOwnSize = 0x73B0;
inline constexpr Key kConversionPasses = 0x1024;
inline constexpr Key kStartExportCaption = 0x100B;
inline constexpr Key kStopExportCaption = 0x100C;
inline constexpr Key kCrossShapeDialogCaption = 0x1800;
inline constexpr Key kCrossShapeDialogQuit = 0x1801;
inline constexpr Key kPageOutsideLimits = 0x0215;
inline constexpr Key kPageFormatLimits = 0x0216;

inline constexpr Key kAllTextKeys[] = {
    kLanguageCode,
    kDefaultStrandsHeading, kColourStrandsHeading, kThreadLength, kStrandCount,
    kDefaultCycleThread, kColourFileThread,
    kEditFirstThread, kEditBlendThread,
    kPCStitchFontsHeading, kTextBoxHeading,
    kPatternMakerFontsHeading,
    kColourNoteSlot1, kColourNoteSlot2, kColourNoteSlot3, kColourNoteSlot4, kColourNoteSlot5,
    kColourNoteSlot6, kColourNoteSlot7, kColourNoteSlot8, kColourNoteSlot9,
    kUnknownBrand,
    kMissingTableFile,
    kOkButton, kYesButton, kNoButton, kHelpButton, kCheckUpdatesButton, kAtStartupLabel,
    kQuestionCaption, kOpenArchiveQuestion, kEmptyExportFolderQuestion, kPrintManyPagesQuestion,
    kSearchReportQuestion, kOverwriteQuestion, kOverwriteFilesQuestion, kRaiseMarginQuestion, kSymbolNotInFontQuestion,
    kExportPagesQuestion, kUpdateFoundCaption, kUpdateFoundQuestion,
    kGeneralCaption, kErrorCaption, kBadCommandLine, kExportFolderRefused, kNoPrinter,
    kExportedCount, kSkippedCount, kExportCancelled, kMoreNamesNotShown, kDriveUnreadable, kDriveUnreadableWhy, kReasonDiskNotAnswering,
    kFolderMissing, kPaletteFontReplaced, kPageNotesEnd, kPrintFailedFirst, kPrintFailedSecond,
    kPrintFailedThird, kPrintFailedFourth, kOutputNotDeleted, kReadOnlyMark, kHiddenMark,
    kOutputNotOpened, kOutputNotWritten, kPictureNotSaved, kPictureTooLarge, kReasonNoMemory, kReasonPositionNotHeld,
    kReasonTooManyStitchesFor, kReasonNotHeldByFormat, kReadableFormatsHeading,
    kOutputNotOpenedWhy, kOutputNotWrittenWhy, kOutputModeNotSet, kNameTakenMeanwhile, kWriteUndoLeft,
    kWriteUndoLeftWhy,
    kExportFormatsHeading, kContactLine, kProductLine, kReaderAuthorLine, kCreditLine,
    kCreditsLine, kAboutCaption, kDisabledFormatLegend, kTrademarksHeading, kThanksHeading,
    kMoreFormatsHeading, kMoreFormatsFirstLine, kMoreFormatsSecondLine, kNothingFound,
    kNameFilterHelp, kFutureDate, kSearchFoldersOverlap, kFirstSearchFolderRefused,
    kSecondSearchFolderRefused, kBothSearchFoldersRefused, kSearchStopped, kAboutExplanation,
    kPaletteRenderNotice, kPreviewPicturesWritten, kFavoriteRemoved, kFixedFavoriteKept,
    kPagesExported, kTooManyStitches, kRenameTargetExists, kRenameFailed, kRenameLeftSavedFile, kFileInformationCaption,
    kColourFilesWritten, kFileKeptBeside, kFileReplaced, kOutputWrittenAs, kOtherDesignsColoursWrittenAs,
    kDownloadFailed, kNoNewerVersion, kSetupNotVerified,
    kUpdateNotChecked, kUpdateNoNetwork, kUpdateUnknownHost, kUpdateServerNotReached, kUpdateServerTimedOut,
    kUpdateNotSecure, kUpdateServerError, kUpdateListUnreadable, kUpdateListNotFetched, kUpdateCheckTooLong,
    kPaletteSymbolsApplied, kAboutNotice, kContactAddress, kWebAddress, kStitchReaderAuthor,
    kVelmorinReaderAuthor, kCreditsName, kCreditNameFirst, kCreditNameSecond, kCreditNameThird,
    kCreditNameFourth, kCreditNameFifth,
    kOptionsPanelName, kScreenSetName, kSymbolRenderingName, kViewerWithoutPdf, kViewerPdfHint,
    kPCStitchLibraryLabel, kPCStitchBorderLabel, kPCStitchFontLabel, kPCStitchCustomStitchLabel,
    kVelmorinLibraryLabel,
    kSearchFolderLabel, kSearchFilesLabel, kFoundFilesLabel, kStartSearchCaption, kAllSearchTypes,
    kFoundFilesCount, kStopSearchCaption, kSortByName, kGroupByType, kSearchInArchives,
    kSearchReportCaption, kAnyCriterion, kOrientationLabel, kOrientationPortrait, kSizeLabel,
    kSizeSmall, kSizeMinimumLabel, kSizeMaximumLabel, kSearchSecondFolder, kFileNameLabel,
    kNameBeginsWith, kFileDateLabel, kDateBefore, kMonthLabel, kYearLabel, kSortByVersion,
    kQuickSearch, kSearchKindEmbroidery, kSearchKindQuilting,
    kPreviousFolderCaption, kExportCaption, kPaletteCaption, kNotesCaption, kPrintCaption,
    kOptionsCaption, kInformationCaption, kSearchCaption, kSewCaption, kPreviewToolTip,
    kTurnLeftToolTip, kTurnRightToolTip, kMirrorAcrossToolTip, kMirrorDownToolTip,
    kThumbnailSizeToolTip, kCloseCaption, kMoreCaption, kLessCaption,
    kThumbnailsCaption, kLeaveArchiveCaption, kThumbnailMenuLeave,
    kVersionsLabel, kEmbeddedFilesLabel, kFileListToolTip,
    kQuitCaption, kFavoritesCaption, kFavoriteVisits, kLockFavorite, kUnlockFavorite,
    kFavoriteNameBox, kRenameFavorite,
    kProgramLabel, kProgramWithVersion,
    kPopupExit, kPopupRename, kPopupRenameLower, kPopupRenameUpper, kPopupRenameTitle,
    kPopupProgramOptions, kPopupReopen, kPopupInformation, kInfoFileLine, kPopupChartSize,
    kPopupDesignSize, kInfoChartCounts, kInfoDesignCounts, kInfoBoardCounts, kPopupWallpaper,
    kWallpaperMiddle, kWallpaperRightHalf, kWallpaperTopQuarter, kWallpaperBottomQuarter,
    kWallpaperTopThird, kWallpaperMiddleThird, kWallpaperBottomThird,
    kWallpaperWritten, kWallpaperNotWritten, kProgramNotStarted, kProgramNotStartedAsAccount, kReasonNotStartedAsAccount,
    kPagesNotExported, kPrintedToFile, kPrintedFileNotWritten, kPrintedFileNotWrittenWhy, kPrintedFileSpoolFailed, kPrintQueueSpoolFailed, kSearchReportKept, kNotOpened, kArchiveTooLarge, kArchiveNoRoom, kArchiveOverrun, kArchiveMembersLeftOut,
    kArchiveMembersRefused, kMoreNamesCount, kOutputNotReplacedWhy, kPicturesNotHeld, kJournalNotWritten,
    kArchiveNotStarted, kArchiveNotListed, kArchiveMembersNotExtracted, kArchiveExtractionStopped,
    kReasonAnotherPassword, kReasonPasswordNotGiven, kArchiveNotExtracted, kArchiveToolNotStarted, kArchiveToolEnded,
    kPageArchiveNotListed, kPageArchivePasswordNotGiven, kPageArchiveOtherPassword, kPageArchiveDamaged,
    kReasonNoInterpreter, kArchiveToolTimedOut, kArchiveExtractionStoppedByUser, kArchiveToolFailed, kPasswordKeyRefused, kPasswordNotOpened, kPasswordNotRemembered,
    kFolderNotOpened, kReplacementLeft, kReplacementPutBack, kReplacementFinished, kReplacementRemoved,
    kReplacementHiddenNames, kUnprovenSetLeft, kUnprovenSetNew, kUnprovenSetEarlier, kUnprovenSetMissing,
    kUnprovenSetChanged, kHiddenHoldsEarlierOf, kHiddenHoldsNewOf, kReplacementFolderAway, kJournalSetAside, kJournalNotSetAside, kJournalNotPlainFile,
    kJournalAnotherUsers, kJournalWritableByOthers, kJournalTooLarge, kJournalDamaged, kHiddenFilesLeft,
    kStoppedOnOtherMachine, kStoppedForOtherUser, kJournalStoppedSetUntouched, kUnreadJournalOfOtherUser,
    kReasonPermissionDenied, kReasonGone, kNoSpaceLeft, kReasonQuotaUsedUp, kReadOnlyDrive,
    kReasonFileTooLarge, kReasonDiskError, kReasonNameTooLong, kReasonOtherDisk, kReasonOthersFileInSharedFolder,
    kReasonFolderPathTooLong, kPreviewPrint, kPreviewOnePage, kPreviewTwoPages, kPreviewFourPages,
    kPreviewExport, kPreviewGlassLegend, kPreviewPrevious, kPreviewNext, kPreviewClose,
    kUntitledPattern,
    kSettingsNotSaved, kSettingsNotRead, kSettingsNotAFile, kSettingsLinkToNoFile, kSettingsLinkToOthersFile,
    kSettingsLinkFolderNotOwn, kSettingsLinkNotFollowed, kSettingsOtherUsersFile, kSettingsSavedMeanwhile,
    kSettingsFolderNotMade,
    kSymbolFontCaption, kAvailableFontsLabel, kSymbolsLabel, kChangeAllButton, kChangeButton,
    kCancelFontButton,
    kLogoCaption, kUseInternalLogo, kDriveAndFolderLabel, kImageFilesLabel, kCancelLogoButton,
    kQuitLogoButton,
    kRenameCaption, kRenameLabel, kCancelRenameButton, kRenameButton,
    kExternalProgramsCaption, kShortProgramOption, kShortFileOption, kQuoteFileOption,
    kExternalProgramsExplanation, kMinimizeOption,
    kPatternFileType, kChartFileType, kMotifFileType, kLibraryFileType,
    kFontFileType, kBorderFileType, kCustomStitchFileType, kArchiveFileType,
    kPictureFileType, kOwnFileType, kEmbroideryFileType,
    kViewerFileType, kDrawingFileType, kPdfFileType, kQuiltingFileType,
    kTextPatternFileType,
    kNotesPreambleProduct, kNotesPreambleSource,
    kDownloadProgress, kChecksumProgress, kSetupReadyMessage,
    kStatusListingVersions, kStatusLoading, kStatusReading,
    kStatusEmptyingExportFolder, kStatusArchiveListing, kStatusArchiveEmptying,
    kStatusArchiveExtracting, kStatusCleaningUp, kStatusWritingStitches,
    kStatusConvertingCrosses, kStatusConvertingBackStitches,
    kStatusConvertingKnots, kStatusMarkingHiddenStitches, kStatusQuitWaits,
    kStatusQuitWaitsForEnd, kStatusInputWaits, kStatusInputWaitsForEnd, kStatusArchiveExtractingPercent,
    kExportIncompatible, kNothingDisplayed, kArchiveInExport, kOutsideFormatLimits, kOutputExists,
    kOutputNotOverwritten, kNoFreeOutputName, kOutputNameUnusable, kNothingToSew, kPixelPaletteMissing, kOutputIsRead,
    kOutputPathUnusable, kDestinationNotWritable, kOutputWrittenForItem,
    kSearchReportRoot, kSearchReportTitle, kSearchReportEnd, kSearchReportFolderHits,
    kSearchReportArchiveHits, kSearchReportTotal,
    kCaptionPattern, kCaptionLibrary, kCaptionFont, kCaptionBorder, kCaptionCustomStitch,
    kCaptionMotif, kCaptionPackagedPattern, kCaptionChart, kCaptionArchive, kCaptionUnknown,
    kCaptionNotOpened, kCaptionDamaged, kCaptionTooLarge,
    kCaptionMembers, kCaptionStitches, kCaptionColours, kCaptionDesign, kCaptionViewerFile,
    kCaptionDrawing, kCaptionTextPage, kCaptionReadScale,
    kInfoFileDate, kInfoFileSize, kInfoBytes, kInfoTitle, kInfoAuthor, kInfoCopyright,
    kInfoCompany, kInfoWebPage, kInfoKeywords, kInfoFabric, kInfoFabricCount, kInfoCountValue,
    kInfoSize, kInfoChartSize, kInfoFileName, kInfoDesignSize, kInfoStitchCount, kInfoMarkedName,
    kInfoJumpCount, kInfoFabricCountAcross, kInfoFabricCountDown, kInfoBasePlates, kInfoReadScale,
    kInfoReadScaleValue,
    kPortraitBasePlates, kLandscapeBasePlates,
    kPageNoFile, kPageVersionUnsupported, kPageSupportedVersions, kPageFormatDisabled,
    kPagePackagedFile, kPageCannotShow, kPageNotRecognised, kPageInsideArchive,
    kPageSendSample, kPagePreviewSkipped, kPageArchiveNotOpened, kPageArchiveEmpty,
    kPageArchiveEmptyHint, kPageArchiveMembers, kPageMoreMembers, kPageArchivesOff,
    kPageArchivesOffHint, kPageMailLine, kPageWebLine, kPageExtractedMembers, kPageDamagedFile, kPageFileTooLarge,
    kPageFileNotOpened, kPageArchiveUnreadable, kPageUnreadStitches, kPageNothingToSew, kPagePixelPaletteMissing,
    kPageTooManyRecords, kPageDesignTooLarge, kPageDrawingTooLarge,
    kPrintingPage, kPreparingPage, kPageLabel,
    kPageCountEntry, kPlannerRangeNote, kPlannerMinimumNote,
    kPrintOptionsCaption, kPrinterLabel, kPaperSizeLabel, kPrintOrientationLabel, kPrintChartBox,
    kDensityLabel, kAnyDensity, kFabricCountDensity, kDensityUpTo, kDensityOnly,
    kLeastStitchesLabel, kLeastPercentOfWidth, kLeastPercentOfHeight, kLeastStitches,
    kPageCountLabel, kLocatorBox, kPrintPaletteBox, kPrintNotesBox, kPageNumberBox, kDateBox,
    kStartPrintingButton, kPrintPreviewButton, kPrintMarginLabel, kPrintMarginEntry, kBorderBox,
    kNotebookMarginLabel, kNoNotebookMargin, kNotebookLeft, kNotebookTop, kRemoveEmptyLinesBox,
    kExportNameToolTip, kOverwriteRefuse, kOverwriteAsk, kOverwriteReplace, kOverwriteNumbered,
    kCrossShapeClassic, kCrossShapeRows, kCrossShapeDiagonals, kCrossShapeCounterDiagonals,
    kCrossShapeColumns, kCrossShapeUser, kEmbroideryCellSize, kDesignOwnSize, kConversionPasses,
    kStartExportCaption, kStopExportCaption, kCrossShapeDialogCaption, kCrossShapeDialogQuit,
    kPageOutsideLimits, kPageFormatLimits,
    kBoardColourHeading, kBoardCellsHeading, kBoardUnitsHeading, kBoardCountLabel, kBoardLabel,
    kBoardSupplierAddress,
};

}  // namespace text_key
