#pragma once
// PCStitch cell words and their entry into the stitch grid. A cell word is
// 16 bits: the palette index in the low byte, a form code (signed) in the
// high byte. Versions 5 to 10 use the form codes of table A, version 4 those
// of table B; the decoders turn a word into the four quarters of a cell and
// its petite marks. The decoders run once per layer of every run, so they
// are inline.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "model/pattern_model.h"

// A decoded cell: the palette index of each quarter (top-left, top-right,
// bottom-left, bottom-right; 0 = empty) and the petite marks in the bits of
// the quarters (1, 2, 4, 8), as StitchCell::FormFlags holds them.
struct PCStitchCell {
  std::array<std::uint8_t, 4> Quarters{};
  std::uint8_t FormFlags = 0;

  bool IsEmpty() const { return (Quarters[0] | Quarters[1] | Quarters[2] | Quarters[3] | FormFlags) == 0; }
  // Quarters that `layer` sets replace these; its petite marks are added.
  void Lay(const PCStitchCell& layer) {
    for (std::size_t q = 0; q < 4; ++q) {
      if (layer.Quarters[q] != 0) Quarters[q] = layer.Quarters[q];
    }
    FormFlags |= layer.FormFlags;
  }
  // `cell` put over this one as PutPCStitchCell puts it into a grid cell:
  // its non-zero quarters and non-zero FormFlags replace these. Cells
  // covered one after another this way, then put once, leave a grid cell
  // as putting each of them would.
  void Cover(const PCStitchCell& cell) {
    for (std::size_t q = 0; q < 4; ++q) {
      if (cell.Quarters[q] != 0) Quarters[q] = cell.Quarters[q];
    }
    if (cell.FormFlags != 0) FormFlags = cell.FormFlags;
  }
};

namespace pcstitch_tables {

// Quarter bits: 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right.
inline constexpr std::uint8_t kTL = 1, kTR = 2, kBL = 4, kBR = 8;

struct FormCode {
  std::uint8_t quarters = 0;  // 0: not listed
  std::uint8_t petite = 0;
};

// Table A, codes 0..16 (0 and 8 are not listed).
inline constexpr FormCode kTableA[17] = {
    {},        {kTL | kTR | kBL | kBR, 0}, {kTL | kTR | kBL, 0}, {kTL | kTR | kBR, 0}, {kTL | kBL | kBR, 0},
    {kTR | kBL | kBR, 0}, {kTL | kBR, 0}, {kTR | kBL, 0},       {},                   {kTL, 0},
    {kTR, 0},  {kBL, 0},                   {kBR, 0},             {kTL, kTL},           {kTR, kTR},
    {kBL, kBL}, {kBR, kBR},
};

// Table B, codes 0..10.
inline constexpr std::uint8_t kTableB[11] = {
    kTL | kTR | kBL | kBR, kTL | kTR | kBL, kTL | kTR | kBR, kTL | kBL | kBR, kTR | kBL | kBR, kTL | kBR,
    kTR | kBL,             kTL,             kTR,             kBL,             kBR,
};

inline void SetQuarters(PCStitchCell& cell, std::uint8_t quarters, std::uint8_t index) {
  cell.Quarters[0] = quarters & kTL ? index : 0;
  cell.Quarters[1] = quarters & kTR ? index : 0;
  cell.Quarters[2] = quarters & kBL ? index : 0;
  cell.Quarters[3] = quarters & kBR ? index : 0;
}

}  // namespace pcstitch_tables

// Versions 5 to 10. A non-zero palette index marks its entry (entry 0 for
// 255) as used by grid cells. The form code sets the quarters it lists to
// the index and the others to 0; a petite code adds its mark to the cell's
// FormFlags, which the caller clears where a cell's layers begin. Code -1,
// and a code the table does not list, make the cell empty (rather than
// leaving whatever cell came before it).
inline void DecodePCStitchCell(PatternModel& pattern, std::uint16_t word, PCStitchCell& cell) {
  using namespace pcstitch_tables;
  const auto index = static_cast<std::uint8_t>(word & 0xFF);
  const int code = static_cast<std::int8_t>(word >> 8);
  if (index != 0) pattern.Palette[index == 255 ? 0 : index].UsageFlags |= kUsedByCells;
  const FormCode form = code >= 0 && code <= 16 ? kTableA[code] : FormCode{};
  if (form.quarters == 0) {
    cell = PCStitchCell{};
    return;
  }
  SetQuarters(cell, form.quarters, index);
  cell.FormFlags |= form.petite;
}

