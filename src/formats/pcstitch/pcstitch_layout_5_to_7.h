#pragma once
// The layout of PCStitch patterns of versions 5, 6 and 7: a fixed header,
// five texts, a palette whose records differ per version, a run-length grid
// down the columns, partial cells, French knots (and beads in version 7),
// back stitches and, in version 5, further knots and back-stitch styles.
#include "formats/pcstitch/pcstitch_read_state.h"

// Reads the rest of a version 5, 6 or 7 pattern after its head; the read's
// result. Throws on damaged data.
bool ReadPCStitchLayout5To7(PCStitchRead& read, int version);

// The line style code of these versions (0..5) as LineStyle; throws above 5.
std::uint8_t MapPCStitch7LineStyle(std::uint8_t code);
// The knot style code (or version 7 knot kind) as KnotStyle; 5 and above
// give 0.
std::uint8_t MapPCStitch7KnotStyle(std::uint8_t code);
