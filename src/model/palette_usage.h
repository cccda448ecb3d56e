#pragma once
// What the stitches of a pattern use of its palette.
#include "model/pattern_model.h"

// The highest palette entry that a cell, back stitch, knot or bead marks as
// used (UsageFlags), 0 when none does. A reader whose file names an entry
// beyond its own colour count raises ColorCount to it, so that every colour
// drawn is listed.
int HighestUsedEntry(const PatternModel& pattern);
