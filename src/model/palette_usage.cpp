/*
 * Searches the palette downwards from entry 255, leaving out fabric entry 0.
 */
#include "model/palette_usage.h"

int HighestUsedEntry(const PatternModel& pattern) {
  for (int i = PatternModel::kMaxColors; i >= 1; --i) {
    if (pattern.Palette[static_cast<std::size_t>(i)].UsageFlags != 0) return i;
  }
  return 0;
}
