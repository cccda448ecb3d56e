/*
 * Writes an output and its companion files as one set and records the outcome in the shared
 * ExportRun() state. Each file first goes through its own ReplacingFileWriter, and only when all
 * bytes are written and no target is being read are they committed together. An early return or an
 * exception therefore ends the run before any commit. Callers get a stage number, while paths and
 * the failure reason stay in the run state.
 */
#include "formats/export_file_writer.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <new>

#include "base/replacement/replacing_file_writer.h"
#include "base/ascii_case.h"
#include "base/path_helpers.h"
#include "model/export_state.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

std::int16_t Unreplaced(const std::string& path) {
  ExportRun().ExportUnreplacedPath = path;
  return kStageDeleting;
}

}  // namespace

void NoteWriteFailure(std::uint16_t reason, const std::string& path, const std::string& argument) {
  const std::string format = ToUpperAscii(SplitPath(kSplitFileName | kSplitExtension, path));
  ExportRun().ExportFailureReason = GetText(reason, format, argument);
}

void NoteWriteFailure(const std::exception& failure, const std::string& path) {
  // PatternNotHeld is no std::exception, so this casts across to the other base of the thrown
  // object. It is tested first because its reason is more exact than the general ones below.
  if (const auto* not_held = dynamic_cast<const PatternNotHeld*>(&failure))
    NoteWriteFailure(not_held->Reason, path, not_held->Argument);
  else if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr)
    NoteWriteFailure(text_key::kReasonNoMemory, path);
  else
    NoteWriteFailure(text_key::kReasonNotHeldByFormat, path);
}

std::string CompanionPathOf(std::string_view output_path, std::string_view extension) {
  // For "a/rose.10o" and "edr" this gives "a/rose.edr".
  return std::filesystem::path(output_path).replace_extension("." + std::string(extension)).string();
}

std::int16_t WriteWithCompanions(const std::string& path, const std::function<std::string()>& encode,
                                 const std::function<std::vector<CompanionFile>()>& companions) {
  ExportRunState& run = ExportRun();
  // Cleared before anything can fail, so results of an earlier run are not taken for this one's.
  run.ExportUnreplacedPath.clear();
  run.ExportJournalPath.clear();
  run.ExportFailedPath.clear();
  run.ExportLeftPaths.clear();
  run.ExportKeptVersions.clear();
  run.ExportPutBackPaths.clear();
  run.FilesWrittenBeside.clear();
  run.ExportFailureReason.clear();
  ReplacingFileWriter file(path);
  // Asked before IsOpen, so a protected target is reported with its path and not as a failure to
  // open.
  if (file.TargetProtected()) return Unreplaced(path);
  if (!file.IsOpen()) return kStageOpening;
  ReplaceOnlyTheFileSeen(file);
  std::vector<std::string> beside;
  try {
    if (!file.Write(encode())) return kStageWriting;
    // Owns the companion writers until the commit. The raw pointers in the list below stay valid
    // when this vector grows, because only the unique_ptrs move.
    std::vector<std::unique_ptr<ReplacingFileWriter>> others;
    std::vector<ReplacingFileWriter*> all{&file};
    for (const CompanionFile& companion : companions()) {
      auto other = std::make_unique<ReplacingFileWriter>(companion.Path);
      if (other->TargetProtected()) return Unreplaced(companion.Path);
      if (!other->IsOpen()) return kStageOpening;
      ReplaceOnlyTheFileSeen(*other);
      if (!other->Write(companion.Bytes)) return kStageWriting;
      // Collected locally and published only after the commit, so a failed run leaves
      // FilesWrittenBeside empty.
      beside.push_back(companion.Path);
      all.push_back(other.get());
      others.push_back(std::move(other));
    }
    // The check before the write found none of these to be a file the run
    // reads; a name may have come to stand for one since.
    for (const ReplacingFileWriter* writer : all) {
      if (!IsFileBeingRead(writer->TargetPath())) continue;
      run.ExportUnreplacedPath = writer->TargetPath();
      return kStageReadFileKept;
    }
    // The output and the files beside it replace the old ones together, or
    // none does: colours or a preview of another pattern beside a file are
    // wrong ones.
    if (!CommitAll(all)) return NoteFailedCommit(all);
  } catch (const std::exception& failure) {
    // The reason names the format of the main output, even when building a companion threw.
    NoteWriteFailure(failure, path);
    return kStageWriting;  // the temporary files go with their writers
  }
  run.FilesWrittenBeside = std::move(beside);
  return kStageIdle;
}

bool WriteExportFile(const std::string& path, const std::function<std::string()>& encode) {
  const std::int16_t stage = WriteWithCompanions(path, encode, [] { return std::vector<CompanionFile>{}; });
  // WriteWithCompanions only returns its stage; storing it in ExportStage is left to its caller.
  ExportRun().ExportStage = stage;
  return stage == kStageIdle;
}
