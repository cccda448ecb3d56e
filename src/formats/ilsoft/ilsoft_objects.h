#pragma once
// The object records after the palette: back stitches, French knots, beads
// and grey boxes in half cells of the canvas, with their colours as the
// file's palette indices (before the palette is compacted). Every
// coordinate grows the canvas extents by its value divided by 2.
#include <cstdint>

#include "formats/ilsoft/ilsoft_grid.h"
#include "formats/pattern_file.h"

namespace ilsoft {

// Kinds of the object records of sub-formats 1 to 3; any other kind ends
// the list.
enum ObjectKind : std::int16_t {
  kObjectBackStitch = 1,
  kObjectKnot = 2,
  kObjectShapeMark = 3,
  kObjectBead = 4,
  kObjectEmpty = 5,
  kObjectFineBackStitch = 6,  // coordinates in thirtieths of a half cell
};

// Reads kind-tagged records up to and including the end record. Throws on a
// knot or bead colour outside 0..255 and on a fine back stitch's colour
// above 255.
void ReadObjectRecords(PatternFile& file, PatternModel& pattern, CanvasExtents& extents);

// Reads the back stitches of sub-format 4 up to the first word 999. Throws
// on a colour byte below the palette's base.
void ReadGold2BackStitches(PatternFile& file, PatternModel& pattern, CanvasExtents& extents);

}  // namespace ilsoft
