/*
 * Counts up from 1, so a design without colours gives an empty list.
 */
#include "kit/design_blocks.h"

OneBasedList<std::int16_t> DesignBlocks(const PatternModel& design) {
  OneBasedList<std::int16_t> blocks;
  for (int n = 1; n <= design.ColorCount; ++n) blocks.Add(static_cast<std::int16_t>(n));
  return blocks;
}
