/*
 * Rounds line ends to even half-cell coordinates, which are the cell corners, and compacts the
 * list in place.
 */
#include "formats/velmorin/velmorin_corner_snap.h"

#include <cstdint>

#include "formats/velmorin/velmorin_back_stitches.h"

namespace {

// The half-cell coordinate of the corner nearest to one in half cells.
std::int16_t CornerOf(std::int16_t half_cells) {
  return static_cast<std::int16_t>(2 * (VelmorinNearestLine(half_cells) - 1));
}

}  // namespace

int SnapEndsToCellCorners(OneBasedList<BackStitch>& lines) {
  int kept = 0;
  for (int i = 1; i <= lines.Count(); ++i) {
    BackStitch b = lines[i];
    b.X1 = CornerOf(b.X1);
    b.Y1 = CornerOf(b.Y1);
    b.X2 = CornerOf(b.X2);
    b.Y2 = CornerOf(b.Y2);
    if (b.X1 == b.X2 && b.Y1 == b.Y2) continue;
    lines[++kept] = b;
  }
  const int dropped = lines.Count() - kept;
  lines.Resize(kept);
  return dropped;
}
