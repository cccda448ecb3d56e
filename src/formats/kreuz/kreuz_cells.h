#pragma once
// The cells of Kreuz charts, shared by both layouts: what one cell record
// sets (the quarters and the lines along its edges and diagonals), the
// lines and colour usage it adds to the pattern, and where the run-length
// stream of versions 2.0 and 2.1 stands after each item.
#include <array>
#include <cstdint>
#include <cstring>

#include "model/pattern_model.h"

// What one cell record sets. A quarter or line of 0 is left alone; the
// others are palette indices.
struct KreuzCellParts {
  // Top-left, top-right, bottom-left, bottom-right.
  std::array<std::uint8_t, 4> Quarters{};
  // Top edge, left edge, diagonal top-left to bottom-right, diagonal
  // top-right to bottom-left: the order the lines are added in.
  std::array<std::uint8_t, 4> Lines{};

  bool SetsQuarters() const { return (Quarters[0] | Quarters[1] | Quarters[2] | Quarters[3]) != 0; }
  bool SetsLines() const { return (Lines[0] | Lines[1] | Lines[2] | Lines[3]) != 0; }
  bool SetsAnything() const { return SetsQuarters() || SetsLines(); }
};

// Bits of the flags word of a 2.0/2.1 cell record.
enum KreuzRecordFlags : std::uint16_t {
  kKreuzPartialMode = 0x0020,  // bits 0..5 as a number name a partial cell
  kKreuzTopEdge = 0x0040,
  kKreuzLeftEdge = 0x0080,
  kKreuzDiagonalDown = 0x0100,  // top-left to bottom-right
  kKreuzDiagonalUp = 0x0200,    // top-right to bottom-left
};

// The parts of a 2.0/2.1 record: its flags word, part colours c0..c3 and
// line colours l0..l3 (0-based palette numbers). Throws std::out_of_range
// when a colour the flags use is 255 (no palette index 256).
KreuzCellParts DecodeKreuzRecord(std::uint16_t flags, const std::array<std::uint8_t, 4>& parts,
                                 const std::array<std::uint8_t, 4>& lines);

// The parts of a 2.2 record: quarters and line flags as stored, a line's
// nonzero flag byte being its palette index.
KreuzCellParts DecodeKreuzRecord22(const unsigned char* record);

// Appends the lines of a cell whose top-left corner is (x0, y0) in half
// cells and marks their colours as used by back stitches. The caller
// places the quarters.
void AddKreuzCellLines(PatternModel& pattern, const KreuzCellParts& parts, int x0, int y0);

// The colours the quarters of a grid use, gathered cell by cell and marked
// in the palette once at the end (a grid has up to 16 million quarters).
class KreuzQuarterUsage {
 public:
  void Mark(const std::array<std::uint8_t, 4>& quarters) {
    // Neighbouring cells mostly repeat each other.
    std::uint32_t packed;
    std::memcpy(&packed, quarters.data(), sizeof packed);
    if (packed == last_) return;
    last_ = packed;
    used_[quarters[0]] = true;
    used_[quarters[1]] = true;
    used_[quarters[2]] = true;
    used_[quarters[3]] = true;
  }
  // Marks every colour seen as used by cells; 0 (empty) is none.
  void ApplyTo(PatternModel& pattern) const;

 private:
  std::array<bool, 256> used_{};
  std::uint32_t last_ = 0;
};

// Where the 2.0/2.1 cell stream stands: X cells passed in the current row,
// Y rows passed. A stream row is W + 1 cells long; the extra column holds
// the lines of the pattern's right border. Version 2.1 runs may carry X far
// past the row, hence 64 bits.
struct KreuzStreamPosition {
  std::int64_t X = 0;
  std::int64_t Y = 0;
  friend bool operator==(const KreuzStreamPosition&, const KreuzStreamPosition&) = default;
};

// The position after a skip of `cells` cells in rows of width + 1 cells
// (width >= 1): every row end crossed takes width + 1 cells.
constexpr KreuzStreamPosition AfterKreuzSkip(KreuzStreamPosition at, std::int64_t cells, int width) {
  const std::int64_t row = std::int64_t{width} + 1;
  at.X += cells;
  if (at.X > width) {
    at.Y += at.X / row;
    at.X %= row;
  }
  return at;
}

// The position after one cell of a record run. Version 2.0 wraps at the end
// of a stream row; version 2.1 goes on in the same row.
constexpr KreuzStreamPosition AfterKreuzCell(KreuzStreamPosition at, int width, bool wraps) {
  ++at.X;
  if (wraps && at.X > width) {
    at.X -= std::int64_t{width} + 1;
    ++at.Y;
  }
  return at;
}

// The position after a whole run of `cells` cells, in one step: a 2.0 run
// starts within its row (X <= width), so its wraps are those of a skip.
constexpr KreuzStreamPosition AfterKreuzRun(KreuzStreamPosition at, std::int64_t cells, int width, bool wraps) {
  if (wraps) return AfterKreuzSkip(at, cells, width);
  at.X += cells;
  return at;
}
