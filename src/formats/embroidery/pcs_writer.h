#pragma once
// Writer of PCS stitch files: a table of 16 thread colours, then nine-byte
// records of absolute positions in 1/6 mm (Y up) and of thread selections.
// No move is split and no companion file is written.
#include <cstdint>
#include <string>

#include "base/one_based_list.h"
#include "formats/embroidery/companion_writer.h"
#include "model/pattern_model.h"

// The largest number of stitch records the file's 16-bit count holds.
inline constexpr int kPcsMostStitches = 65535;

// The whole file of the design's stitches (0.05 mm, Y down, colour byte the
// thread block) with the thread blocks (palette indices in sewing order;
// the first 16 get a colour slot). Y is measured from PatternHeight (0.1 mm
// for a design). A stitch that falls on (0, 0) is written one unit up,
// because a record there only selects a thread. Throws std::length_error,
// before anything is encoded, for more than 65535 stitches;
// std::invalid_argument for a design without a stitch, a file our reader
// refuses; std::out_of_range for a position outside 0..kMaxDesignUnits, a colour byte
// 0 or a block outside the palette.
std::string EncodePcs(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks);

// Whether the file EncodePcs makes of these stitches (the pattern's own, or
// those an export prepares of its quilting path) sews anything as our reader
// reads it back. Each point is absolute, but the first the reader keeps of
// a thread, or after a jump, is a jump, and a point in the 1/6 mm of the one
// before adds nothing: a design of one stitch, or of one stitch per thread,
// sews nothing there.
bool PcsFileSewsAnything(const PatternModel& pattern, const OneBasedList<PointStitch>& stitches);

// Writes the design to `path`; returns the stage reached (0 written).
std::int16_t WritePCSFile(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                          const std::string& path, CompanionPolicy policy);
