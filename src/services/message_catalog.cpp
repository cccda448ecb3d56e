#include "services/message_catalog.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <span>

#include "base/ascii_case.h"
#include "base/day_and_version.h"
#include "base/path_helpers.h"
#include "base/replacement/hidden_names.h"
#include "base/text_fields.h"
#include "services/language_texts.h"
#include "services/system_reasons.h"
#include "services/text_keys.h"
#include "services/update_check.h"

namespace tk = text_key;

namespace {

constexpr char kProgramName[] = "Tolvarenne";

std::string Quoted(std::string_view text) { return QuoteText(text, true); }
std::string Number(std::int64_t value) { return FormatCount(value); }

// A label's text named inside a sentence: without the colon it ends with.
std::string LabelName(std::string text) {
  if (!text.empty() && text.back() == ':') text.pop_back();
  return text;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

// Paths, each quoted, one a line.
std::string QuotedEach(std::span<const std::string> paths) {
  std::vector<std::string> names;
  for (const std::string& path : paths) names.push_back(Quoted(path));
  return Join(names);
}

// Paths given one a line, each quoted, one a line.
std::string QuotedLines(std::string_view paths) { return QuotedEach(LinesOf(paths)); }

// Whether paths given one a line name a hidden file of the program's.
bool ListsHiddenName(std::string_view paths) {
  const std::vector<std::string> lines = LinesOf(paths);
  return std::any_of(lines.begin(), lines.end(),
                     [](const std::string& path) { return IsOurHiddenName(SplitPath(kSplitFileName, path)); });
}

std::string GeneralCaption(const MessageInputs& in) {
  return in.LanguageFileMissing ? kProgramName : GetText(tk::kGeneralCaption);
}
std::string ErrorCaption(const MessageInputs& in) {
  return in.LanguageFileMissing ? kProgramName : GetText(tk::kErrorCaption);
}

// A heading of the about box: spaced out, its legend and an empty line.
void AddAboutHeading(std::vector<std::string>& lines, std::uint16_t key) {
  lines.emplace_back();
  lines.push_back(SpaceOutLetters(GetText(key)));
  lines.push_back("\xC3\x97 " + GetText(tk::kDisabledFormatLegend));
  lines.emplace_back();
}

// The rows in the order of the sorted work list, disabled ones marked.
void AddFormatRows(std::vector<std::string>& lines, std::vector<AboutFormatRow> rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const AboutFormatRow& a, const AboutFormatRow& b) {
    return LessWithoutCase(a.Description, b.Description);
  });
  for (const AboutFormatRow& row : rows) lines.push_back((row.Disabled ? "\xC3\x97 " : "") + row.Description);
}

// The page picture formats of PPFmtPag 0..6.
std::string PageFormatName(std::int16_t format) {
  static constexpr const char* kNames[] = {"BMP", "GIF", "JPG", "TIF", "TIF (multipage)", "HTML", "PDF"};
  return format >= 0 && format <= 6 ? kNames[format] : "";
}

// The archive messages' texts by code.
std::uint16_t ArchiveMessageKey(int code) {
  switch (code) {
    case message_code::kArchiveTooLarge: return tk::kArchiveTooLarge;
    case message_code::kArchiveNoRoom: return tk::kArchiveNoRoom;
    case message_code::kArchiveOverrun: return tk::kArchiveOverrun;
    default: return tk::kArchiveMembersLeftOut;
  }
}

std::uint16_t PasswordMessageKey(int code) {
  switch (code) {
    case message_code::kPasswordNotOpened: return tk::kPasswordNotOpened;
    case message_code::kPasswordNotRemembered: return tk::kPasswordNotRemembered;
    default: return tk::kPasswordKeyRefused;
  }
}

