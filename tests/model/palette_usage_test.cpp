/*
 * Checks that the highest palette position with any usage flag is found up to 255, that entry 0 is
 * ignored, and that an unused palette gives 0.
 */
#include "model/palette_usage.h"

#include <gtest/gtest.h>

namespace {

TEST(PaletteUsage, HighestEntryAnyStitchUses) {
  PatternModel pattern;
  EXPECT_EQ(HighestUsedEntry(pattern), 0);
  pattern.Palette[0].UsageFlags = kUsedByBackStitches;  // the fabric is no colour of the list
  EXPECT_EQ(HighestUsedEntry(pattern), 0);
  pattern.Palette[7].UsageFlags = kUsedByKnots;
  pattern.Palette[3].UsageFlags = kUsedByCells;
  EXPECT_EQ(HighestUsedEntry(pattern), 7);
  pattern.Palette[255].UsageFlags = kUsedByBeads;
  EXPECT_EQ(HighestUsedEntry(pattern), 255);
}

}  // namespace
