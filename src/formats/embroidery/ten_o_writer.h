#pragma once
// Writer of 10O stitch files: three-byte records of unsigned moves of at
// most 127 units of 0.1 mm per axis with their signs and the jump bit in
// the control byte, control records for the start, thread changes, jumps
// and the end; no header and no colours (the colour companions, the .00o
// among them, carry those).
#include <cstdint>
#include <string>

#include "base/one_based_list.h"
#include "formats/embroidery/companion_writer.h"
#include "model/pattern_model.h"

inline constexpr int kTenOMaxStep = 127;

// The whole file of the design's stitches (0.05 mm, Y down, colour byte the
// thread block): 85 00 00 per block passed before a record's first step;
// once a stitch has been sewn, each jump of the same thread stands between
// 81 00 00 and 80 00 00 (a jump that changes the thread only before 80).
// Throws std::invalid_argument for a design without records and
// std::out_of_range for a position outside 0..kMaxDesignUnits.
std::string EncodeTenO(const PatternModel& pattern);

// Writes the design to `path` and its colour companions (with the .00o)
// beside it; returns the stage reached (0 written).
std::int16_t Write10OFile(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                          const std::string& path, CompanionPolicy policy);
