#pragma once
// The entry of a fixed colour chart that looks most like a colour, for the
// formats that store a chart position instead of a colour (Janome threads,
// AutoCAD colour indices). Likeness is the squared distance in YCbCr.
#include <span>

#include "model/color.h"

// The 1-based position in `chart` of the entry nearest to `color`; among
// entries at the same distance the lowest position wins. 0 for an empty
// chart.
int NearestColorPosition(Color color, std::span<const Color> chart);
