/*
 * Reads one stitch block: run-length coded cells, then back stitches, French knots and beads, each
 * list with its own count. The pattern's own block fills the empty grid from its first cell, while
 * the blocks of objects are placed at a given start. Both go through ReadCells and ReadStitches,
 * and their stitches are added to the same model lists. Point coordinates are kept in half cells,
 * and colours, counted from 0 in the file, move up by one because palette entry 0 is the fabric.
 * The functions after these map the file's style and layer codes.
 */
#include "formats/pcstitch/pcstitch_stitch_block.h"

#include <stdexcept>

#include "formats/pcstitch/pcstitch_fields.h"

using pcstitch::CheckCount;
using pcstitch::Narrow16;
using pcstitch::NarrowByte;
using pcstitch::SkipForward;

namespace {

// Bytes of one layer and of one back-stitch, knot and bead record.
constexpr int kLayerBytes = 14;
// Six 16-bit numbers, colour, style and 4 skipped bytes: 12 + 4 + 4 + 4 = 24. A bead record is a
// knot record without the 4 bytes of style.
constexpr int kBackStitchBytes = 24;
constexpr int kKnotBytes = 18;
constexpr int kBeadBytes = 14;

// Half-cell offsets of the nine points of a cell (1..3 top, 4..6 middle,
// 7..9 bottom, left to right); `other` for any other code.
int XOffset(int p, int other) { return p >= 1 && p <= 9 ? (p - 1) % 3 : other; }
// Whole-number division gives the row: point 5 gives 4 / 3 = 1, the middle, and point 9 gives 8 /
// 3 = 2, the bottom.
int YOffset(int p, int other) { return p >= 1 && p <= 9 ? (p - 1) / 3 : other; }

// Start 10, value 3 and offset 1 give 2 * 13 + 1 = 27. The sum is formed in 64 bits and narrowed
// only at the end.
std::int16_t HalfCells(std::int16_t origin, std::int16_t value, int offset) {
  return Narrow16(2 * (std::int64_t{origin} + value) + offset);
}

// Takes runs until they cover exactly w * h cells. A run may not go past the cells left, so the
// loop cannot miss 0.
void ReadCells(PCStitchRead& read, PCStitchColumnWriter& cells, std::int32_t w, std::int32_t h) {
  if (w < 0 || h < 0) throw std::out_of_range("negative block size");
  ByteReader& in = read.in;
  std::int64_t remaining = std::int64_t{w} * h;
  while (remaining != 0) {
    const std::int32_t n = in.I32();
    const std::int32_t layers = in.I32();
    if (n < 0 || n > remaining) throw std::out_of_range("run beyond its block");
    PCStitchCell run;
    if (layers > 0) {
      CheckCount(in, layers, kLayerBytes);
      read.Cell.FormFlags = 0;  // each run has the petite marks of its own layers
      for (std::int32_t k = 0; k < layers; ++k) {
        SkipForward(in, 6);
        const std::int32_t colour = in.I32();
        const int code = PCStitchLayerFormCode(in.I32());
        // The file counts colours from 0; colour 255 has no palette index.
        if (code == 0 || (colour & 0xFF) == 0xFF) continue;
        // The form code goes in the high byte and the palette index in the low one: kind 31 (code
        // 2) with colour 4 gives 0x0205. Colour 255 would become 256 and spill into the form code,
        // so it is left out above.
        DecodePCStitchCell(read.pattern, static_cast<std::uint16_t>((code << 8) | ((colour & 0xFF) + 1)), read.Cell);
        run.Lay(read.Cell);
      }
    }
    // A run without layers is put as well, as an empty cell, since its cells take up places in the
    // block.
    cells.Put(n, run);
    remaining -= n;
    read.file.UpdateReadProgress();
  }
  cells.Finish();
}

void ReadBlockBackStitches(PCStitchRead& read, std::int16_t x0, std::int16_t y0) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  const std::int32_t k = in.I32();
  if (k < 0) throw std::out_of_range("negative stitch count");
  CheckCount(in, k, kBackStitchBytes);
  // The blocks add up: their sum is bounded too.
  CheckRecordCount(k, pattern.BackStitchCount());
  pattern.BackStitches.Reserve(pattern.BackStitchCount() + k);
  for (std::int32_t i = 0; i < k; ++i) {
    // The initialisers run from left to right, so the six numbers are read in file order.
    const std::int16_t x1 = in.I16(), y1 = in.I16(), p1 = in.I16();
    const std::int16_t x2 = in.I16(), y2 = in.I16(), p2 = in.I16();
    const std::int32_t colour = in.I32();
    const std::int32_t style = in.I32();
    SkipForward(in, 4);
    BackStitch stitch;
    // An unknown point code counts as offset 0, the left or top edge of the cell.
    stitch.X1 = HalfCells(x0, x1, XOffset(p1, 0));
    stitch.Y1 = HalfCells(y0, y1, YOffset(p1, 0));
    stitch.X2 = HalfCells(x0, x2, XOffset(p2, 0));
    stitch.Y2 = HalfCells(y0, y2, YOffset(p2, 0));
    stitch.ColorIndex = NarrowByte(std::int64_t{colour} + 1);
    PaletteEntry& entry = pattern.Palette[stitch.ColorIndex];
    entry.UsageFlags |= kUsedByBackStitches;
    // Style 0 stands for the colour's default. Other values go through the table, which throws
    // above 6 and below 0.
    stitch.Style = style != 0 ? MapPCStitchLineStyle(style) : entry.DefaultBackStitchStyle;
    pattern.BackStitches.Add(stitch);
    read.file.UpdateReadProgress();
  }
}

