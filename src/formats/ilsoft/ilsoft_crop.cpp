/*
 * Finishes a read in two steps joined by one colour table. CompactPalette closes the gaps in the
 * palette and returns the table of new indices; CropCanvas then needs that table to renumber the
 * grid and the objects while it cuts the canvas down to the area its extents give. The size is
 * checked against the canvas before a cell is read.
 */
#include "formats/ilsoft/ilsoft_crop.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ilsoft {

namespace {

// The crop reads the canvas as the file's own program dimensions it: cells
// 0..side, where cell 0 is the empty edge left of and above the canvas.
void RequireInsideCanvas(const CropArea& area, int side) {
  // The area counts from 0 but the canvas cells from 1, so a start of -1 means the empty edge.
  // With side 500, column -1 and width 501 just fit, as the sum is 500.
  const bool inside = area.Column >= -1 && area.Row >= -1 && area.Column + area.Width <= side &&
                      area.Row + area.Height <= side;
  if (!inside) throw std::out_of_range("an object lies outside the canvas");
}

// Subtracts in int, so that the range check sees the true result before it is narrowed.
std::int16_t Moved(std::int16_t value, int by) {
  const int moved = value - by;
  if (moved < std::numeric_limits<std::int16_t>::min() || moved > std::numeric_limits<std::int16_t>::max())
    throw std::out_of_range("a moved coordinate leaves 16 bits");
  return static_cast<std::int16_t>(moved);
}

void MoveObjects(PatternModel& pattern, int dx, int dy, const ColourTranslation& translation) {
  for (BackStitch& b : pattern.BackStitches) {
    b.X1 = Moved(b.X1, dx);
    b.X2 = Moved(b.X2, dx);
    b.Y1 = Moved(b.Y1, dy);
    b.Y2 = Moved(b.Y2, dy);
    b.ColorIndex = translation[b.ColorIndex];
  }
  for (auto* list : {&pattern.FrenchKnots, &pattern.Beads}) {
    for (PointStitch& p : *list) {
      p.X = Moved(p.X, dx);
      p.Y = Moved(p.Y, dy);
      p.ColorIndex = translation[p.ColorIndex];
    }
  }
  // Shape marks only move; no colour of theirs is translated here.
  for (ShapeMark& m : pattern.ShapeMarks) {
    m.X1 = Moved(m.X1, dx);
    m.X2 = Moved(m.X2, dx);
    m.Y1 = Moved(m.Y1, dy);
    m.Y2 = Moved(m.Y2, dy);
  }
}

}  // namespace

ColourTranslation CompactPalette(PatternModel& pattern, int last_entry, const std::string& symbol_font) {
  ColourTranslation translation{};
  int n = 0;
  for (int i = 1; i <= last_entry; ++i) {
    const auto old_index = static_cast<std::size_t>(i);
    if (pattern.Palette.at(old_index).UsageFlags == 0) continue;
    ++n;
    // Moving in place is sound because n never passes i. With entries 2 and 4 in use, 2 goes to 1
    // and 4 to 2.
    if (n != i) pattern.Palette[static_cast<std::size_t>(n)] = pattern.Palette[old_index];
    translation[old_index] = static_cast<std::uint8_t>(n);
  }
  pattern.ColorCount = static_cast<std::int16_t>(n);
  for (int i = 0; i <= n; ++i) pattern.Palette[static_cast<std::size_t>(i)].SymbolFont = symbol_font;
  return translation;
}

// Extents of 3.5 to 7.5 give first column 3, last column 8 and width 6.
CropArea CropAreaOf(const CanvasExtents& extents) {
  CropArea area;
  area.Column = static_cast<int>(std::floor(extents.MinColumn));
  area.Row = static_cast<int>(std::floor(extents.MinRow));
  const int last_column = static_cast<int>(std::floor(extents.MaxColumn + 0.5F));
  const int last_row = static_cast<int>(std::floor(extents.MaxRow + 0.5F));
  area.Width = last_column - area.Column + 1;
  area.Height = last_row - area.Row + 1;
  return area;
}

void CropCanvas(PatternModel& pattern, const Canvas& canvas, const ColourTranslation& translation) {
  const CropArea area = CropAreaOf(canvas.Extents);
  if (area.Width < 1 || area.Height < 1) {
    // Nothing placed: a size no chart has, which the reader reports as
    // failure.
    pattern.PatternWidth = static_cast<std::int16_t>(std::max(area.Width, -32768));
    pattern.PatternHeight = static_cast<std::int16_t>(std::max(area.Height, -32768));
    pattern.Grid.Release();
    return;
  }
  RequireInsideCanvas(area, canvas.Side);
  pattern.PatternWidth = static_cast<std::int16_t>(area.Width);
  pattern.PatternHeight = static_cast<std::int16_t>(area.Height);

  StitchGrid cropped;
  if (!cropped.Allocate(area.Width, area.Height)) throw std::out_of_range("cropped size out of range");
  // The crop goes row by row; column and row 0 of the canvas are its empty
  // edge, which the new grid already is.
  const int first_x = std::max(1, 1 - area.Column);
  for (int y = 1; y <= area.Height; ++y) {
    const int source_y = y + area.Row;
    if (source_y < 1) continue;
    const StitchCell* from = &canvas.Grid(first_x + area.Column, source_y);
    StitchCell* to = cropped.Row(y).data() + (first_x - 1);
    for (int x = first_x; x <= area.Width; ++x, ++from, ++to) {
      to->TopLeft = translation[from->TopLeft];
      to->TopRight = translation[from->TopRight];
      to->BottomLeft = translation[from->BottomLeft];
      to->BottomRight = translation[from->BottomRight];
    }
  }
  pattern.Grid = std::move(cropped);
  // Objects count in half cells, hence the factor 2: with Column 3, an X of 7 becomes 1.
  MoveObjects(pattern, 2 * area.Column, 2 * area.Row, translation);
}

}  // namespace ilsoft
