/*
 * Collapses the stitch list into its runs of equal block, so that blocks 1, 1, 2, 1 give three
 * threads, with the first block's entry listed twice.
 */
#include "formats/embroidery/sewn_threads.h"

OneBasedList<std::int16_t> SewnThreads(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks) {
  OneBasedList<std::int16_t> threads;
  const OneBasedList<PointStitch>& stitches = pattern.EmbroideryStitches;
  for (int i = 1; i <= stitches.Count(); ++i) {
    const int block = stitches[i].ColorIndex;
    if (i > 1 && block == stitches[i - 1].ColorIndex) continue;
    threads.Add(block >= 1 && block <= blocks.Count() ? blocks[block] : static_cast<std::int16_t>(block));
  }
  return threads;
}
