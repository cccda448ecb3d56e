#pragma once
// Writer of Tajima DST stitch files: a 512-byte text header, three-byte
// records of moves of at most 121 units of 0.1 mm per axis, thread changes
// but no colours (the colour companions carry those).
#include <cstdint>
#include <string>

#include "base/one_based_list.h"
#include "formats/embroidery/companion_writer.h"
#include "model/pattern_model.h"

inline constexpr int kDstMaxStep = 121;

// The 24-bit record of a move (each axis within -121..121, Y up) without the
// jump or colour-change bits.
std::uint32_t DstMoveCode(int dx, int dy);

// The whole file of the design's stitches (0.05 mm, Y down, colour byte the
// thread block): each record's move is the difference of the two positions
// halved with floor, long moves are split, a thread change goes before the
// first record of each later block (one per block passed), trim markers at
// the spot become the two cancelling DST trim jumps. Shows the progress
// (status 90) on long designs. Throws
// std::invalid_argument for a design without records and std::out_of_range
// for a position outside 0..kMaxDesignUnits.
std::string EncodeDst(const PatternModel& pattern);

// Writes the design to `path` and its colour companions beside it; returns
// the stage reached (0 written).
std::int16_t WriteDSTFile(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                          const std::string& path, CompanionPolicy policy);
