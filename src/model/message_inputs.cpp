/*
 * Copies the values that message texts depend on out of the program's global states into one
 * MessageInputs. GatherMessageInputs fills the plain fields for whatever code it is given, then
 * adds two costlier parts for single messages: file checks on disk for a failed export, and the
 * format lists for the about box. The file predicates look at the disk at the moment of the call
 * and change nothing. The list builders walk FormatCatalog and keep its row order.
 */
#include "model/message_inputs.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "base/path_helpers.h"
#include "base/replacement/replacing_file_writer.h"
#include "model/export_state.h"
#include "model/format_catalog.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "services/dialog_state.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/update_check.h"
#include "services/work_lists.h"

std::vector<AboutFormatRow> AboutReadableFormats() {
  const auto& masks = MainState().ImportVersionMask;
  std::vector<AboutFormatRow> rows;
  for (const FormatCatalogRow& row : FormatCatalog) {
    const int family = row.Family();
    // The range test also guards the index below: masks has entries 0..32, so a family outside
    // 1..26 must not reach it.
    if (row.IsExportRow() || family < 1 || family > 26) continue;
    // One set bit is enough to leave the row unmarked, since the whole mask is compared with 0 and
    // the row's variant is not looked at.
    rows.push_back({CatalogDescription(row), masks[static_cast<std::size_t>(family)] == 0});
  }
  return rows;
}

std::vector<AboutFormatRow> AboutExportFormats() {
  const auto& masks = MainState().ExportVersionMask;
  std::vector<AboutFormatRow> rows;
  for (const FormatCatalogRow& row : FormatCatalog) {
    // Export rows carry their family number raised by 32, so a row with family 35 reads entry 3 of
    // the mask table.
    const int family = row.Family() - 32;
    if (!row.IsExportRow() || family < 1 || family > 10) continue;
    const int variant = row.Variant;
    // Variant n is bit n - 1: variant 3 shifts the mask right by 2 and tests the lowest bit. The
    // range test comes first because shifting a 32-bit value by a negative count or by 32 or more
    // is undefined; a variant outside 1..32 is listed as not allowed.
    const bool allowed = variant >= 1 && variant <= 32 &&
                         (masks[static_cast<std::size_t>(family)] >> (variant - 1) & 1u) != 0;
    rows.push_back({CatalogDescription(row), !allowed});
  }
  return rows;
}

bool IsReadOnlyFile(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  using std::filesystem::perms;
  // All three write bits must be clear. A path whose status cannot be read, or that is not a
  // regular file, gives false.
  return !error && std::filesystem::is_regular_file(status) &&
         (status.permissions() & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none;
}

// Yields to the two more specific causes: a protected file counts as denied only when neither its
// mode nor a read-only disk explains it.
bool IsDeniedFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && IsProtectedTarget(path) && !IsReadOnlyFile(path) &&
         !IsOnReadOnlyDisk(path);
}

