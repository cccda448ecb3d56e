#pragma once
// Back stitches and French knots of a converted chart. Back stitches of a
// colour are sewn as chains: from the nearest unsewn stitch back to the
// start of its chain, then forward along stitches that meet end to end,
// each turned round where it meets by its second end. Coordinates are half
// cells; the conversion's frame is the chart's shifted by 2 (one cell).
#include <cstdint>

#include "formats/embroidery/conversion/conversion_work.h"

// Search modes of FindNextBackStitch, added to the colour.
enum BackStitchSearch : int {
  kNearestBackStitch = 0,
  kForwardBackStitch = 256,
  kBackwardBackStitch = 512,
};

// The next unsewn back stitch of colour (search & 255), by index, 0 when
// none:
// - nearest: the stitch with an end nearest to WalkCellX/Y (the lower index
//   on a tie);
// - forward: the first that begins at (x, y), or, other than `excluded`,
//   ends there (it gets the reversed mark);
// - backward: the first that ends at (x, y), or, other than `excluded`,
//   begins there (it gets the reversed mark).
int FindNextBackStitch(ConversionWork& work, int search, int x, int y, int excluded);

// Sews a back stitch from (x1, y1) to (x2, y2) in Passes[kBackStitchPass]
// passes out and one fewer back; straight stitches in steps of one cell.
void SewBackStitch(ConversionWork& work, int passes, int x1, int y1, int x2, int y2);

// Sews every chain of back stitches of the palette index.
void SewBackStitchChains(ConversionWork& work, int passes, int color);

// Marks as sewn each back stitch that a later one covers: on the same row or
// column within its range, or with the same two ends. Shows status 105.
void MarkHiddenBackStitches(ConversionWork& work);

// A French knot: its centre, then `passes` three-armed stars through it.
void SewFrenchKnot(ConversionWork& work, int passes, int x, int y);
