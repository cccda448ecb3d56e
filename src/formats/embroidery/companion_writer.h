#pragma once
// Stitch files that store thread changes but no colours get their colours
// written beside them: the colour lists .edr and .rgb, the design worksheet
// .txt and, for 10O designs, the .00o colour file; the same layouts the
// companion readers take. The stitch file and its companions are written as
// one: a failure in any leaves every old file whole.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/one_based_list.h"
#include "model/pattern_model.h"

// What happens to a companion file that already exists. A .txt that is no
// worksheet (it has no "Product Name:" line) is always kept, and the
// worksheet then skipped.
enum class CompanionPolicy { kReplace, kKeepExisting };

struct CompanionFile {
  std::string Path;
  std::string Bytes;
};

// The companions of the stitch file at `path` (same name, their own
// extensions), for the thread blocks in sewing order (palette indices).
// Throws std::out_of_range for a block outside the palette.
std::vector<CompanionFile> BuildColorCompanions(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                                                const std::string& path, bool with_ten_o_colours);

// The companions the policy lets replace what is there.
std::vector<CompanionFile> CompanionsToWrite(std::vector<CompanionFile> companions, CompanionPolicy policy);

// True when the text holds a line that starts with "Product Name:".
bool IsDesignWorksheet(std::string_view text);

// Writes the bytes `encode` returns to `path` and the companions
// `companions` returns beside it, each through a temporary file; the files
// replace the old ones only when all were written. Returns the stage
// reached: 0 done, 1 the target may not be replaced, 2 no temporary file, 3
// encoding or a write failed.
std::int16_t WriteWithCompanions(const std::string& path, const std::function<std::string()>& encode,
                                 const std::function<std::vector<CompanionFile>()>& companions);
