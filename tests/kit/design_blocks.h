#pragma once
// The thread blocks the stitch writers take for a loaded design.
#include <cstdint>

#include "base/one_based_list.h"
#include "model/pattern_model.h"

// 1 .. ColorCount: each thread of the design in its own block.
OneBasedList<std::int16_t> DesignBlocks(const PatternModel& design);