// Knots (with a style) and beads: the same point, -1 -1 for an unknown
// position code.
void ReadPoints(PCStitchRead& read, std::int16_t x0, std::int16_t y0, bool knots) {
  ByteReader& in = read.in;
  PatternModel& pattern = read.pattern;
  OneBasedList<PointStitch>& list = knots ? pattern.FrenchKnots : pattern.Beads;
  const std::int32_t k = in.I32();
  if (k < 0) throw std::out_of_range("negative stitch count");
  CheckCount(in, k, knots ? kKnotBytes : kBeadBytes);
  CheckRecordCount(k, list.Count());
  list.Reserve(list.Count() + k);
  for (std::int32_t i = 0; i < k; ++i) {
    const std::int16_t x = in.I16(), y = in.I16(), p = in.I16();
    SkipForward(in, 4);
    const std::int32_t colour = in.I32();
    PointStitch point;
    // For an unknown code the -1 is an offset added to the doubled coordinate: start 10 and value
    // 3 give 25.
    point.X = HalfCells(x0, x, XOffset(p, -1));
    point.Y = HalfCells(y0, y, YOffset(p, -1));
    if (knots) {
      const std::int32_t style = in.I32();
      point.ColorIndex = NarrowByte(std::int64_t{colour} + 1);
      PaletteEntry& entry = pattern.Palette[point.ColorIndex];
      entry.UsageFlags |= kUsedByKnots;
      // Only a negative style means the colour's default here. Style 0 is a real entry of the
      // table, unlike with back stitches.
      point.Style = style < 0 ? entry.DefaultKnotStyle : MapPCStitchKnotStyle(style);
    } else {
      point.ColorIndex = NarrowByte((colour & 0xFF) + 1);
      pattern.Palette[point.ColorIndex].UsageFlags |= kUsedByBeads;
    }
    list.Add(point);
    read.file.UpdateReadProgress();
  }
}

// The order is the file's. Each list has a count even when it is empty, so none of the three calls
// may be left out.
void ReadStitches(PCStitchRead& read, std::int16_t x0, std::int16_t y0) {
  ReadBlockBackStitches(read, x0, y0);
  ReadPoints(read, x0, y0, true);
  ReadPoints(read, x0, y0, false);
}

}  // namespace

// The table counts from 1: 3 gives 5. A 0 throws, so a caller for which 0 means the default has to
// sort it out first.
std::uint8_t MapPCStitchLineStyle(std::int32_t value) {
  static constexpr std::uint8_t kStyles[] = {0, 1, 5, 4, 2, 6};
  if (value < 1 || value > 6) throw std::out_of_range("line style outside its table");
  return kStyles[value - 1];
}

// This table counts from 0: 2 gives 3 and 4 gives 2.
std::uint8_t MapPCStitchKnotStyle(std::int32_t value) {
  static constexpr std::uint8_t kStyles[] = {0, 1, 3, 4, 2, 5};
  if (value < 0 || value > 5) throw std::out_of_range("knot style outside its table");
  return kStyles[value];
}

// Groups of four kinds keep their order: 33 gives 4, 42 gives 10, 54 gives 16. ReadCells passes
// over a layer whose code is 0.
int PCStitchLayerFormCode(std::int32_t kind) {
  switch (kind) {
    case 1: return 1;
    case 31: case 32: case 33: case 34: return kind - 29;  // 2..5
    case 41: case 42: case 43: case 44: return kind - 32;  // 9..12
    case 51: case 52: case 53: case 54: return kind - 38;  // 13..16
    case 60: return 6;
    case 61: return 7;
    default: return 0;
  }
}

// The grid must be allocated already. The same start serves the cells and, doubled to half cells,
// the stitches.
void ReadPCStitchStitchBlock(PCStitchRead& read, std::int16_t x0, std::int16_t y0, std::int32_t w, std::int32_t h) {
  PCStitchColumnWriter cells(read.pattern.Grid, x0, y0, w, h);
  ReadCells(read, cells, w, h);
  ReadStitches(read, x0, y0);
}

// The size comes from the model, so width and height must be those the grid was allocated with.
void ReadPCStitchPatternBlock(PCStitchRead& read) {
  PCStitchColumnWriter cells = PCStitchColumnWriter::ForEmptyGrid(read.pattern.Grid);
  ReadCells(read, cells, read.pattern.PatternWidth, read.pattern.PatternHeight);
  ReadStitches(read, 0, 0);
}
