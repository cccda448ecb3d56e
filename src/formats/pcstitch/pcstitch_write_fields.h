#pragma once
// What the PCStitch writers share: the runs of equal cells down the columns,
// the three-point coding of back-stitch ends and knots, and the checked
// style tables.
#include <cstdint>
#include <span>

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
  int first_x = 1, first_y = 1;
  StitchCell cell = grid.Get(1, 1);
  std::int32_t count = 0;
  for (int x = 1; x <= width; ++x) {
    for (int y = 1; y <= height; ++y) {
      const StitchCell next = grid.Get(x, y);
      if (count == kMaxRunCells || !(next == cell)) {
        visit(first_x, first_y, count, cell);
        first_x = x;
        first_y = y;
        cell = next;
        count = 0;
      }
      ++count;
    }
  }
  visit(first_x, first_y, count, cell);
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
