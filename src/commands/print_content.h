#pragma once
// What a content check box of the print panel does to PrintFlags: bit 2^index
// follows the box, the option bits 8..2048 stay, bits from 4096 up are
// cleared, and a printout without any content kind falls back on the chart.
#include <cstdint>

inline constexpr std::int16_t kPrintChart = 1;
inline constexpr std::int16_t kPrintPalette = 2;
inline constexpr std::int16_t kPrintNotes = 4;

struct PrintContentTick {
  std::int16_t Flags = 0;
  // The chart was put back: the panel ticks its box again with events muted.
  bool ChartReticked = false;
};

// board: a PixelHobby board, whose content kinds are only chart and palette
// (its notes box is disabled, so a stored notes bit does not count).
PrintContentTick ApplyPrintContentTick(std::int16_t flags, int index, bool ticked, bool board);

// PrintFlags as the panel opens: a PixelHobby board with neither chart nor
// palette chosen gets the chart, as it has nothing else to print.
std::int16_t PrintFlagsOnOpening(std::int16_t flags, bool board);

// Whether content check box 0..7 starts ticked.
bool PrintContentBoxTicked(std::int16_t flags, int index);