// A stopped set as it was found: its files by what their names hold, as
// message -92 groups them, then each hidden name with the file whose
// version it holds.
std::vector<std::string> StoppedSetLines(const StoppedSet& set) {
  std::vector<std::string> lines;
  const std::pair<VersionHeld, std::uint16_t> groups[] = {{VersionHeld::kNew, tk::kUnprovenSetNew},
                                                          {VersionHeld::kEarlier, tk::kUnprovenSetEarlier},
                                                          {VersionHeld::kNone, tk::kUnprovenSetMissing},
                                                          {VersionHeld::kChangedSince, tk::kUnprovenSetChanged}};
  for (const auto& [held, key] : groups) {
    std::vector<std::string> files;
    for (const StoppedSetFile& file : set)
      if (file.Holds == held) files.push_back(file.Path);
    if (!files.empty()) lines.push_back(GetText(key, QuotedEach(files)));
  }
  for (const StoppedSetFile& file : set) {
    if (!file.EarlierAt.empty())
      lines.push_back(GetText(tk::kHiddenHoldsEarlierOf, Quoted(file.EarlierAt), Quoted(file.Path)));
    if (!file.NewAt.empty()) lines.push_back(GetText(tk::kHiddenHoldsNewOf, Quoted(file.NewAt), Quoted(file.Path)));
  }
  return lines;
}

// A stopped set left as it was found, which nothing proves the export's.
std::string ComposeUnprovenSet(const StoppedSet& set) {
  std::vector<std::string> lines = {GetText(tk::kUnprovenSetLeft)};
  for (std::string& line : StoppedSetLines(set)) lines.push_back(std::move(line));
  return Join(lines);
}

// Question 5 names every file its Yes replaces: one by its path, several
// (all beside one output) by their names, one a line, under their folder.
std::string ComposeOverwriteQuestion(const std::vector<std::string>& files) {
  if (files.size() < 2) return GetText(tk::kOverwriteQuestion, Quoted(files.empty() ? "" : files.front()));
  std::vector<std::string> names;
  for (const std::string& path : files) names.push_back(Quoted(SplitPath(kSplitFileName, path)));
  const std::string folder = std::filesystem::path(files.front()).parent_path().string();
  return GetText(tk::kOverwriteFilesQuestion, Quoted(folder), Join(names));
}

}  // namespace

MessageState& MessageGlobals() {
  static MessageState state;
  return state;
}

std::string ComposeAboutText(const MessageInputs& in) {
  static constexpr std::pair<const char*, const char*> kMakers[] = {
      {"PCStitch\xC2\xAE", "M&&R Technologies, Inc"}, {"Pattern Maker\xC2\xAE", "HobbyWare, Inc"},
      {"StitchCraft\xC2\xAE", "Crafted Software"},     {"Cross Stitch Pro\xC2\xAE", "DP Software"},
      {"X-Stitch\xC2\xAE", "Ursa Software"},           {"Stitch\xC2\xAE 2008", "Ursa Software"},
      {"WinStitch\xC2\xAE 2009", "Ursa Software"}};
  static constexpr std::uint16_t kCreditNames[] = {tk::kCreditNameFirst, tk::kCreditNameSecond,
                                                   tk::kCreditNameThird, tk::kCreditNameFourth,
                                                   tk::kCreditNameFifth};
  static constexpr const char* kCreditCounts[] = {"1", "1", "1", "2", "1"};

  std::vector<std::string> lines;
  lines.push_back(std::string(kProgramName) + " version " + FormatVersionNumber(kRunningVersion));
  lines.push_back(GetText(tk::kAboutNotice));
  lines.push_back(GetText(tk::kContactLine, GetText(tk::kContactAddress)));
  lines.push_back("-=- " + GetText(tk::kTrademarksHeading) + " -=-");
  for (const auto& [product, maker] : kMakers) lines.push_back(GetText(tk::kProductLine, product, maker));
  lines.push_back(GetText(tk::kReaderAuthorLine, "Stitch", GetText(tk::kStitchReaderAuthor)));
  lines.push_back(GetText(tk::kReaderAuthorLine, "Velmorin", GetText(tk::kVelmorinReaderAuthor)));
  lines.push_back("-=- " + GetText(tk::kThanksHeading) + " -=-");
  lines.push_back(GetText(tk::kCreditsLine, GetText(tk::kCreditsName)));
  for (int i = 0; i < 5; ++i) lines.push_back(GetText(tk::kCreditLine, GetText(kCreditNames[i]), kCreditCounts[i]));
  AddAboutHeading(lines, tk::kReadableFormatsHeading);
  AddFormatRows(lines, in.ReadableFormats);
  AddAboutHeading(lines, tk::kExportFormatsHeading);
  AddFormatRows(lines, in.ExportFormats);
  AddAboutHeading(lines, tk::kMoreFormatsHeading);
  lines.push_back(GetText(tk::kMoreFormatsFirstLine));
  lines.push_back(GetText(tk::kMoreFormatsSecondLine));
  return Join(lines);
}

