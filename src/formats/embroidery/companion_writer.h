#pragma once
// Stitch files that store thread changes but no colours get their colours
// written beside them: the colour lists .edr and .rgb, the design worksheet
// .txt and, for 10O designs, the .00o colour file; the same layouts the
// companion readers take. The stitch file and its companions are written as
// one (WriteWithCompanions): a failure in any leaves every old file whole.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/one_based_list.h"
#include "formats/export_file_writer.h"
#include "model/pattern_model.h"

// The kinds of companion, by extension, in the order they are written: the
// one list the export table and the overwrite policy read too.
inline constexpr std::array<std::string_view, 3> kColourCompanionKinds{"edr", "rgb", "txt"};
inline constexpr std::array<std::string_view, 4> kTenOCompanionKinds{"edr", "rgb", "txt", "00o"};

// What happens to a companion file that already exists. A .txt that is no
// worksheet (it has no "Product Name:" line) is always kept, and the
// worksheet then skipped.
enum class CompanionPolicy { kReplace, kKeepExisting };

// The companions of the stitch file at `path` (same name, their own
// extensions: kColourCompanionKinds, or kTenOCompanionKinds with the 10O
// colours), for the thread blocks in sewing order (palette indices).
// Throws std::out_of_range for a block outside the palette.
std::vector<CompanionFile> BuildColorCompanions(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                                                const std::string& path, bool with_ten_o_colours);

// True when a file stands at the companion's path that the writers keep
// whatever the policy: a .txt that is no design worksheet (someone's own
// notes), which the export neither replaces nor counts as in its way.
bool IsKeptCompanion(const std::string& path);

// The companions the policy lets replace what is there.
std::vector<CompanionFile> CompanionsToWrite(std::vector<CompanionFile> companions, CompanionPolicy policy);

// True when the text holds a line that starts with "Product Name:".
bool IsDesignWorksheet(std::string_view text);
