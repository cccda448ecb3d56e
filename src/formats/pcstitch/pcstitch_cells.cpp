/*
 * Merges decoded cells into the stitch grid, either one at a time or as runs that go down the
 * columns of a block. A block placed over existing content is clipped to the grid and merged cell
 * by cell. A block that fills an empty grid is instead gathered in strips of up to 16 columns,
 * which Flush copies row by row. In that mode Finish has to follow the last run, or the strip
 * still gathered never reaches the grid.
 */
#include "formats/pcstitch/pcstitch_cells.h"

#include <algorithm>

namespace {

// FormFlags are replaced here, not combined as PCStitchCell::Lay does, so marks from an earlier
// block do not survive a later cell that has its own.
inline void Merge(StitchCell& target, const PCStitchCell& cell) {
  if (cell.Quarters[0] != 0) target.TopLeft = cell.Quarters[0];
  if (cell.Quarters[1] != 0) target.TopRight = cell.Quarters[1];
  if (cell.Quarters[2] != 0) target.BottomLeft = cell.Quarters[2];
  if (cell.Quarters[3] != 0) target.BottomRight = cell.Quarters[3];
  if (cell.FormFlags != 0) target.FormFlags = cell.FormFlags;
}

}  // namespace

void PutPCStitchCell(StitchGrid& grid, std::int64_t column, std::int64_t row, const PCStitchCell& cell) {
  if (column < 1 || row < 1 || column > grid.Width() || row > grid.Height() || grid.IsVirtual()) return;
  Merge(grid.At(static_cast<int>(column), static_cast<int>(row)), cell);
}

// Clips the block once, so the placing loops need no bounds test per cell. With x0 = -3, width 10
// and a grid 5 wide, block columns 3 to 7 remain and land in grid columns 1 to 5. A virtual grid
// gets column_to_ = -1, an empty range, so nothing is placed.
PCStitchColumnWriter::PCStitchColumnWriter(StitchGrid& grid, std::int64_t x0, std::int64_t y0, std::int64_t width,
                                           std::int64_t height)
    : grid_(grid),
      x0_(x0),
      y0_(y0),
      height_(height),
      column_from_(std::max<std::int64_t>(0, -x0)),
      column_to_(grid.IsVirtual() ? -1 : std::min<std::int64_t>(width - 1, grid.Width() - 1 - x0)),
      row_from_(std::max<std::int64_t>(0, -y0)),
      row_to_(std::min<std::int64_t>(height - 1, grid.Height() - 1 - y0)) {}

PCStitchColumnWriter PCStitchColumnWriter::ForEmptyGrid(StitchGrid& grid) {
  PCStitchColumnWriter writer(grid, 0, 0, grid.Width(), grid.Height());
  if (!grid.IsVirtual() && grid.Width() > 0 && grid.Height() > 0) {
    writer.gathering_ = true;
    writer.strip_cells_count_ = std::min<std::int64_t>(kStripColumns, grid.Width()) * grid.Height();
    // The extra kShortRun - 1 cells take the overshoot of Put, which writes four cells even for a
    // run of one at the strip's last place.
    writer.strip_cells_.resize(static_cast<std::size_t>(writer.strip_cells_count_) + kShortRun - 1);
  }
  return writer;
}

// Carries whole columns out of row_, so row_ stays below height_: at height 10, row 7 plus 25
// cells gives 32, which is three columns on at row 2.
void PCStitchColumnWriter::Advance(std::int64_t count) {
  row_ += count;
  if (row_ >= height_) {
    column_ += row_ / height_;
    row_ %= height_;
  }
}

void PCStitchColumnWriter::Place(std::int64_t from, std::int64_t to, const PCStitchCell& cell) {
  const int x = static_cast<int>(x0_ + 1 + column_);
  for (std::int64_t r = from; r <= to; ++r) Merge(grid_.At(x, static_cast<int>(y0_ + 1 + r)), cell);
}

void PCStitchColumnWriter::Gather(std::int64_t count, const PCStitchCell& cell) {
  // Every cell is gathered, empty ones too, so a strip is whole when it is
  // copied. Cells past the grid's last column are dropped.
  const StitchCell copy{cell.Quarters[0], cell.Quarters[1], cell.Quarters[2], cell.Quarters[3], cell.FormFlags};
  while (count > 0 && strip_cells_count_ > 0) {
    // A full strip is flushed only when more cells arrive. Past the last grid column Flush sets
    // the strip size to 0, which makes in_strip 0 and ends the loop.
    if (gathered_ == strip_cells_count_) Flush();
    const std::int64_t in_strip = std::min(count, strip_cells_count_ - gathered_);
    auto first = strip_cells_.begin() + gathered_;
    std::fill(first, first + in_strip, copy);
    gathered_ += in_strip;
    count -= in_strip;
  }
}

void PCStitchColumnWriter::PutSlowly(std::int64_t count, const PCStitchCell& cell) {
  if (count <= 0) return;
  if (gathering_) {
    Gather(count, cell);
    return;
  }
  if (cell.IsEmpty() || row_to_ < row_from_ || column_to_ < column_from_) {
    Advance(count);  // nothing of it to place
    return;
  }
  std::int64_t left = count;
  while (left > 0) {
    if (column_ > column_to_) {
      Advance(left);
      return;
    }
    if (column_ < column_from_) {
      // Straight to the first column inside the grid.
      const std::int64_t skip = (column_from_ - column_) * height_ - row_;
      // The skip covers the rest of this column and the whole columns before column_from_: from
      // column 1, row 4, to column 3 at height 10 it is 16 cells.
      if (skip >= left) {
        Advance(left);
        return;
      }
      Advance(skip);
      left -= skip;
      continue;
    }
    const std::int64_t in_column = std::min(left, height_ - row_);
    const std::int64_t from = std::max(row_, row_from_);
    const std::int64_t to = std::min(row_ + in_column - 1, row_to_);
    if (from <= to) Place(from, to, cell);
    Advance(in_column);
    left -= in_column;
  }
}

void PCStitchColumnWriter::Flush() {
  if (!gathering_ || gathered_ == 0) return;
  // The grid was empty and the strip holds every cell of its columns so
  // far: a copy places them.
  const std::int64_t rows = height_;
  // The last column may be partly filled: 25 cells at 10 rows are two whole columns and 5 rows of
  // a third, so rows 0 to 4 copy three cells and the others two.
  const std::int64_t whole_columns = gathered_ / rows;
  const std::int64_t rows_of_last = gathered_ % rows;
  for (std::int64_t r = 0; r < rows; ++r) {
    StitchCell* row = grid_.Row(static_cast<int>(r + 1)).data() + strip_;
    const StitchCell* cell = strip_cells_.data() + r;
    const std::int64_t columns = whole_columns + (r < rows_of_last ? 1 : 0);
    for (std::int64_t k = 0; k < columns; ++k) row[k] = cell[k * rows];
  }
  // The strip moves on by 16 columns even after a partial flush, so flushing in mid-strip would
  // leave the rest of its columns unfilled. A grid 40 wide gets strips of 16, 16 and 8 columns,
  // then 0.
  strip_ += kStripColumns;
  strip_cells_count_ = std::clamp<std::int64_t>(column_to_ + 1 - strip_, 0, kStripColumns) * rows;
  gathered_ = 0;
}
