#pragma once
// The stitch blocks of PCStitch versions 8 to 10: a run-length grid of
// layered cells down the block's columns, then back stitches, French knots
// and beads in coordinates relative to the block.
#include <cstdint>

#include "formats/pcstitch/pcstitch_read_state.h"

// Reads one block whose top-left cell is (x0 + 1, y0 + 1), w x h cells.
// Cells outside the pattern are dropped and empty cells leave the grid as
// it was, so blocks read later lie over earlier ones; the stitches are
// appended to the pattern's lists. Throws on a negative size, a run that is
// negative or beyond the cells left, a style outside its table, a colour
// that does not fit a palette index, or a coordinate beyond 16 bits.
void ReadPCStitchStitchBlock(PCStitchRead& read, std::int16_t x0, std::int16_t y0, std::int32_t w, std::int32_t h);

// The pattern's own block: the whole grid, just allocated and empty.
void ReadPCStitchPatternBlock(PCStitchRead& read);

// Line style 1..6 of the file as LineStyle; throws for any other value.
std::uint8_t MapPCStitchLineStyle(std::int32_t value);
// Knot style 0..5 of the file as KnotStyle; throws for any other value.
std::uint8_t MapPCStitchKnotStyle(std::int32_t value);
// The form code of a layer's stitch kind, 0 for a kind that adds nothing.
int PCStitchLayerFormCode(std::int32_t kind);
