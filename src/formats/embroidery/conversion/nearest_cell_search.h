#pragma once
// The search for the next region: the nearest free cell of the current
// colour in square rings around the walk's cell.
#include "formats/embroidery/conversion/conversion_work.h"

// Visits the offsets of the square ring at Chebyshev distance d (the single
// offset (0, 0) for d = 0) until `visit(dx, dy)` returns true; true when it
// did. The order goes roughly by growing distance, ties clockwise from the
// top: the four axis cells (0, -d), (d, 0), (0, d), (-d, 0); for j = 1 ..
// d - 1 the eight cells (-j, -d), (j, -d), (d, -j), (d, j), (j, d), (-j, d),
// (-d, j), (-d, -j); last the corners (-d, -d), (d, -d), (d, d), (-d, d).
template <class Visit>
bool VisitRing(int d, Visit&& visit) {
  if (d == 0) return visit(0, 0);
  if (visit(0, -d) || visit(d, 0) || visit(0, d) || visit(-d, 0)) return true;
  for (int j = 1; j < d; ++j)
    if (visit(-j, -d) || visit(j, -d) || visit(d, -j) || visit(d, j) || visit(j, d) || visit(-j, d) ||
        visit(-d, j) || visit(-d, -j))
      return true;
  return visit(-d, -d) || visit(d, -d) || visit(d, d) || visit(-d, d);
}

// Moves WalkCellX/Y to the first free cell of the current colour in the rings
// of distance 0 .. the larger chart side around it; false, the cell
// unchanged, when there is none. The cell is not claimed.
bool FindNearestUnsewnCell(ConversionWork& work);