bool IsOnReadOnlyDisk(const std::string& path) {
  // The replacement is made in the file's folder; the file itself may be
  // a mount of its own.
  struct statvfs disk {};
  const std::string folder = SplitPath(kSplitFolder, path);
  if (!folder.empty() && ::statvfs(folder.c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0) return true;
  // errno is read only after access has failed, as a successful call need not set it. A plain
  // permission refusal gives EACCES and so returns false here.
  return ::access(path.c_str(), W_OK) != 0 && errno == EROFS;
}

bool IsHiddenFile(const std::string& path) {
  const std::string name = SplitPath(kSplitFileName, path);
  return !name.empty() && name.front() == '.';
}

// The result holds the state as it is at this call, so gather again when the state has changed.
MessageInputs GatherMessageInputs(int code, bool question) {
  const Settings& settings = Setting();
  const MainWindowState& main = MainState();
  const ExportRunState& run = ExportRun();
  const UpdateCheckState& update = UpdateCheck();
  MessageInputs in;
  in.LanguageFileMissing = Languages().LanguageFileMissing;
  in.Language = settings.Language;
  in.ExportTo = settings.ExportTo;
  in.PPFmtPag = settings.PPFmtPag;
  in.PaletteMissingFont = run.PaletteMissingFont;
  in.SearchFolders = main.SearchFolders;
  in.MessageArgument = MessageGlobals().MessageArgument;
  in.MessageFigures = MessageGlobals().MessageFigures;
  in.MessageNames = MessageGlobals().MessageNames;
  in.StoppedSetFiles = MessageGlobals().StoppedSetFiles;
  in.PageCounter = PrintPage().PageCounter;
  in.PrintErrorState = PrintPage().PrintErrorState;
  in.ArchiveMemberCount = main.ArchiveMemberCount;
  in.CurrentPatternPath = main.CurrentPatternPath;
  in.DialogResultText = Dialog().DialogResultText;
  in.FileInfoText = main.FileInfoText;
  in.CommandLine = main.CommandLine;
  in.DmcTablePath = main.DmcTablePath;
  in.DmcCodesPath = main.DmcCodesPath;
  in.UpdateSetupName = update.UpdateSetupName;
  in.UpdateVersionText = update.UpdateVersionText;
  in.UpdateNotesEnglish = update.UpdateNotesEnglish;
  in.UpdateNotesFrench = update.UpdateNotesFrench;
  in.CancelRequested = run.CancelRequested;
  in.ExportedCount = run.ExportedCount;
  in.ExportSkippedCount = run.ExportSkippedCount;
  in.ExportStage = run.ExportStage;
  in.ExportSystemError = run.ExportSystemError;
  in.ExportOutputPath = run.ExportOutputPath;
  in.ExportWorkFolder = run.ExportWorkFolder;
  in.PictureWidth = run.PictureRefused.Width;
  in.PictureHeight = run.PictureRefused.Height;
  in.PictureMostPerSide = run.PictureRefused.MostPerSide;
  in.PictureMostInAll = run.PictureRefused.MostInAll;
  in.ExportJournalPath = run.ExportJournalPath;
  in.ExportUnreplacedPath = run.ExportUnreplacedPath;
  in.ExportFailedPath = run.ExportFailedPath;
  in.ExportFailureReason = run.ExportFailureReason;
  in.ExportModeNotSet = run.ExportModeNotSet;
  in.ExportLeftPaths = run.ExportLeftPaths;
  in.ExportKeptVersions = run.ExportKeptVersions;
  in.ExportPutBackPaths = run.ExportPutBackPaths;
  in.ExportUndoError = run.ExportUndoError;
  // Each companion kind becomes a pair of extension and count.
  for (const CompanionCount& kind : run.CompanionsWritten) in.CompanionsWritten.emplace_back(kind.Extension, kind.Count);
  in.FilesKeptBeside = run.FilesKeptBeside;
  in.FilesReplaced = run.FilesReplaced;
  in.FilesToReplace = MessageGlobals().FilesToReplace;
  for (const RenamedOutput& output : run.OutputsRenamed)
    in.OutputsRenamed.push_back({output.Taken, output.Written, output.Why == NameTakenBy::kOtherDesignsColours});
  in.EmbroideryStitchCount = Pattern().EmbroideryStitchCount();
  for (const WorkItem& item : WorkLists().SortedWorkList) in.SkippedNames.push_back(item.Text);
  in.PlainLines = WorkLists().PlainWorkList;
  // This block has to stay below the copies above, because UnreplacedFile works from the inputs
  // gathered so far. A question with the same code number skips it, and the marks keep their
  // defaults.
  if (!question && code == message_code::kExportFailed && in.ExportStage == kStageDeleting) {
    in.OutputReadOnly = IsReadOnlyFile(UnreplacedFile(in));
    in.OutputDenied = IsDeniedFile(UnreplacedFile(in));
    in.OutputOnReadOnlyDisk = IsOnReadOnlyDisk(UnreplacedFile(in));
    in.OutputInSharedFolder = IsOthersFileInSharedFolder(UnreplacedFile(in));
    in.OutputHidden = IsHiddenFile(UnreplacedFile(in));
  }
  if (!question && code == message_code::kAbout) {
    // Set before the lists are built, so that the descriptions made for them meet this separator.
    CatalogState().TypeLabelSeparator = " - ";
    in.ReadableFormats = AboutReadableFormats();
    in.ExportFormats = AboutExportFormats();
  }
  return in;
}
