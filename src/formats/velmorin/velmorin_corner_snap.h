#pragma once
// A machine design seen as back stitches has its ends on half millimetres,
// half cells, where a Velmorin chart holds no stitch: the writer would leave
// most of them out. With every end on its nearest cell corner, by the rule
// the knots follow, the design keeps its shape in the format. A chart's own
// back stitches are written as they are.
#include "base/one_based_list.h"
#include "model/stitch_records.h"

// Moves both ends of every back stitch to the nearest cell corner (halves to
// the even grid line) and drops, in place, those that become a point: the
// format would read them back as knots. Returns how many were dropped.
int SnapEndsToCellCorners(OneBasedList<BackStitch>& lines);
