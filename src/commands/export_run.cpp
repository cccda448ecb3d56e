#include "commands/export_run.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/ascii_case.h"
#include "base/file_helpers.h"
#include "base/home_account.h"
#include "base/path_helpers.h"
#include "base/text_fields.h"
#include "commands/command_dispatch.h"
#include "commands/export_destination.h"
#include "commands/export_output_names.h"
#include "commands/export_writers.h"
#include "commands/pattern_commands.h"
#include "formats/embroidery/conversion/conversion_settings.h"
#include "formats/export_file_writer.h"
#include "formats/pattern_file.h"
#include "model/export_names.h"
#include "model/export_state.h"
#include "model/format_catalog.h"
#include "model/main_state.h"
#include "model/message_inputs.h"
#include "model/skipped_folders.h"
#include "services/busy_cursor.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/status_line.h"
#include "services/system_reasons.h"
#include "services/text_keys.h"
#include "services/work_lists.h"

namespace tk = text_key;

namespace {

enum OverwritePolicy : int {
  kRefuseExisting = 0,
  kAskBeforeOverwriting = 1,
  kOverwrite = 2,
  kNumberedName = 3,
};

void Refuse(const PatternModel& pattern, std::uint16_t reason, std::string_view argument = "",
            std::string_view second_argument = "") {
  ExportRunState& run = ExportRun();
  run.ExportAllowed = false;
  run.ExportLogLine =
      GetPatternDisplayName(pattern, kDisplayNameWithFile) + " - " + GetText(reason, argument, second_argument);
}

std::string QuotedName(const std::string& path) { return QuoteText(SplitPath(kSplitFileName, path), true); }

// What the loaded item reads: its file (a member's library) and the files
// its colours came from.
void NoteItemFilesRead(const PatternModel& pattern) {
  FileIdentitySet& files = ExportRun().ItemFilesRead;
  files.Clear();
  files.Add(MainState().CurrentPatternPath);
  for (const std::string& path : pattern.ColourFilesRead) files.Add(path);
}

// The files of the run's list, when it goes over all of them.
void NoteRunFilesRead(ExportItemSource& source, int file_count) {
  FileIdentitySet& files = ExportRun().RunFilesRead;
  files.Clear();
  if (file_count < 2) return;
  for (int index = 0; index < file_count; ++index) files.Add(source.FilePath(index));
}

// What a run works from, taken once at its start: the format, the
// destination, the policy, the names and the conversion settings. The
// panel's controls are refused while the run holds the window; the run
// reads none of them again all the same.
struct RunStart {
  ExportListItem Format;
  ConversionOptions Conversion;
  Settings Values;
};

RunStart TakeRunStart(ExportRunView& view) {
  RunStart start;
  start.Format = view.SelectedFormatItem();
  start.Conversion = ConversionOptionsFromSettings(false);
  start.Values = Setting();
  start.Values.ExportAs = start.Format.ExportCode;
  return start;
}

// The choice for the loaded item: from what the run started with, or,
// outside a run (start nullptr), from the panel and the settings.
FormatChoice ChooseForLoadedItem(PatternModel& pattern, ExportItemSource& source, ExportRunView& view,
                                 ExportNameNumbers* numbers, const RunStart* start) {
  FormatChoiceContext context =
      start != nullptr ? FormatChoiceContextFrom(start->Values, start->Conversion, pattern, source.PatternDisplayed(),
                                                 source.ArchiveSkipped())
                       : FormatChoiceContextFromState(pattern, source.PatternDisplayed(), source.ArchiveSkipped());
  context.Numbers = numbers;
  const FormatChoice choice =
      ChooseExportFormat(pattern, start != nullptr ? start->Format : view.SelectedFormatItem(), context);
  ApplyFormatChoice(choice);
  view.ShowFormatChoice(choice);
  return choice;
}

// Writes the loaded item; returns the stage reached.
std::int16_t WriteItem(PatternModel& pattern, const RunStart& start) {
  const ExportWriterRow* row = FindExportWriter(start.Format.ExportCode);
  if (row == nullptr) return ExportRun().ExportStage = kStageWriting;
  const ExportRequest request = MakeExportRequest(start.Format.ExportCode, ExportRun().ExportOutputPath, start.Conversion);
  // Root started with another account's home writes under it as that
  // account: what the account may not replace the system refuses.
  const ActingForPath acting(ExportRun().ExportOutputPath);
  if (!acting.Ok()) return ExportRun().ExportStage = kStageWriting;
  return CallExportWriter(*row, pattern, request);
}

// The kinds of file the code writes beside its outputs, none counted yet.
std::vector<CompanionCount> NoCompanionsWritten(int export_code) {
  std::vector<CompanionCount> counts;
  for (std::string_view extension : ExportCompanions(export_code)) counts.push_back({std::string(extension), 0});
  return counts;
}

// Notes for the report what the last write did: a file it replaced (one of
// `there`, found before the write) is named, not counted as written; a file
// it put beside its output where none was is counted by kind; a file the
// writer left alone there (someone's own notes) is kept for the report.
void NoteWhatTheWriteDid(const std::vector<std::string>& there) {
  ExportRunState& run = ExportRun();
  auto was_there = [&there](const std::string& path) { return std::find(there.begin(), there.end(), path) != there.end(); };
  if (was_there(run.ExportOutputPath)) run.FilesReplaced.push_back(run.ExportOutputPath);
  for (CompanionCount& kind : run.CompanionsWritten) {
    std::string path = CompanionPathOf(run.ExportOutputPath, kind.Extension);
    if (std::find(run.FilesWrittenBeside.begin(), run.FilesWrittenBeside.end(), path) != run.FilesWrittenBeside.end()) {
      if (was_there(path)) run.FilesReplaced.push_back(std::move(path));
      else ++kind.Count;
    } else if (std::error_code error; std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
      run.FilesKeptBeside.push_back(std::move(path));
    }
  }
}

// Empties the destination when asked to and allowed to: never the source
// folder, a system or home folder, or the program's own folders; a folder
// other than the default exports folder only after question 2.
void EmptyDestination(ExportRunView& view, const Settings& s) {
  if (!s.CleanOut || !SourceDiffersFromExport(s.ReadPath, s.ExportTo)) return;
  if (IsExportEmptyingRefused(s.ExportTo)) return;
  if (!SamePath(s.ExportTo, MainState().ExportsFolder) &&
      AskQuestion(question_code::kEmptyExportFolder, view.StartButton()) != kAnswerYes)
    return;
  ShowStatus(status::kEmptyingExportFolder);
  if (const ActingForPath acting(s.ExportTo); acting.Ok()) EmptyFolder(s.ExportTo, kEmptyFilesSubfolders);
  ShowStatus(status::kClear);
}

// What the failure message would say of the write that failed.
std::string WriteFailureText() {
  const std::string text = ComposeExportFailure(GatherMessageInputs(message_code::kExportFailed, false));
  return text.empty() ? GetText(tk::kOutputNotWritten, QuoteText(ExportRun().ExportOutputPath, true)) : text;
}

// The refused items' lines in the order the report lists them: without
// regard to case, equal lines in the order they came.
void ListRefusedItems(std::vector<std::string> lines) {
  std::stable_sort(lines.begin(), lines.end(),
                   [](const std::string& a, const std::string& b) { return LessWithoutCase(a, b); });
  std::vector<WorkItem>& list = WorkLists().SortedWorkList;
  list.clear();
  list.reserve(lines.size());
  for (std::string& line : lines) list.push_back(WorkItem{std::move(line), 0});
}

}  // namespace

