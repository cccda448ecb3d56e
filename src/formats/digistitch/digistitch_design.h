#pragma once
// The design of a DigiStitch file: the stored grid, the back stitches and
// the knots, cut to the box of the stitches.
#include <cstdint>

#include "base/byte_reader.h"
#include "model/pattern_model.h"

// The box of a design in cells (columns and rows; 0 is a border corner,
// which only a back stitch or knot on the left or top border reaches).
struct DigiStitchBox {
  int Left = 10000;
  int Top = 10000;
  int Right = -1;
  int Bottom = -1;

  void Extend(int x, int y) {
    if (x < Left) Left = x;
    if (x > Right) Right = x;
    if (y < Top) Top = y;
    if (y > Bottom) Bottom = y;
  }
};

// Reads the grid of width x height cells stored at the read position (after
// its unread bytes), the back stitches and the knots, then fills the
// model's grid, stitches and size with the design cut to its box: a
// design that reaches all four borders keeps the stored size. Throws when
// the bytes cannot hold the grid, for a colour beyond the palette, for a
// position that leaves 16 bits, and for a cut size outside 1..4000 (a file
// without stitches).
void ReadDigiStitchDesign(PatternModel& pattern, ByteReader& in, int width, int height);
