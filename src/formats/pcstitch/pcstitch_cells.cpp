#include "formats/pcstitch/pcstitch_cells.h"

#include <algorithm>

namespace {

inline void Merge(StitchCell& target, const PCStitchCell& cell) {
  if (cell.Quarters[0] != 0) target.TopLeft = cell.Quarters[0];
  if (cell.Quarters[1] != 0) target.TopRight = cell.Quarters[1];
  if (cell.Quarters[2] != 0) target.BottomLeft = cell.Quarters[2];
  if (cell.Quarters[3] != 0) target.BottomRight = cell.Quarters[3];
  if (cell.FormFlags != 0) target.FormFlags = cell.FormFlags;
}

// Rows from..to (block offsets) of one block column, clipped to the grid.
inline void PutColumn(StitchGrid& grid, std::int64_t x, std::int64_t y0, std::int64_t from, std::int64_t to,
                      const PCStitchCell& cell) {
  from = std::max(from, -y0);
  to = std::min(to, grid.Height() - 1 - y0);
  for (std::int64_t r = from; r <= to; ++r)
    Merge(grid.At(static_cast<int>(x), static_cast<int>(y0 + 1 + r)), cell);
}

}  // namespace

void PutPCStitchCell(StitchGrid& grid, std::int64_t column, std::int64_t row, const PCStitchCell& cell) {
  if (column < 1 || row < 1 || column > grid.Width() || row > grid.Height() || grid.IsVirtual()) return;
  Merge(grid.At(static_cast<int>(column), static_cast<int>(row)), cell);
}

void PutPCStitchColumnRun(StitchGrid& grid, std::int64_t x0, std::int64_t y0, std::int64_t height,
                          std::int64_t column, std::int64_t row, std::int64_t count, const PCStitchCell& cell) {
  if (count <= 0 || height <= 0 || cell.IsEmpty() || grid.IsVirtual()) return;
  if (row + count <= height) {
    // Most runs stay in one column.
    const std::int64_t x = x0 + 1 + column;
    if (x >= 1 && x <= grid.Width()) PutColumn(grid, x, y0, row, row + count - 1, cell);
    return;
  }
  const std::int64_t last = row + count - 1;  // counted from the top of `column`
  const std::int64_t last_column = column + last / height;
  const std::int64_t column_from = std::max(column, -x0);
  const std::int64_t column_to = std::min(last_column, grid.Width() - 1 - x0);
  for (std::int64_t c = column_from; c <= column_to; ++c) {
    const std::int64_t from = c == column ? row : 0;
    const std::int64_t to = c == last_column ? last % height : height - 1;
    PutColumn(grid, x0 + 1 + c, y0, from, to, cell);
  }
}
