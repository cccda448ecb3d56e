#pragma once
// The positions the embroidery writers take: 0.05 mm from the design's
// corner, as large as a design read may be.
#include <stdexcept>

#include "formats/export_file_writer.h"
#include "model/record_limits.h"
#include "model/stitch_records.h"
#include "services/text_keys.h"

// Throws std::out_of_range, with the reason the export names, for a position
// outside 0 .. kMaxDesignUnits.
inline void CheckWrittenPosition(const PointStitch& s) {
  if (s.X < 0 || s.Y < 0 || s.X > kMaxDesignUnits || s.Y > kMaxDesignUnits)
    throw PatternNotHeldFailure<std::out_of_range>("stitch position outside the largest design",
                                                   text_key::kReasonPositionNotHeld);
}
