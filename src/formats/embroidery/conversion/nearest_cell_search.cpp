/*
 * Moves the walk to a nearby free cell of the current colour by testing square rings of growing
 * distance around it.
 */
#include "formats/embroidery/conversion/nearest_cell_search.h"

#include <algorithm>

bool FindNearestUnsewnCell(ConversionWork& work) {
  if (work.CellsLeft[work.CurrentColor] <= 0) return false;
  const int cx = work.WalkCellX;
  const int cy = work.WalkCellY;
  int found_x = 0;
  int found_y = 0;
  const auto test = [&](int dx, int dy) {
    const int x = cx + dx;
    const int y = cy + dy;
    // Rings run past the chart's edges, so InGrid must come before the cell is indexed.
    if (!work.InGrid(x, y) || work.Taken[work.CellIndex(x, y)] != 0 || !work.HoldsCurrentColor(x, y)) return false;
    found_x = x;
    found_y = y;
    return true;
  };
  const int reach = std::max(work.Width, work.Height);
  for (int d = 0; d <= reach; ++d)
    if (VisitRing(d, test)) {
      work.WalkCellX = found_x;
      work.WalkCellY = found_y;
      return true;
    }
  return false;
}
