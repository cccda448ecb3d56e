#pragma once
// Shared pieces of the conversion tests: stitch lists as readable rows, a
// cross shape from strings, and a work state on a chart.
#include <string>
#include <vector>

#include "formats/embroidery/conversion/conversion_work.h"
#include "formats/embroidery/conversion/cross_shape.h"
#include "model/pattern_model.h"

// "S 40,20 b1" (stitch), "J" jump, "T2"/"T3" trim markers, "L4"/"L5" locks.
std::string StitchRow(const PointStitch& s);
std::vector<std::string> StitchRows(const PatternModel& pattern);

// The points of a path as "x,y" texts with one decimal.
std::vector<std::string> PathRows(const CrossShape& shape, int corner);

// A shape whose four paths are the given strings (R = repeats).
CrossShape ShapeOf(const std::string& top_left, const std::string& top_right, const std::string& bottom_right,
                   const std::string& bottom_left, int repeats = 1);

// Stitch records of kinds 0 and 1 only (needle points without ties).
std::vector<PointStitch> NeedlePoints(const PatternModel& pattern);
