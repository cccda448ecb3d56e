#pragma once
// The frame every pattern writer shares: the encoded bytes go to the target
// through ReplacingFileWriter, the files written beside it (colour lists,
// worksheets, preview pictures) with it, and ExportRun().ExportStage tells
// how far the write came. An output and the files beside it are written as
// one: a failure in any leaves every old file whole.
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Carried by what an encoder throws for what the pattern holds and its
// format cannot, beside the standard type it is thrown as: a reason text for
// writers (kReasonPositionNotHeld ...), whose %1 is the format and %2
// `Argument`.
class PatternNotHeld {
 public:
  PatternNotHeld(std::uint16_t reason, std::string argument) : Reason(reason), Argument(std::move(argument)) {}
  virtual ~PatternNotHeld() = default;
  std::uint16_t Reason;
  std::string Argument;
};

template <class Failure>
class PatternNotHeldFailure final : public Failure, public PatternNotHeld {
 public:
  PatternNotHeldFailure(const char* what, std::uint16_t reason, std::string argument = "")
      : Failure(what), PatternNotHeld(reason, std::move(argument)) {}
};

// Notes in ExportRun().ExportFailureReason why the write of `path` failed
// on `failure`: the reason a PatternNotHeld gives, memory run out, or else
// that the format (the extension of `path`) cannot hold the pattern.
void NoteWriteFailure(const std::exception& failure, const std::string& path);
// The same for a failure the writer knows the reason of.
void NoteWriteFailure(std::uint16_t reason, const std::string& path, const std::string& argument = "");

// A file written beside an output.
struct CompanionFile {
  std::string Path;
  std::string Bytes;
};

// The path of a file beside the output: the output's path with `extension`
// ("edr", "bmp" ...) in place of its own (added when it has none).
std::string CompanionPathOf(std::string_view output_path, std::string_view extension);

// Writes the bytes `encode` returns to `path` and the files `companions`
// returns beside it, each through a temporary file; the files replace the
// old ones only when all were written. Returns the stage reached: 0 done,
// 1 a target may not be replaced, 2 a temporary file could not be made, 3
// encoding or a write failed, 9 a target is a file being read
// (IsFileBeingRead).
// A target that may not be replaced is kept in
// ExportRun().ExportUnreplacedPath; a journal that could not be written
// first (stage 3) in ExportRun().ExportJournalPath; after success the paths written beside
// the output are in ExportRun().FilesWrittenBeside.
std::int16_t WriteWithCompanions(const std::string& path, const std::function<std::string()>& encode,
                                 const std::function<std::vector<CompanionFile>()>& companions);

// Writes what `encode` returns to `path` alone, as above. True, and
// ExportStage 0, once the new file is in place; otherwise false with
// ExportStage the stage reached.
bool WriteExportFile(const std::string& path, const std::function<std::string()>& encode);
