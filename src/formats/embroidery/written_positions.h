#pragma once
// The positions the embroidery writers take: 0.05 mm from the design's
// corner, as large as a design read may be.
#include <stdexcept>

#include "model/record_limits.h"
#include "model/stitch_records.h"

// Throws std::out_of_range for a position outside 0 .. kMaxDesignUnits.
inline void CheckWrittenPosition(const PointStitch& s) {
  if (s.X < 0 || s.Y < 0 || s.X > kMaxDesignUnits || s.Y > kMaxDesignUnits)
    throw std::out_of_range("stitch position outside the largest design");
}
