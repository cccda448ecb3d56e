#pragma once
// The fields of a pattern that a StitchCraft file holds, one per line: what
// a round trip through our writer and reader must keep.
#include <string>

#include "model/pattern_model.h"

// Size, fabric counts and colour, the palette's ids, numbers and colours,
// the grid's cells, back stitches (without style) and shape marks.
std::string SccFieldsDump(const PatternModel& pattern);