// Version 4 (table B): the palette index (0 too) is marked as used by grid
// cells; FormFlags is left alone. A code the table does not list makes the
// quarters empty.
inline void DecodePCStitch4Cell(PatternModel& pattern, std::uint16_t word, PCStitchCell& cell) {
  using namespace pcstitch_tables;
  const auto index = static_cast<std::uint8_t>(word & 0xFF);
  const int code = static_cast<std::int8_t>(word >> 8);
  pattern.Palette[index].UsageFlags |= kUsedByCells;
  SetQuarters(cell, code >= 0 && code <= 10 ? kTableB[code] : 0, index);
}

// Stores the cell's non-zero quarters and non-zero FormFlags into the grid
// cell (column, row); zero parts leave the grid cell as it was. Cells
// outside the grid are ignored.
void PutPCStitchCell(StitchGrid& grid, std::int64_t column, std::int64_t row, const PCStitchCell& cell);

// Places the cells of one block, given run by run down its columns, into
// the grid as PutPCStitchCell would: the block's top-left cell is
// (x0 + 1, y0 + 1), it is `width` columns wide and `height` rows high.
// Cells outside the grid are dropped without being visited, so the cost is
// bounded by the cells placed. The grid is stored row by row: the pattern's
// own block, which covers a grid still empty, is gathered a strip of
// columns at a time and copied along the rows. Finish places what is still
// gathered.
class PCStitchColumnWriter {
 public:
  PCStitchColumnWriter(StitchGrid& grid, std::int64_t x0, std::int64_t y0, std::int64_t width,
                       std::int64_t height);
  // The pattern's own block: all of `grid`, which is empty.
  static PCStitchColumnWriter ForEmptyGrid(StitchGrid& grid);
  // The next `count` cells of the block.
  void Put(std::int64_t count, const PCStitchCell& cell) {
    // A strip holds its columns one after another, so the cells of the
    // pattern's own block follow each other there whatever their column.
    // Most runs are short and of every length: a short run is written as
    // kShortRun cells, so no branch depends on its length. The cells past
    // its end fall in the strip's spare tail or under the runs that follow,
    // which cover the grid.
    // A run of no cells takes the slow path: at a full strip it would write
    // past the spare tail.
    if (gathering_ && static_cast<std::uint64_t>(count - 1) < kShortRun && gathered_ + count <= strip_cells_count_) {
      const StitchCell copy{cell.Quarters[0], cell.Quarters[1], cell.Quarters[2], cell.Quarters[3], cell.FormFlags};
      StitchCell* first = strip_cells_.data() + gathered_;
      for (std::size_t i = 0; i < kShortRun; ++i) first[i] = copy;
      gathered_ += count;
      return;
    }
    PutSlowly(count, cell);
  }
  void Finish() { Flush(); }

 private:
  static constexpr std::int64_t kStripColumns = 16;
  static constexpr std::size_t kShortRun = 4;
  void Advance(std::int64_t count);
  // Rows from..to (block rows, inside the grid) of the current column.
  void Place(std::int64_t from, std::int64_t to, const PCStitchCell& cell);
  void Gather(std::int64_t count, const PCStitchCell& cell);
  void PutSlowly(std::int64_t count, const PCStitchCell& cell);
  // Copies the gathered cells into the grid and starts the next strip.
  void Flush();

  StitchGrid& grid_;
  std::int64_t x0_;
  std::int64_t y0_;
  std::int64_t height_;
  // Placing cell by cell: the next cell's block column and row, from 0.
  std::int64_t column_ = 0;
  std::int64_t row_ = 0;
  // Block columns and rows whose cells lie in the grid (inclusive).
  std::int64_t column_from_;
  std::int64_t column_to_;
  std::int64_t row_from_;
  std::int64_t row_to_;
  // Gathering: the strip's first block column, the cells its columns hold
  // (0 once past the grid), and the cells gathered, column after column,
  // into strip_cells_ (kShortRun - 1 cells longer than a strip). Unused
  // when the block is placed cell by cell.
  bool gathering_ = false;
  std::int64_t strip_ = 0;
  std::int64_t strip_cells_count_ = 0;
  std::int64_t gathered_ = 0;
  std::vector<StitchCell> strip_cells_;
};