FormatChoice RunFormatChoice(PatternModel& pattern, ExportItemSource& source, ExportRunView& view) {
  return ChooseForLoadedItem(pattern, source, view, nullptr, nullptr);
}

void CheckExportItem(const PatternModel& pattern, const Settings& s, ExportNameNumbers* numbers,
                     FilesWrittenByRun* written) {
  ExportRunState& run = ExportRun();
  const int code = s.ExportAs;
  NoteItemFilesRead(pattern);
  run.OldFilesSeen.clear();
  run.ExportNameTakenBy.clear();
  run.ExportNameTakenWhy = NameTakenBy::kFileThere;
  const bool compatible = IsExportCompatible(pattern, code);
  run.ExportAllowed = run.ExportAllowed && compatible;
  if (!compatible) {
    run.ExportLogLine = GetPatternDisplayName(pattern, kDisplayNameWithFile) + " - " + GetText(tk::kExportIncompatible);
    return;
  }
  // An item refused already keeps the reason the format choice gave.
  if (!run.ExportAllowed) return;
  if (run.ExportOutputPath.empty()) return Refuse(pattern, tk::kNoFreeOutputName);
  if (!IsOutputInFolder(run.ExportOutputPath, s.ExportTo)) return Refuse(pattern, tk::kOutputNameUnusable);

  // The files written beside the output count like the output itself: the
  // policy's question or refusal names the one that is there.
  const auto companions = ExportCompanions(code);
  const std::string extension = GetExportExtension(static_cast<std::int16_t>(code));
  // A name typed into the box (or the family's) is numbered by the format
  // choice whenever it is taken, whatever the policy: the report names the
  // file that took it, as it does for the numbered policy.
  if (!s.KeepName) {
    const std::string own = NumberedOutputPath(
        s.ExportTo, ExportBaseName(-1, "", s.FileName, static_cast<std::int16_t>(code)), extension, 1);
    if (!own.empty() && own != run.ExportOutputPath) {
      run.ExportNameTakenBy = TakenPath(own, companions);
      run.ExportNameTakenWhy = WhyNameTaken(own, run.ExportNameTakenBy);
    }
  }
  if (!IsOutputNameTaken(run.ExportOutputPath, companions)) return;
  // What this run wrote itself (an earlier item of the same name, or of a
  // long name cut to the same one) is neither replaced nor asked about: the
  // refusing policy names the item it was written for; replacing and asking
  // move on to the first number the run has written nothing under, where
  // a file that was there before the run meets the policy as usual, so a
  // second run over the first one's output keeps its names.
  const std::string base = ExportBaseName(0, run.ExportOutputPath, "", static_cast<std::int16_t>(code));
  // The item moves to the numbered name found (the report names the file
  // that took its own, and why), or is refused with why none was.
  const auto move_to_number = [&](const std::optional<std::string>& path, int unusable, std::string taken_by) {
    if (unusable != 0) return Refuse(pattern, tk::kOutputPathUnusable, SystemErrorReason(unusable)), false;
    if (!path) return Refuse(pattern, tk::kNoFreeOutputName), false;
    run.ExportNameTakenWhy = WhyNameTaken(run.ExportOutputPath, taken_by);
    run.ExportNameTakenBy = std::move(taken_by);
    run.ExportOutputPath = *path;
    return true;
  };
  if (s.OverWrit != kNumberedName && written != nullptr) {
    if (const auto own = written->FirstWritten(run.ExportOutputPath, companions)) {
      if (s.OverWrit == kRefuseExisting)
        return Refuse(pattern, tk::kOutputWrittenForItem, QuotedName(own->Path), QuoteText(own->Item, true));
      int unusable = 0;
      const auto path = written->FirstNumberedUnwritten(s.ExportTo, base, extension, companions, &unusable);
      if (!move_to_number(path, unusable, own->Path) || !IsOutputNameTaken(run.ExportOutputPath, companions)) return;
    }
  }
  if (s.OverWrit == kNumberedName) {
    // The whole set takes a free number, past a user's notes as well, so
    // that every file beside the output is written.
    int unusable = 0;
    const auto path =
        numbers != nullptr
            ? numbers->FindFree(s.ExportTo, base, extension, companions, kFirstCopyNumber, &unusable)
            : FindFreeOutputName(s.ExportTo, base, extension, companions, kFirstCopyNumber, &unusable);
    move_to_number(path, unusable, TakenPath(run.ExportOutputPath, companions));
    return;
  }
  if (s.OverWrit != kRefuseExisting && HoldsNonFile(run.ExportOutputPath, companions))
    return Refuse(pattern, tk::kOutputNameUnusable);  // a folder or a pipe is replaced by nothing
  // A file the writers keep (a user's notes) is neither asked about nor in
  // the way; a file the item reads is never replaced, whatever the policy.
  const std::vector<std::string> replaced = PathsToReplace(run.ExportOutputPath, companions);
  for (const std::string& path : replaced)
    if (IsFileBeingRead(path)) return Refuse(pattern, tk::kOutputIsRead, QuotedName(path));
  // What the policy and the question agree to replace is what is there
  // now: a file saved at a name since (while the question is open, or
  // before the write) is not replaced.
  run.OldFilesSeen = OldFilesAt(run.ExportOutputPath, companions);
  if (replaced.empty()) return;
  switch (s.OverWrit) {
    case kAskBeforeOverwriting:
      // The question names every file its Yes replaces, and only those.
      MessageGlobals().FilesToReplace = replaced;
      if (AskQuestion(question_code::kOverwriteExport) != kAnswerYes) Refuse(pattern, tk::kOutputNotOverwritten);
      return;
    case kOverwrite:
      return;  // the writers replace the file and its companions
    case kRefuseExisting:
    default:
      return Refuse(pattern, tk::kOutputExists, QuotedName(replaced.front()));
  }
}