MessageContent ComposeExportReport(const MessageInputs& in) {
  constexpr std::size_t kFirstColumnLines = 30;
  constexpr std::size_t kLastShownLine = 59;
  std::vector<std::string> lines;
  if (in.CancelRequested) lines.push_back(GetText(tk::kExportCancelled));
  const std::string exported = Number(in.ExportedCount);
  lines.push_back(GetText(tk::kExportedCount, exported));
  // The files written beside the outputs, by kind: only those written (a
  // user's own notes the run left alone are not among them). A bitmap
  // beside an output is its preview picture.
  for (const auto& [extension, written] : in.CompanionsWritten) {
    if (written == 0) continue;  // every kind the format writes is counted, written or not
    const std::string count = Number(written);
    lines.push_back(extension == "bmp" ? GetText(tk::kPreviewPicturesWritten, count)
                                       : GetText(tk::kColourFilesWritten, count, "." + extension));
  }
  if (in.ExportSkippedCount != 0) lines.push_back(GetText(tk::kSkippedCount, Number(in.ExportSkippedCount)));

  MessageContent content;
  content.Alignment = kAlignLeft;
  std::vector<std::string> first;
  std::vector<std::string> second;
  std::size_t line = 0;
  auto place = [&](const std::string& text) {
    ++line;
    if (line <= kFirstColumnLines) first.push_back(text);
    else second.push_back(text);
  };
  for (const std::string& text : lines) place(text);
  // The refused items, the files replaced, the files left as they were
  // beside the outputs, then the outputs written under another name than
  // the one shown.
  std::vector<std::string> names = in.SkippedNames;
  const auto file_name = [](const std::string& path) { return QuoteText(SplitPath(kSplitFileName, path), true); };
  for (const std::string& path : in.FilesReplaced) names.push_back(GetText(tk::kFileReplaced, file_name(path)));
  for (const std::string& path : in.FilesKeptBeside) names.push_back(GetText(tk::kFileKeptBeside, file_name(path)));
  for (const auto& [taken, written, other_designs] : in.OutputsRenamed)
    names.push_back(GetText(other_designs ? tk::kOtherDesignsColoursWrittenAs : tk::kOutputWrittenAs,
                            file_name(taken), file_name(written)));
  for (const std::string& name : names) {
    if (line == kLastShownLine) {
      place(GetText(tk::kMoreNamesNotShown));
      break;
    }
    place(name);
  }
  content.Text = Join(first);
  content.SideText = Join(second);
  return content;
}

const std::string& UnreplacedFile(const MessageInputs& in) {
  return in.ExportUnreplacedPath.empty() ? in.ExportOutputPath : in.ExportUnreplacedPath;
}

// The text naming the file, with the system's reason when it gave one.
std::string WithReason(std::uint16_t plain, std::uint16_t with_reason, const std::string& file, int error) {
  const std::string reason = SystemErrorReason(error);
  return reason.empty() ? GetText(plain, Quoted(file)) : GetText(with_reason, Quoted(file), reason);
}

// What the undo of a failed write left as it was, after the failure's text:
// whose each file is, the hidden names of ours with the files whose old
// versions they hold, and what it put back around them.
std::string LeftAfterFailedWrite(const MessageInputs& in) {
  if (in.ExportLeftPaths.empty()) return "";
  // Another program's change, or the undo's own step that failed and why.
  std::string text = "\n" + (in.ExportUndoError == 0 ? GetText(tk::kWriteUndoLeft, QuotedEach(in.ExportLeftPaths))
                                                      : GetText(tk::kWriteUndoLeftWhy, QuotedEach(in.ExportLeftPaths),
                                                                SystemErrorReason(in.ExportUndoError)));
  for (const auto& [hidden, file] : in.ExportKeptVersions)
    text += "\n" + GetText(tk::kHiddenHoldsEarlierOf, Quoted(hidden), Quoted(file));
  const bool unpaired = std::any_of(in.ExportLeftPaths.begin(), in.ExportLeftPaths.end(), [&](const std::string& path) {
    return IsOurHiddenName(SplitPath(kSplitFileName, path)) &&
           std::none_of(in.ExportKeptVersions.begin(), in.ExportKeptVersions.end(),
                        [&](const auto& kept) { return kept.first == path; });
  });
  if (unpaired) text += "\n" + GetText(tk::kReplacementHiddenNames);
  if (!in.ExportPutBackPaths.empty()) text += "\n" + GetText(tk::kReplacementPutBack, QuotedEach(in.ExportPutBackPaths));
  return text;
}

