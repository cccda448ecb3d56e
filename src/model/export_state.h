#pragma once
// Values of the running export and of the option panels that the drawing,
// the writers and the messages read.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/replacement/file_identity.h"

// Progress of the current file write; non-zero after a write = it failed
// there (but for an item that sews nothing, which is refused).
enum ExportStageCode : std::int16_t {
  kStageIdle = 0,
  kStageDeleting = 1,
  kStageOpening = 2,
  kStageWriting = 3,
  kStageSavingPicture = 4,
  kStageTooManyStitches = 6,
  // Failed in a routine that has told the user itself: no second message.
  kStageReported = 7,
  // Nothing written, and nothing failed: the pattern converts to nothing the
  // format's file would sew. The run refuses the item and goes on.
  kStageNothingToSew = 8,
  // The write found that an output, or a file beside it, is a file the run
  // reads (ExportUnreplacedPath names it): nothing was replaced, and the
  // item is refused rather than failed.
  kStageReadFileKept = 9,
};

// How many files of one kind (their extension, "bmp", "edr" ...) the run
// wrote beside its outputs.
struct CompanionCount {
  std::string Extension;
  std::int32_t Count = 0;
};

// Why an output's own name was taken: a file stands there (the output's, or
// one beside it), or the colour file beside it is another design's (its
// output is not there, so the colours are those of a design of that name in
// another format).
enum class NameTakenBy : std::uint8_t { kFileThere, kOtherDesignsColours };

// An output written under a numbered name: the file that took its own name
// (the output or a file beside it), the file written, and why.
struct RenamedOutput {
  std::string Taken;
  std::string Written;
  NameTakenBy Why = NameTakenBy::kFileThere;
};

// What stood at a name an item's write goes to when the run decided to
// write it: the file's proof, nullopt where none was.
struct OldFileSeen {
  std::string Path;
  std::optional<FileProof> Old;
};

// A picture a write refused for its size before making it (at
// kStageSavingPicture): its size and the largest the program makes, in
// pixels. All 0 when the write refused none.
struct PictureSizeRefusal {
  std::int64_t Width = 0;
  std::int64_t Height = 0;
  std::int64_t MostPerSide = 0;
  std::int64_t MostInAll = 0;
};

struct ExportRunState {
  std::string ExportOutputPath;
  std::int16_t ExportStage = kStageIdle;
  // Why the failed write failed where the system said (an errno value of the
  // file calls, base/replacement/replacing_file_writer.h), 0 when it did not.
  int ExportSystemError = 0;
  // The work folder that could not hold a picture the write draws there
  // before the output (kStageSavingPicture, ExportSystemError saying why);
  // empty when memory was what failed.
  std::string ExportWorkFolder;
  PictureSizeRefusal PictureRefused;
  // The journal of replaced files that could not be written before a set of
  // files was put in place (kStageWriting, ExportSystemError saying why):
  // nothing was replaced. Empty when the failure was the output's own.
  std::string ExportJournalPath;
  // The file a failed write found it may not replace (stage 1): the output
  // or a file beside it; empty when the writer did not say.
  std::string ExportUnreplacedPath;
  // The file whose step failed when an output and the files beside it were
  // put in place (stage 3), or whose new file's mode could not be set
  // (stage 2, ExportModeNotSet); empty when the writer did not say.
  std::string ExportFailedPath;
  // Why the write failed when the pattern, not the system, was the cause
  // (a stitch where the format places none, memory run out): the words of
  // the reason, which the failure's message gives; empty otherwise.
  std::string ExportFailureReason;
  bool ExportModeNotSet = false;
  // What the undo of such a failed write could not put back, since another
  // program changed it meanwhile: the names and our hidden versions beside
  // them, left as they are.
  std::vector<std::string> ExportLeftPaths;
  // Of those, each hidden name holding a file's old version, with the file;
  // and the names whose old versions the undo put back.
  std::vector<std::pair<std::string, std::string>> ExportKeptVersions;
  std::vector<std::string> ExportPutBackPaths;
  // The paths the last write put beside its output.
  std::vector<std::string> FilesWrittenBeside;
  // The files at the item in hand's output and the names beside it as the
  // check that let it be written saw them (before the overwrite question),
  // the only ones its writers replace; none where none was. Empty outside
  // an item's check and write.
  std::vector<OldFileSeen> OldFilesSeen;
  // The files no output may replace (IsFileBeingRead): with AllFiles every
  // file of the run's list, set at its start; and the item in hand's own
  // file (a member's library) and the files beside a design its colours came
  // from, set by the check of each item. The write frame looks again before
  // it replaces anything.
  FileIdentitySet RunFilesRead;
  FileIdentitySet ItemFilesRead;
  // The files beside the run's outputs that the writes left alone (a user's
  // own notes under a worksheet's name), for the report.
  std::vector<std::string> FilesKeptBeside;
  // The files the run's writes replaced: outputs, and files beside them that
  // were there before, for the report (not counted as written).
  std::vector<std::string> FilesReplaced;
  // The item in hand's file that took its name when it goes to a number
  // ("" when it keeps its name) and why, and the run's outputs so numbered,
  // for the report.
  std::string ExportNameTakenBy;
  NameTakenBy ExportNameTakenWhy = NameTakenBy::kFileThere;
  std::vector<RenamedOutput> OutputsRenamed;
  // Per kind the export code writes beside its output, in the order of the
  // export table: how many of the run's writes put one where none was.
  std::vector<CompanionCount> CompanionsWritten;
  std::int32_t ExportedCount = 0;
  std::int32_t ExportSkippedCount = 0;
  bool ExportRunning = false;
  // No item or member is left after the one in hand (a run of one item,
  // the last of a batch): a stop would spare nothing, so none is offered
  // and Start export stops nothing. Otherwise a stop request ends the run
  // before the next item.
  bool LastItemInHand = false;
  bool CancelRequested = false;
  // Whether the loaded item may be written, and the line listed for it when
  // not (its display name, " - ", the reason).
  bool ExportAllowed = false;
  std::string ExportLogLine;
  // Set for every item but the last of a batch with FastLoad: the loader
  // then does not draw the preview.
  bool SkipPreviewInBatch = false;
  bool BackStitchWidthsStale = false;  // redraw only the line layer
  std::int16_t PalettePageFirst = 0;
  std::string PaletteMissingFont;  // a palette font that could not be used (message 7)
};

ExportRunState& ExportRun();

// True when the path names a file the run or the item in hand reads.
bool IsFileBeingRead(const std::string& path);

class ReplacingFileWriter;

// Every writer of an export's files takes this as it is made: it then
// replaces only the file the item's check saw at its target
// (OldFilesSeen), where the check saw that name, so that a file saved there
// since (while the overwrite question was open, or at a name the check found
// free) stays. A writer of any other name keeps the old file it found.
void ReplaceOnlyTheFileSeen(ReplacingFileWriter& writer);

// Notes in the run what a failed CommitAll of an export's writers left for
// the message: what its undo could not put back and what it did, and the
// writer whose target may not be replaced (ExportUnreplacedPath), or else
// the journal or the file whose step failed. Returns the stage the write
// failed at: kStageDeleting for a target that may not be replaced,
// otherwise kStageWriting.
std::int16_t NoteFailedCommit(std::span<ReplacingFileWriter* const> writers);
