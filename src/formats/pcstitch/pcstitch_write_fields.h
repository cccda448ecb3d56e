#pragma once
// What the PCStitch writers share: the runs of equal cells down the columns,
// the three-point coding of back-stitch ends and knots, and the checked
// style tables.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "model/pattern_model.h"

namespace pcstitch {

// The longest run a file holds.
inline constexpr std::int32_t kMaxRunCells = 32767;

// Calls visit(x, y, count, cell) for each run of equal cells (all five bytes
// of StitchCell) in the files' order: column by column from x = 1, each
// column top to bottom, a run going on into the next column while the cells
// stay equal and ending at kMaxRunCells cells. (x, y) is the run's first cell.
template <typename Visit>
void ForEachCellRun(const PatternModel& pattern, Visit&& visit) {
  const int width = pattern.PatternWidth;
  const int height = pattern.PatternHeight;
  if (width <= 0 || height <= 0) return;
  const StitchGrid& grid = pattern.Grid;
  // Cells beyond a smaller or virtual grid read empty.
  const bool inside = !grid.IsVirtual() && grid.Width() >= width && grid.Height() >= height;
  // The grid is stored row by row: walking a column directly touches a new
  // cache line at every cell. A strip of columns is first copied row by row
  // into a column-ordered buffer small enough to stay in the cache.
  constexpr int kStripColumns = 16;
  std::vector<StitchCell> strip(static_cast<std::size_t>(kStripColumns) * static_cast<std::size_t>(height));
  int first_x = 1, first_y = 1;
  StitchCell cell = grid.Get(1, 1);
  std::int32_t count = 0;
  for (int x0 = 1; x0 <= width; x0 += kStripColumns) {
    const int columns = width - x0 + 1 < kStripColumns ? width - x0 + 1 : kStripColumns;
    for (int y = 1; y <= height; ++y) {
      StitchCell* to = strip.data() + (y - 1);
      if (inside) {
        const StitchCell* row = &grid(x0, y);
        for (int c = 0; c < columns; ++c) to[static_cast<std::ptrdiff_t>(c) * height] = row[c];
      } else {
        for (int c = 0; c < columns; ++c) to[static_cast<std::ptrdiff_t>(c) * height] = grid.Get(x0 + c, y);
      }
    }
    for (int c = 0; c < columns; ++c) {
      const StitchCell* column = strip.data() + static_cast<std::ptrdiff_t>(c) * height;
      for (int y = 1; y <= height; ++y) {
        const StitchCell& next = column[y - 1];
        if (count == kMaxRunCells || std::memcmp(&next, &cell, sizeof cell) != 0) {
          visit(first_x, first_y, count, cell);
          first_x = x0 + c;
          first_y = y;
          cell = next;
          count = 0;
        }
        ++count;
      }
    }
  }
  visit(first_x, first_y, count, cell);
}

// What ClassifyCellStitches makes of a cell: its main stitch and the
// further parts of CellPartList.
struct CellStitches {
  std::int16_t kind = 0;
  int part_count = 0;  // the further parts
  std::array<std::int16_t, 4> parts{};
};

// Remembers the classification of recent cells: a chart repeats few
// distinct cells over many runs.
class CellStitchCache {
 public:
  explicit CellStitchCache(std::int16_t flags) : flags_(flags) {}
  const CellStitches& Classify(const StitchCell& cell) {
    const std::uint64_t key = std::uint64_t{cell.TopLeft} | std::uint64_t{cell.TopRight} << 8 |
                              std::uint64_t{cell.BottomLeft} << 16 | std::uint64_t{cell.BottomRight} << 24 |
                              std::uint64_t{cell.FormFlags} << 32 | std::uint64_t{1} << 40;
    Slot& slot = slots_[(key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
    if (slot.key != key) Fill(slot, key, cell);
    return slot.stitches;
  }

 private:
  struct Slot {
    std::uint64_t key = 0;  // bit 40 set once filled
    CellStitches stitches;
  };
  static constexpr int kSlotBits = 12;
  void Fill(Slot& slot, std::uint64_t key, const StitchCell& cell);
  std::int16_t flags_;
  std::vector<Slot> slots_ = std::vector<Slot>(std::size_t{1} << kSlotBits);
};

// Little-endian fields into a small buffer, for the fields of a run.
inline char* PutLE16(char* at, std::int16_t v) {
  at[0] = static_cast<char>(v & 0xFF);
  at[1] = static_cast<char>((v >> 8) & 0xFF);
  return at + 2;
}
inline char* PutLE32(char* at, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) at[k] = static_cast<char>((u >> (8 * k)) & 0xFF);
  return at + 4;
}

// A point in half cells as the files place it: the cell (from 0) and one of
// nine points of the cell, 1 its top-left corner, 2 the middle of its top
// edge, 4 the middle of its left edge, 5 its centre.
struct CellPoint {
  std::int16_t column = 0;
  std::int16_t row = 0;
  std::int16_t position = 0;
};
CellPoint PointOfHalfCells(std::int16_t x, std::int16_t y);

// The file code of a model style through a table; throws FieldError for a
// style the table has no code for.
std::int32_t StyleCode(std::uint8_t style, std::span<const std::int32_t> table, const char* what);

}  // namespace pcstitch