std::string ComposeExportFailure(const MessageInputs& in) {
  switch (in.ExportStage) {
    case 1: {
      // Read-only is what the file's mode says; another user's file is no
      // read-only file, and its reason is the system's, as is a disk
      // mounted read-only, whatever the file's mode. Another user's file
      // its mode lets us write is still theirs to replace in a shared folder.
      std::optional<std::string> reason;
      if (in.OutputOnReadOnlyDisk) reason = SystemErrorReason(EROFS);
      else if (in.OutputDenied && !in.OutputReadOnly) reason = SystemErrorReason(EACCES);
      else if (in.OutputInSharedFolder && !in.OutputReadOnly) reason = GetText(tk::kReasonOthersFileInSharedFolder);
      const std::string file = Quoted(UnreplacedFile(in));
      std::string text =
          reason ? GetText(tk::kOutputNotReplacedWhy, file, *reason) : GetText(tk::kOutputNotDeleted, file);
      if (in.OutputReadOnly) text += " " + GetText(tk::kReadOnlyMark);
      if (in.OutputReadOnly && in.OutputHidden) text += ",";
      if (in.OutputHidden) text += " " + GetText(tk::kHiddenMark);
      return text + LeftAfterFailedWrite(in);
    }
    case 2:
    case 5:
      if (in.ExportModeNotSet && in.ExportSystemError != 0)
        return GetText(tk::kOutputModeNotSet,
                       Quoted(in.ExportFailedPath.empty() ? in.ExportOutputPath : in.ExportFailedPath),
                       SystemErrorReason(in.ExportSystemError));
      return WithReason(tk::kOutputNotOpened, tk::kOutputNotOpenedWhy, in.ExportOutputPath, in.ExportSystemError);
    case 3:
      if (!in.ExportJournalPath.empty() && in.ExportSystemError != 0)
        return GetText(tk::kJournalNotWritten, Quoted(in.ExportOutputPath), Quoted(in.ExportJournalPath),
                       SystemErrorReason(in.ExportSystemError));
      // A set's file whose name another program took meanwhile.
      if (!in.ExportFailedPath.empty() && in.ExportSystemError == EEXIST)
        return GetText(tk::kNameTakenMeanwhile, Quoted(in.ExportFailedPath)) + LeftAfterFailedWrite(in);
      // A pattern the writer could not put in its format: the reason is the
      // pattern's, not the system's.
      if (in.ExportSystemError == 0 && !in.ExportFailureReason.empty())
        return GetText(tk::kOutputNotWrittenWhy, Quoted(in.ExportOutputPath), in.ExportFailureReason) +
               LeftAfterFailedWrite(in);
      return WithReason(tk::kOutputNotWritten, tk::kOutputNotWrittenWhy,
                        in.ExportFailedPath.empty() ? in.ExportOutputPath : in.ExportFailedPath,
                        in.ExportSystemError) +
             LeftAfterFailedWrite(in);
    case 4:
      if (in.PictureWidth > 0)
        return GetText(tk::kPictureTooLarge, Number(in.PictureWidth), Number(in.PictureHeight),
                       Number(in.PictureMostPerSide), Number(in.PictureMostInAll));
      if (in.ExportWorkFolder.empty() || in.ExportSystemError == 0) return GetText(tk::kPictureNotSaved);
      return GetText(tk::kPicturesNotHeld, Quoted(in.ExportOutputPath), Quoted(in.ExportWorkFolder),
                     FolderErrorReason(in.ExportSystemError));
    case 6: return GetText(tk::kTooManyStitches, Number(in.EmbroideryStitchCount));
    default: return "";
  }
}

std::string ComposeFewNames(const std::vector<std::string>& names) {
  constexpr std::size_t kNamesShown = 3;
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) lines.push_back(Quoted(names[i]));
  if (names.size() > kNamesShown) lines.push_back(GetText(tk::kMoreNamesCount, Number(static_cast<std::int64_t>(names.size() - kNamesShown))));
  return Join(lines);
}

