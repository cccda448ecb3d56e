#pragma once
// The fields of a pattern that a Cross Stitch Pro file holds, one per line:
// what a round trip through our writer and reader must keep.
#include <string>

#include "model/pattern_model.h"

// Size, fabric colour, the palette's numbers, names and colours, the grid's
// quarters, back stitches (without style), knots, beads and the notes.
std::string XSProFieldsDump(const PatternModel& pattern);
