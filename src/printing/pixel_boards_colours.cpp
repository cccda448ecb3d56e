/*
 * Lists the palette entries flagged as used, counts the pattern's cells per palette index, and
 * keeps the list in one state object shared by the board printing. The list rests on the palette's
 * flags and the counts on the grid itself, so the two are found independently.
 */
#include "printing/pixel_boards_colours.h"

#include <algorithm>
#include <vector>

#include "base/ascii_case.h"

PixelBoardState& PixelBoards() {
  static PixelBoardState state;
  return state;
}

OneBasedList<UsedColourEntry> UsedColours(const PatternModel& pattern) {
  std::vector<UsedColourEntry> found;
  // The palette also holds entry 0, so its last valid index is its size less one; an empty palette
  // gives -1 and the loop does not run.
  const int last = std::min<int>(pattern.ColorCount, static_cast<int>(pattern.Palette.size()) - 1);
  for (int i = 1; i <= last; ++i) {
    const PaletteEntry& entry = pattern.Palette[static_cast<std::size_t>(i)];
    if (entry.UsageFlags & kUsedByCells) found.push_back({static_cast<std::int16_t>(i), entry.FlossNumber[0]});
  }
  std::stable_sort(found.begin(), found.end(), [](const UsedColourEntry& a, const UsedColourEntry& b) {
    return LessWithoutCase(a.FlossNumber, b.FlossNumber);
  });
  OneBasedList<UsedColourEntry> list;
  list.Reserve(static_cast<int>(found.size()));
  for (UsedColourEntry& entry : found) list.Add(std::move(entry));
  return list;
}

void CollectUsedColours() { PixelBoards().UsedColourList = UsedColours(Pattern()); }

ColourCellCounts CountCellsByColour(const PatternModel& pattern) {
  ColourCellCounts counts{};
  const StitchGrid& grid = pattern.Grid;
  if (grid.IsVirtual()) return counts;
  // Cells beyond the stored grid read empty, so the pass stays inside it.
  const int width = std::min<int>(pattern.PatternWidth, grid.Width());
  const int height = std::min<int>(pattern.PatternHeight, grid.Height());
  // Empty cells are counted too, under index 0.
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x) ++counts[grid(x, y).TopLeft];
  return counts;
}

// Adding 139 before the division rounds up: 140 cells give 279 / 140 = 1, and 1 cell gives 140 /
// 140 = 1.
std::int64_t CellUnits(std::int64_t cells) { return cells <= 0 ? 0 : (cells + 139) / 140; }
