#pragma once
// Compares a design read from a real file with the stitch dump that another
// program made of the same design (rows "*STITCH,x,y,..." in millimetres, Y
// up).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/pattern_model.h"

struct DumpPoint {
  double x;  // mm
  double y;  // mm, up
};

// The dump's stitch rows in order, a row on the point before it removed.
std::vector<DumpPoint> DumpStitchRows(const std::string& text);

// How a format's records may stand to the rows.
struct DumpMatchOptions {
  double ToleranceMm = 0.1;
  // The row the records begin with: 1 when the design starts on the first
  // row, which then adds no record.
  std::size_t FirstRow = 0;
  // A row this close to the one before may have become one record with it
  // (formats of coarser steps); 0: none may.
  double MergeMm = 0;
  bool LastRowMayBeAJump = false;
};

// The design's records against the rows: the record where the stitching
// begins (the jump that the first stitch lies on) is the first row, and the
// records after it, repeats removed, are the next rows, within the tolerance
// once the translation between the two is taken out (the model's Y points
// down, in 0.05 mm). Jumps may come before and after the stitches.
::testing::AssertionResult MatchesStitchDump(const PatternModel& pattern, const std::vector<DumpPoint>& rows,
                                             const DumpMatchOptions& options = {});
