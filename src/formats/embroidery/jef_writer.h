#pragma once
// Writer of Janome JEF stitch files: a header with the design's extents and
// each thread's position in the Janome thread chart (the file stores no
// colours), then two-byte moves of at most 127 units of 0.1 mm per axis with
// escapes for jumps, thread changes and the end.
#include <cstdint>
#include <string>

#include "base/one_based_list.h"
#include "formats/embroidery/companion_writer.h"
#include "model/pattern_model.h"

inline constexpr int kJefMaxStep = 127;

// The whole file of the design's stitches (0.05 mm, Y down, colour byte the
// thread block) with the thread blocks (palette indices in sewing order),
// each written as the Janome chart position nearest its colour (chart of
// the embroidery palette setting). A thread change is the four-byte code
// 80 01 00 00, one per block passed, as Janome files carry it. Throws
// std::invalid_argument for a design without records and std::out_of_range
// for a position outside 0..kMaxDesignUnits or a block outside the palette.
std::string EncodeJef(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks);

// Writes the design to `path`; returns the stage reached (0 written).
std::int16_t WriteJEFFile(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                          const std::string& path, CompanionPolicy policy);
