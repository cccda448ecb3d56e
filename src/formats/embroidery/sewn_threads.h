#pragma once
// The threads a stitch file sews, in sewing order: one per run of stitches
// of the same thread block. The machine stops for a new thread only where
// the block changes, so a block without stitches is no thread, and the
// colour companions list exactly these, the n-th colour for the n-th thread.
#include <cstdint>

#include "base/one_based_list.h"
#include "model/pattern_model.h"

// The palette index of each thread sewn: the entry of `blocks` (palette
// index per thread block) for the block of the run, or the block number
// itself when the list does not reach it.
OneBasedList<std::int16_t> SewnThreads(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks);