std::string ComposeUpdateNotes(const MessageInputs& in) {
  std::string notes = GetText(tk::kWebAddress);
  const std::string language = GetText(tk::kLanguageCode);
  auto add = [&notes](const std::string& part) {
    const std::string trimmed = TrimLineBreaks(part);
    if (!trimmed.empty()) notes += "\r\n\r\n" + trimmed;
  };
  if (language != "fr") add(in.UpdateNotesEnglish);
  if (language != "en") add(in.UpdateNotesFrench);
  return notes;
}

MessageContent ComposeMessage(int code, const MessageInputs& in) {
  namespace mc = message_code;
  MessageContent content;
  content.Caption = GeneralCaption(in);
  auto text = [&content](std::uint16_t key, std::string_view p1 = "", std::string_view p2 = "",
                         std::string_view p3 = "") { content.Text = GetText(key, p1, p2, p3); };
  switch (code) {
    case mc::kAbout:
      content.Flags = kMessageShowsLogo | kMessageAboutMode;
      content.Caption = GetText(tk::kAboutCaption);
      content.Text = ComposeAboutText(in);
      break;
    case mc::kExportFolderRefused: text(tk::kExportFolderRefused); break;
    case mc::kNoPrinter:
      text(tk::kNoPrinter);
      content.Caption = ErrorCaption(in);
      break;
    case mc::kExportReport: {
      const MessageContent report = ComposeExportReport(in);
      content.Text = report.Text;
      content.SideText = report.SideText;
      content.Alignment = kAlignLeft;
      break;
    }
    case mc::kDriveUnreadable:
      if (in.MessageFigures[0].empty()) text(tk::kDriveUnreadable);
      else text(tk::kDriveUnreadableWhy, in.MessageFigures[0]);
      break;
    case mc::kExportFolderMissing: text(tk::kFolderMissing, Quoted(in.ExportTo)); break;
    case mc::kPaletteFontReplaced: text(tk::kPaletteFontReplaced, Quoted(in.PaletteMissingFont), Quoted("Arial")); break;
    case mc::kPageNotes:
      for (const std::string& line : in.PlainLines) content.Text += line + "\n";
      content.Text += "\n" + GetText(tk::kPageNotesEnd);
      break;
    case mc::kNothingFound: text(tk::kNothingFound); break;
    case mc::kNameFilterHelp: text(tk::kNameFilterHelp); break;
    case mc::kFutureDate: text(tk::kFutureDate); break;
    case mc::kFirstSearchFolderMissing: text(tk::kFolderMissing, Quoted(in.SearchFolders[0])); break;
    case mc::kSecondSearchFolderMissing: text(tk::kFolderMissing, Quoted(in.SearchFolders[1])); break;
    case mc::kOnlySecondFolderSearched:
      text(tk::kSearchFoldersOverlap, Quoted(in.SearchFolders[0]), Quoted(in.SearchFolders[1]));
      break;
    case mc::kOnlyFirstFolderSearched:
      text(tk::kSearchFoldersOverlap, Quoted(in.SearchFolders[1]), Quoted(in.SearchFolders[0]));
      break;
    case mc::kFirstSearchFolderRefused: text(tk::kFirstSearchFolderRefused); break;
    case mc::kSecondSearchFolderRefused: text(tk::kSecondSearchFolderRefused); break;
    case mc::kBothSearchFoldersRefused: text(tk::kBothSearchFoldersRefused); break;
    case mc::kSearchStopped: text(tk::kSearchStopped); break;
    case mc::kPaletteRenderNotice:
      text(tk::kPaletteRenderNotice, GetText(tk::kOptionsPanelName), LabelName(GetText(tk::kScreenSetName)),
           GetText(tk::kSymbolRenderingName));
      break;
    case mc::kFavoriteRemoved: text(tk::kFavoriteRemoved, in.MessageArgument); break;
    case mc::kFixedFavoriteKept: text(tk::kFixedFavoriteKept, in.MessageArgument); break;
    case mc::kPagesExported: text(tk::kPagesExported, Number(in.PageCounter), Quoted(in.ExportTo)); break;
    case mc::kRenameTargetExists:
      text(tk::kRenameTargetExists, Quoted(SplitPath(kSplitFileName, in.CurrentPatternPath)),
           Quoted(in.DialogResultText));
      break;
    case mc::kRenameFailed:
      text(tk::kRenameFailed, Quoted(SplitPath(kSplitFileName, in.MessageArgument)), in.MessageFigures[0]);
      content.Caption = ErrorCaption(in);
      break;
    case mc::kRenameLeftSavedFile:
      text(tk::kRenameLeftSavedFile, Quoted(SplitPath(kSplitFileName, in.MessageArgument)),
           Quoted(in.MessageFigures[0]), QuotedEach(in.MessageNames));
      break;
    case mc::kFileInformation:
      content.Text = in.FileInfoText;
      content.Alignment = kAlignLeft;
      content.Caption = GetText(tk::kFileInformationCaption);
      break;
    case mc::kPaletteSymbolsApplied: text(tk::kPaletteSymbolsApplied); break;
    case mc::kSetupReady: text(tk::kSetupReadyMessage, Quoted(in.MessageArgument)); break;
    case mc::kWallpaperWritten: text(tk::kWallpaperWritten, Quoted(in.MessageArgument)); break;
    case mc::kPrintedToFile: text(tk::kPrintedToFile, Quoted(in.MessageArgument)); break;
    case mc::kSearchReportKept: text(tk::kSearchReportKept, Quoted(in.MessageArgument)); break;
    case mc::kNotOpened:
      text(tk::kNotOpened, Quoted(in.MessageArgument));
      content.Caption = ErrorCaption(in);
      break;
    case mc::kProgramNotStarted:
      text(tk::kProgramNotStarted, Quoted(in.MessageArgument), Quoted(in.CurrentPatternPath));
      content.Caption = ErrorCaption(in);
      break;
    case mc::kProgramNotStartedAsAccount:
      text(tk::kProgramNotStartedAsAccount, Quoted(in.MessageArgument), Quoted(in.MessageFigures[0]),
           in.MessageFigures[1]);
      content.Caption = ErrorCaption(in);
      break;
    case mc::kWallpaperNotWritten:
      text(tk::kWallpaperNotWritten, Quoted(in.MessageArgument));
      content.Caption = ErrorCaption(in);
      break;
    case mc::kPagesNotExported:
      text(tk::kPagesNotExported, Quoted(in.MessageArgument));
      content.Caption = ErrorCaption(in);
      break;
    case mc::kNameTakenMeanwhile:
      text(tk::kNameTakenMeanwhile, Quoted(in.MessageArgument));
      content.Caption = ErrorCaption(in);
      break;
    case mc::kSearchReportNotWritten:
    case mc::kPrintedFileNotWritten: {
      // The file, and why where the system said.
      const bool report = code == mc::kSearchReportNotWritten;
      if (in.MessageFigures[0].empty())
        text(report ? tk::kOutputNotWritten : tk::kPrintedFileNotWritten, Quoted(in.MessageArgument));
      else
        text(report ? tk::kOutputNotWrittenWhy : tk::kPrintedFileNotWrittenWhy, Quoted(in.MessageArgument),
             in.MessageFigures[0]);
      content.Caption = ErrorCaption(in);
      break;
    }
    case mc::kPrintedFileSpoolFailed:
    case mc::kPrintQueueSpoolFailed:
      text(code == mc::kPrintedFileSpoolFailed ? tk::kPrintedFileSpoolFailed : tk::kPrintQueueSpoolFailed,
           Quoted(in.MessageArgument), Quoted(in.MessageFigures[0]), in.MessageFigures[1]);
      content.Caption = ErrorCaption(in);
      break;
    case mc::kArchiveTooLarge:
    case mc::kArchiveNoRoom:
    case mc::kArchiveOverrun:
    case mc::kArchiveMembersLeftOut:
      text(ArchiveMessageKey(code), Quoted(in.MessageArgument), in.MessageFigures[0], in.MessageFigures[1]);
      content.Caption = ErrorCaption(in);
      break;
    case mc::kArchiveMembersRefused:
      text(tk::kArchiveMembersRefused, Quoted(in.MessageArgument), Number(static_cast<std::int64_t>(in.MessageNames.size())),
           ComposeFewNames(in.MessageNames));
      content.Caption = ErrorCaption(in);
      break;
    case mc::kArchiveNotStarted:
      text(tk::kArchiveNotStarted, Quoted(in.MessageArgument), Quoted(in.MessageFigures[0]), in.MessageFigures[1]);
      content.Caption = ErrorCaption(in);
      break;
    case mc::kArchiveNotListed:
      text(tk::kArchiveNotListed, Quoted(in.MessageArgument));
      content.Caption = ErrorCaption(in);
      break;
    case mc::kArchiveMembersNotExtracted:
      content.Text = GetText(tk::kArchiveMembersNotExtracted, Quoted(in.MessageArgument),
                             Number(static_cast<std::int64_t>(in.MessageNames.size())), in.MessageFigures[0],
                             ComposeFewNames(in.MessageNames));
      if (!in.MessageFigures[1].empty()) content.Text += "\n" + GetText(tk::kArchiveExtractionStopped, in.MessageFigures[1]);
      content.Caption = ErrorCaption(in);
      break;
    case mc::kArchiveNotExtracted:
      // With no reason the user stopped it: no failure.
      if (in.MessageFigures[0].empty()) {
        text(tk::kArchiveExtractionStoppedByUser, Quoted(in.MessageArgument));
        break;
      }
      text(tk::kArchiveNotExtracted, Quoted(in.MessageArgument), in.MessageFigures[0]);
      content.Caption = ErrorCaption(in);
      break;
    case mc::kPasswordKeyRefused:
    case mc::kPasswordNotOpened:
    case mc::kPasswordNotRemembered:
      text(PasswordMessageKey(code), Quoted(in.MessageArgument));
      content.Caption = ErrorCaption(in);
      break;
    case mc::kFolderNotOpened:
      text(tk::kFolderNotOpened, Quoted(in.MessageArgument), in.MessageFigures[0]);
      content.Caption = ErrorCaption(in);
      break;
    case mc::kReplacementLeft:
      content.Text = GetText(tk::kReplacementLeft, QuotedLines(in.MessageArgument));
      if (!in.MessageFigures[0].empty())
        content.Text += "\n" + GetText(tk::kReplacementPutBack, QuotedLines(in.MessageFigures[0]));
      if (!in.MessageFigures[1].empty())
        content.Text += "\n" + GetText(tk::kReplacementFinished, QuotedLines(in.MessageFigures[1]));
      if (!in.MessageNames.empty()) content.Text += "\n" + GetText(tk::kReplacementRemoved, QuotedEach(in.MessageNames));
      if (ListsHiddenName(in.MessageArgument)) content.Text += "\n" + GetText(tk::kReplacementHiddenNames);
      content.Caption = ErrorCaption(in);
      break;
    case mc::kUnprovenSetLeft:
      content.Text = ComposeUnprovenSet(in.StoppedSetFiles);
      content.Caption = ErrorCaption(in);
      break;
    case mc::kHiddenFilesLeft:
      text(tk::kHiddenFilesLeft, QuotedLines(in.MessageArgument));
      content.Caption = ErrorCaption(in);
      break;
    case mc::kReplacementFolderAway:
      text(tk::kReplacementFolderAway, Quoted(in.MessageArgument), QuotedEach(in.MessageNames));
      content.Caption = ErrorCaption(in);
      break;
    case mc::kUnreadJournalOfOtherUser:
      text(tk::kUnreadJournalOfOtherUser, Quoted(in.MessageFigures[0]), Quoted(in.MessageFigures[1]));
      content.Caption = ErrorCaption(in);
      break;
    case mc::kStoppedOnOtherMachine:
    case mc::kStoppedForOtherUser:
      text(code == mc::kStoppedOnOtherMachine ? tk::kStoppedOnOtherMachine : tk::kStoppedForOtherUser,
           Quoted(in.MessageFigures[0]), Quoted(in.MessageFigures[1]), QuotedLines(in.MessageArgument));
      content.Caption = ErrorCaption(in);
      break;
    case mc::kJournalSetAside:
      if (!in.MessageFigures[1].empty())
        text(tk::kJournalSetAside, Quoted(in.MessageArgument), in.MessageFigures[0], Quoted(in.MessageFigures[1]));
      else
        text(tk::kJournalNotSetAside, Quoted(in.MessageArgument), in.MessageFigures[0],
             in.MessageNames.empty() ? std::string() : in.MessageNames.front());
      if (in.MessageNames.size() > 1)
        content.Text += "\n" + GetText(tk::kJournalStoppedSetUntouched,
                                       QuotedEach(std::span(in.MessageNames).subspan(1)));
      // What the files show of a set the journal lost.
      for (const std::string& line : StoppedSetLines(in.StoppedSetFiles)) content.Text += "\n" + line;
      content.Caption = ErrorCaption(in);
      break;
    case mc::kSettingsNotSaved:
    case mc::kSettingsNotRead:
      text(code == mc::kSettingsNotSaved ? tk::kSettingsNotSaved : tk::kSettingsNotRead, Quoted(in.MessageArgument),
           in.MessageFigures[0]);
      content.Caption = ErrorCaption(in);
      break;
    case mc::kVelmorinTableMissing: text(tk::kMissingTableFile, Quoted(in.DmcTablePath), Quoted("Velmorin")); break;
    case mc::kStitchTableMissing: text(tk::kMissingTableFile, Quoted(in.DmcCodesPath), Quoted("Stitch")); break;
    case mc::kBadCommandLine: text(tk::kBadCommandLine, Quoted(in.CommandLine)); break;
    case mc::kSetupNotVerified: text(tk::kSetupNotVerified); break;
    case mc::kExportFailed:
      content.Text = ComposeExportFailure(in);
      content.Caption = ErrorCaption(in);
      break;
    case mc::kNoViewerPdf: content.Text = GetText(tk::kViewerWithoutPdf) + "\n" + GetText(tk::kViewerPdfHint); break;
    case mc::kPrintFailed:
      if (in.PrintErrorState >= 1 && in.PrintErrorState <= 4)
        text(static_cast<std::uint16_t>(tk::kPrintFailedFirst + in.PrintErrorState - 1));
      content.Caption = ErrorCaption(in);
      break;
    case mc::kNoLanguageFile: {
      // No language text can be read: these texts are built in.
      const std::string file = Quoted(in.Language + ".lng");
      content.Text = "Language file " + file + " not found, please reinstall the program.\nFichier de langue " + file +
                     " introuvable, veuillez r\xC3\xA9installer le programme.";
      content.Caption = "Fatal error / Erreur fatale";
      break;
    }
    case mc::kNoNewerVersion: text(tk::kNoNewerVersion); break;
    case mc::kUpdateNotChecked:
      text(tk::kUpdateNotChecked, Quoted(in.MessageArgument), in.MessageFigures[0]);
      content.Caption = ErrorCaption(in);
      break;
    case mc::kDownloadFailed: text(tk::kDownloadFailed, Quoted(in.UpdateSetupName)); break;
    default: break;
  }
  return content;
}

