#pragma once
// Writer of EXP stitch files: no header, two-byte moves of at most 127
// units of 0.1 mm per axis, escapes for jumps and thread changes, no
// colours (the colour companions carry those).
#include <cstdint>
#include <string>

#include "base/one_based_list.h"
#include "formats/embroidery/companion_writer.h"
#include "model/pattern_model.h"

inline constexpr int kExpMaxStep = 127;

// The whole file of the design's stitches (0.05 mm, Y down, colour byte the
// thread block): 80 01 00 00 per thread change, 80 04 before each step of a
// jump (the jump escape other writers use; 80 02 is sewn as a stitch by
// some readers). Throws std::invalid_argument for a design without records
// and std::out_of_range for a position outside 0..kMaxDesignUnits.
std::string EncodeExp(const PatternModel& pattern);

// Writes the design to `path` and its colour companions beside it; returns
// the stage reached (0 written).
std::int16_t WriteEXPFile(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                          const std::string& path, CompanionPolicy policy);