void StartExportClicked(PatternModel& pattern, ExportItemSource& source, ExportRunView& view) {
  ExportRunState& run = ExportRun();
  if (run.ExportRunning) {
    if (run.LastItemInHand) return;
    run.CancelRequested = true;
    view.EnableStartButton(false);
    return;
  }
  // Only what is shown is exported: with no pattern shown (the folder
  // behind the panel changed, the file went) the choice is made again,
  // which says why and leaves Start export off.
  if (!source.PatternDisplayed()) {
    RunFormatChoice(pattern, source, view);
    view.EnableStartButton(false);
    return;
  }
  if (IsSkippedFolder(Setting().ExportTo, true)) {
    view.EnableStartButton(false);
    ShowMessage(message_code::kExportFolderRefused);
    view.PointAtExportButton();
    return;
  }

  view.NarrowPanel();
  run.ExportRunning = true;
  run.CancelRequested = false;
  // No stop until the items are counted (the button reads Start export).
  run.LastItemInHand = true;
  SetBusyCursor(true);
  for (int command : kPatternCommands) view.EnableCommandButton(command, false);
  // The panel's controls are dimmed before the run first lets events in.
  KeepControlsWithTheRuns();
  const RunStart start = TakeRunStart(view);
  const Settings& s = start.Values;
  EmptyDestination(view, s);

  run.ExportedCount = 0;
  run.ExportSkippedCount = 0;
  run.CompanionsWritten = NoCompanionsWritten(s.ExportAs);
  run.FilesKeptBeside.clear();
  run.FilesReplaced.clear();
  run.OutputsRenamed.clear();
  run.ExportStage = kStageIdle;
  view.ClearProgress();
  const int start_file = source.SelectedFileIndex();
  ExportNameNumbers numbers;
  FilesWrittenByRun written;
  // The panel chose before the folder was emptied; choose again for this run.
  ChooseForLoadedItem(pattern, source, view, &numbers, &start);

  int file_index = 0;
  int file_count = 1;
  if (s.AllFiles) {
    file_index = start_file;
    file_count = source.FileCount();
    view.ShowBatchCaption(true);
  }
  NoteRunFilesRead(source, file_count);
  WorkLists().SortedWorkList.clear();
  std::vector<std::string> refused;

  bool failed = false;
  for (int file = 1; file <= file_count; ++file) {
    int member_index = 0;
    int member_count = 1;
    if (s.WholeLib && source.SelectedFileIsLibrary()) {
      member_index = source.SelectedMemberIndex();
      member_count = source.MemberCount();
      view.ShowBatchCaption(true);
    }
    const bool batch = file_count > 1 || member_count > 1;
    view.ShowProgressArea(batch);
    for (int member = 1; member <= member_count; ++member) {
      // A stop ends the run only before an item: the last one in hand, the
      // run offers none, and the controls say so before it lets events in.
      run.LastItemInHand = file == file_count && member == member_count;
      KeepControlsWithTheRuns();
      run.SkipPreviewInBatch = s.FastLoad && !run.LastItemInHand;
      CheckExportItem(pattern, s, &numbers, &written);
      if (run.ExportAllowed) {
        // What stands where the write goes, as it begins: the report names
        // what the write replaced, under every policy. Names the check
        // found free are seen free now, the only files the writers replace.
        const std::vector<std::string> there = PathsToReplace(run.ExportOutputPath, ExportCompanions(s.ExportAs));
        if (run.OldFilesSeen.empty()) run.OldFilesSeen = OldFilesAt(run.ExportOutputPath, ExportCompanions(s.ExportAs));
        const std::string item = GetPatternDisplayName(pattern, kDisplayNameWithFile);
        const std::int16_t stage = WriteItem(pattern, start);
        run.OldFilesSeen.clear();
        view.ShowPatternCaption();
        // Nothing failed when nothing was there to sew: the item is refused.
        if (stage == kStageNothingToSew) {
          run.ExportStage = kStageIdle;
          Refuse(pattern, tk::kNothingToSew);
        } else if (stage == kStageReadFileKept) {
          // Nothing was replaced: refused as the check would have.
          run.ExportStage = kStageIdle;
          Refuse(pattern, tk::kOutputIsRead, QuotedName(run.ExportUnreplacedPath));
        } else if (stage != kStageIdle && batch) {
          // A batch goes on: the failure, with its reason, is listed with
          // the refused items.
          refused.push_back(item + " - " + WriteFailureText());
          ++run.ExportSkippedCount;
          run.ExportStage = kStageIdle;
        } else if (stage != kStageIdle) {
          failed = true;
          break;
        } else {
          ++run.ExportedCount;
          NoteWhatTheWriteDid(there);
          written.Add(run.ExportOutputPath, item);
          for (const std::string& path : run.FilesWrittenBeside) written.Add(path, item);
          if (!run.ExportNameTakenBy.empty())
            run.OutputsRenamed.push_back({run.ExportNameTakenBy, run.ExportOutputPath, run.ExportNameTakenWhy});
        }
      }
      if (!run.ExportAllowed) {
        run.OldFilesSeen.clear();  // seen for a write that is not made
        refused.push_back(run.ExportLogLine);
        ++run.ExportSkippedCount;
      }
      if (batch) {
        view.ShowProgress(file_count < 2 ? static_cast<double>(member) / member_count
                                         : static_cast<double>(file) / file_count);
      }
      if (member_count > 1) {
        member_index = (member_index + 1) % member_count;
        source.SelectMember(member_index);
      }
      ChooseForLoadedItem(pattern, source, view, &numbers, &start);
      view.ProcessEvents();
      if (run.CancelRequested) break;
    }
    if (failed) break;
    if (file_count > 1) {
      file_index = (file_index + 1) % file_count;
      source.SelectFile(file_index);
    }
    ChooseForLoadedItem(pattern, source, view, &numbers, &start);
    view.ProcessEvents();
    if (run.CancelRequested) break;
  }

  view.HideProgressArea();
  SetBusyCursor(false);
  ListRefusedItems(std::move(refused));
  if (run.ExportStage != kStageReported)
    ShowMessage(run.ExportStage != kStageIdle ? message_code::kExportFailed : message_code::kExportReport);
  view.ShowBatchCaption(false);

  const bool stopped = run.ExportStage != kStageIdle || run.CancelRequested;
  run.RunFilesRead.Clear();
  run.ItemFilesRead.Clear();
  run.ExportRunning = false;
  run.LastItemInHand = false;
  run.CancelRequested = false;
  run.SkipPreviewInBatch = false;
  // The controls the run held dimmed are lit at once, not at the next tick.
  KeepControlsWithTheRuns();
  // The run loaded other items: the search panel's hit no longer matches the loaded pattern.
  MainState().SearchResultsShown = false;

  // Start export and the commands agree with what the run left shown: off
  // over a page (an item that can no longer be shown), where a click would
  // be refused, but Export, which closes the panel.
  if (stopped) {
    source.SelectFile(start_file);
    // The item loaded again needs its own output name and state; Start
    // export is on as its choice allows.
    view.EnableStartButton(ChooseForLoadedItem(pattern, source, view, nullptr, nullptr).StartEnabled);
  } else {
    view.EnableStartButton(source.PatternDisplayed());
    view.EnablePreview(source.PatternDisplayed());
  }
  EnablePatternCommands(pattern, source.PatternDisplayed(),
                        [&view](int command, bool on) { view.EnableCommandButton(command, on); });

  if (!SourceDiffersFromExport(s.ReadPath, s.ExportTo)) {
    MainState().EventsMuted = true;
    source.RefreshFileList();
    MainState().EventsMuted = false;
  }
  view.PointAtExportButton();
}