MessageContent ComposeQuestion(int code, const MessageInputs& in) {
  namespace qc = question_code;
  MessageContent content;
  content.Question = true;
  content.PointerOnNo = code == qc::kEmptyExportFolder || code == qc::kPrintManyPages ||
                        code == qc::kOverwriteExport || code == qc::kExportPages;
  content.Caption = GetText(tk::kQuestionCaption);
  switch (code) {
    case qc::kUpdateFound:
      content.Caption = GetText(tk::kUpdateFoundCaption);
      content.Text = GetText(tk::kUpdateFoundQuestion, FormatVersionNumber(kRunningVersion), in.UpdateVersionText,
                             ComposeUpdateNotes(in), Quoted(in.UpdateSetupName));
      break;
    case qc::kOpenArchive: content.Text = GetText(tk::kOpenArchiveQuestion, Number(in.ArchiveMemberCount)); break;
    case qc::kEmptyExportFolder: content.Text = GetText(tk::kEmptyExportFolderQuestion, Quoted(in.ExportTo)); break;
    case qc::kPrintManyPages: content.Text = GetText(tk::kPrintManyPagesQuestion); break;
    case qc::kSearchReport: content.Text = GetText(tk::kSearchReportQuestion); break;
    case qc::kOverwriteExport: content.Text = ComposeOverwriteQuestion(in.FilesToReplace); break;
    case qc::kRaiseMargin: content.Text = GetText(tk::kRaiseMarginQuestion); break;
    case qc::kSymbolNotInFont: content.Text = GetText(tk::kSymbolNotInFontQuestion); break;
    case qc::kExportPages:
      content.Text = GetText(tk::kExportPagesQuestion, Number(in.PageCounter), PageFormatName(in.PPFmtPag),
                             Quoted(in.ExportTo));
      break;
    default: break;
  }
  return content;
}
