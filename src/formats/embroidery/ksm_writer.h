#pragma once
// Writer of KSM stitch files: 512 zero bytes, then three-byte records of
// unsigned moves of at most 121 units of 0.1 mm per axis with their signs in
// the flags, and control records around runs of jumps and thread changes;
// no colours (the colour companions carry those).
#include <cstdint>
#include <string>

#include "base/one_based_list.h"
#include "formats/embroidery/companion_writer.h"
#include "model/pattern_model.h"

inline constexpr int kKsmMaxStep = 121;

// The whole file of the design's stitches (0.05 mm, Y down, colour byte the
// thread block). A run of jumps stands between an opening record (the start
// 87, a jump run 97, or a thread change 9B 9C, one pair per block passed)
// and the 99 that resumes sewing; a run ends at a thread change, so its
// jumps keep their thread. Throws std::invalid_argument for a design
// without records and std::out_of_range for a position outside 0..kMaxDesignUnits.
std::string EncodeKsm(const PatternModel& pattern);

// Writes the design to `path` and its colour companions beside it; returns
// the stage reached (0 written).
std::int16_t WriteKSMFile(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                          const std::string& path, CompanionPolicy policy);
