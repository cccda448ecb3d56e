#pragma once
// The colours a pixel board pattern uses, in floss-number order, and how
// many cells each covers. A cell belongs to the colour of its first byte
// (the top-left quarter); boards have no other stitches.
#include <array>
#include <cstdint>
#include <string>

#include "base/one_based_list.h"
#include "model/pattern_model.h"

struct UsedColourEntry {
  std::int16_t PaletteIndex = 0;  // 1..ColorCount
  std::string FlossNumber;        // as it was when the list was built
};

// What the board printing keeps between its runs.
struct PixelBoardState {
  OneBasedList<UsedColourEntry> UsedColourList;  // Count() is UsedColourCount
  // The logo box keeps the size of the last logo loaded into it; the
  // summary's text begins below it.
  float BoardLogoWidth = 1035;
  float BoardLogoHeight = 765;
};

PixelBoardState& PixelBoards();

// The palette entries marked as used by grid cells, their floss numbers
// ascending without regard to case ("10" before "2"); entries with equal
// numbers keep their palette order. The fabric (entry 0) is never listed.
OneBasedList<UsedColourEntry> UsedColours(const PatternModel& pattern);
// Rebuilds PixelBoards().UsedColourList from the loaded pattern.
void CollectUsedColours();

// Cells per palette index over the whole pattern, counted in one pass.
using ColourCellCounts = std::array<std::int64_t, 256>;
ColourCellCounts CountCellsByColour(const PatternModel& pattern);

// Units of 140 cells; a part unit counts whole (141 cells are 2 units).
std::int64_t CellUnits(std::int64_t cells);
