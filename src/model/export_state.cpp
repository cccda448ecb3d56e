/*
 * Holds the one state record of the export run and the helpers that tie file writers to it. Before
 * a write, IsFileBeingRead and ReplaceOnlyTheFileSeen consult what the checks stored there; after
 * a failed commit, NoteFailedCommit stores what the message needs.
 */
#include "model/export_state.h"

#include "base/replacement/replacement_journal.h"
#include "base/replacement/replacing_file_writer.h"

ExportRunState& ExportRun() {
  static ExportRunState state;
  return state;
}

bool IsFileBeingRead(const std::string& path) {
  // Files are compared by identity, not by the text of the path; a path without an identity counts
  // as not read.
  const std::optional<FileIdentity> file = IdentityOf(path);
  if (!file) return false;
  const ExportRunState& run = ExportRun();
  return run.ItemFilesRead.Holds(*file) || run.RunFilesRead.Holds(*file);
}

void ReplaceOnlyTheFileSeen(ReplacingFileWriter& writer) {
  for (const OldFileSeen& seen : ExportRun().OldFilesSeen)
    if (seen.Path == writer.TargetPath()) writer.ReplaceOnly(seen.Old);
}

std::int16_t NoteFailedCommit(std::span<ReplacingFileWriter* const> writers) {
  ExportRunState& run = ExportRun();
  run.ExportLeftPaths = LastCommitLeftFiles();
  run.ExportKeptVersions = LastCommitKeptVersions();
  run.ExportPutBackPaths = LastCommitPutBack();
  // The first writer with a protected target settles the stage, and the journal and failed paths
  // then stay as they were.
  for (const ReplacingFileWriter* writer : writers) {
    if (!writer->TargetProtected()) continue;
    run.ExportUnreplacedPath = writer->TargetPath();
    return kStageDeleting;
  }
  // The journal lives in the data folder: its reason is not the
  // destination's, and the message names it.
  if (LastReplacingWriteInJournal()) run.ExportJournalPath = ReplacementJournalPath();
  else run.ExportFailedPath = LastReplacingWriteFile();
  return kStageWriting;
}
