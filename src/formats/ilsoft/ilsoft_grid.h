#pragma once
// The three grid encodings of the I.L.SOFT and X-Stitch Designer Gold files.
// Each covers a fixed square canvas row by row from its top-left cell; the
// decoders write the cells into the canvas, note which colours the cells use
// and how far the stitched area reaches, and leave the reader at the first
// byte after the grid. A read past the end of the data throws FieldError, as
// does a damaged run-word grid; the reader turns both into failure.
#include <array>
#include <cstdint>
#include <functional>
#include <set>

#include "base/byte_reader.h"
#include "model/stitch_grid.h"

namespace ilsoft {

// The smallest and largest column and row that hold something, in canvas
// cells from 0 (half cells of objects divided by 2). The files' own program
// keeps them as 32-bit floats, and the crop rounds them from there.
struct CanvasExtents {
  float MinColumn = 1000;
  float MinRow = 1000;
  float MaxColumn = 0;
  float MaxRow = 0;

  void GrowColumn(float column) {
    if (column < MinColumn) MinColumn = column;
    if (column > MaxColumn) MaxColumn = column;
  }
  void GrowRow(float row) {
    if (row < MinRow) MinRow = row;
    if (row > MaxRow) MaxRow = row;
  }
};

// What an item stream held that the cell-code and item tables leave
// undescribed, for checking the tables against real files.
struct StreamCensus {
  std::set<std::uint16_t> UnlistedCodes;
  std::set<std::uint8_t> OtherItems;
};

// The canvas a grid is decoded into, with the decoder's cursor.
struct Canvas {
  // Allocates a grid of side x side empty cells.
  explicit Canvas(int side);

  int Side;
  StitchGrid Grid;  // canvas position (column, row) is cell (column + 1, row + 1)
  std::array<std::uint8_t, 256> ColourUsed{};  // 1 for the colours cells use
  CanvasExtents Extents;
  // The cursor, 0-based. The column may run past the last column until the
  // next carry-over.
  int Column = 0;
  int Row = 0;
  StreamCensus* Census = nullptr;  // filled when set

  // Moves a column beyond the last one to the next row, once.
  void CarryOver() {
    if (Column > Side - 1) {
      ++Row;
      Column -= Side;
    }
  }
  bool CursorInside() const {
    // Negative values become large unsigned ones.
    return static_cast<unsigned>(Column) < static_cast<unsigned>(Side) &&
           static_cast<unsigned>(Row) < static_cast<unsigned>(Side);
  }
};

// The cell bytes of the item stream; an item that does not read one of them
// leaves the value of the item before.
struct ItemCell {
  std::uint8_t A = 0;  // first colour
  std::uint8_t B = 0;  // second colour
  std::uint8_t FirstCodeByte = 0;
  std::uint8_t SecondCodeByte = 0;

  std::uint16_t Code() const { return static_cast<std::uint16_t>(FirstCodeByte << 8 | SecondCodeByte); }
};

// Told the number of items or run words decoded since it was last called,
// every few hundred of them and once at the end.
using GridProgress = std::function<void(int items)>;

// Writes one cell of the item stream at the cursor by the cell-code table:
// outside the canvas nothing happens (not even the column advances);
// inside, the code's quarters are written, its colours marked used, the
// extents grown (also for a code that writes nothing) and the column
// advanced.
void PlaceCanvasCell(Canvas& canvas, const ItemCell& cell);

// Columns a skip byte (128..254) moves the cursor.
int SkipCount(std::uint8_t z);
// Cells of a run word's low byte: (257 - low) / 2.
int RunLength(std::uint8_t low);

// Stitch R-XP and Stitch2000/PP: items of cells with cell codes, skips and
// filler bytes, until the data end or the cursor reaches the last row and
// column.
void DecodeItemStream(ByteReader& in, Canvas& canvas, const GridProgress& progress);
// X-Stitch Designer Gold 3.0: run words of one colour each. Throws unless
// the canvas ends exactly complete.
void DecodeRunWords(ByteReader& in, Canvas& canvas, const GridProgress& progress);
// X-Stitch Designer Gold 2.0: runs of empty cells and single coloured cells,
// whose low byte says how many of the following values are read as a word
// and a single byte. Throws unless the canvas ends exactly complete.
void DecodeCountedRunWords(ByteReader& in, Canvas& canvas, const GridProgress& progress);

}  // namespace ilsoft
