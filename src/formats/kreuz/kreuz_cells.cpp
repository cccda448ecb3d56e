#include "formats/kreuz/kreuz_cells.h"

#include <stdexcept>

#include "model/record_limits.h"

namespace {

// Palette index of a 0-based colour byte.
std::uint8_t PaletteIndex(std::uint8_t colour) {
  if (colour == 255) throw std::out_of_range("colour 256 beyond the palette");
  return static_cast<std::uint8_t>(colour + 1);
}

// Numbers of the partial mode (bits 0..5 of the flags word).
constexpr int kPartialTopLeft = 38;
constexpr int kPartialTopRight = 42;
constexpr int kPartialBottomLeft = 52;
constexpr int kPartialBottomRight = 56;
constexpr int kPartialAll = 62;

// The line from the corner (x0, y0) of a cell, as the table of lines gives
// it: top edge, left edge, the two diagonals.
BackStitch CellLine(int line, int x0, int y0, std::uint8_t colour) {
  BackStitch stitch;
  stitch.X1 = static_cast<std::int16_t>(line == 3 ? x0 + 2 : x0);
  stitch.Y1 = static_cast<std::int16_t>(y0);
  stitch.X2 = static_cast<std::int16_t>(line == 0 || line == 2 ? x0 + 2 : x0);
  stitch.Y2 = static_cast<std::int16_t>(line == 0 ? y0 : y0 + 2);
  stitch.ColorIndex = colour;
  return stitch;
}

}  // namespace

KreuzCellParts DecodeKreuzRecord(std::uint16_t flags, const std::array<std::uint8_t, 4>& c,
                                 const std::array<std::uint8_t, 4>& l) {
  KreuzCellParts parts;
  if ((flags & kKreuzPartialMode) == 0) {
    // Bits 1..4 each set one quarter from its own colour.
    for (int q = 0; q < 4; ++q) {
      if (flags & (2u << q)) parts.Quarters[q] = PaletteIndex(c[q]);
    }
  } else {
    // A partial cell: each named quarter is set when its two colours agree.
    const int number = flags & 0x3F;
    const bool all = number == kPartialAll;
    if ((all || number == kPartialTopLeft) && c[0] == c[1]) parts.Quarters[0] = PaletteIndex(c[0]);
    if ((all || number == kPartialTopRight) && c[0] == c[2]) parts.Quarters[1] = PaletteIndex(c[0]);
    if ((all || number == kPartialBottomLeft) && c[1] == c[3]) parts.Quarters[2] = PaletteIndex(c[1]);
    if ((all || number == kPartialBottomRight) && c[2] == c[3]) parts.Quarters[3] = PaletteIndex(c[2]);
  }
  if (flags & kKreuzTopEdge) parts.Lines[0] = PaletteIndex(l[1]);
  if (flags & kKreuzLeftEdge) parts.Lines[1] = PaletteIndex(l[0]);
  if (flags & kKreuzDiagonalDown) parts.Lines[2] = PaletteIndex(l[2]);
  if (flags & kKreuzDiagonalUp) parts.Lines[3] = PaletteIndex(l[3]);
  return parts;
}

KreuzCellParts DecodeKreuzRecord22(const unsigned char* record) {
  KreuzCellParts parts;
  for (int k = 0; k < 4; ++k) {
    parts.Quarters[k] = record[k];
    parts.Lines[k] = record[4 + k];
  }
  return parts;
}

void AddKreuzCellLines(PatternModel& pattern, const KreuzCellParts& parts, int x0, int y0) {
  for (int line = 0; line < 4; ++line) {
    const std::uint8_t colour = parts.Lines[line];
    if (colour == 0) continue;
    // Four lines a cell could give a 4,000-cell-square chart 64 million.
    CheckRecordCount(1, pattern.BackStitchCount());
    pattern.BackStitches.Add(CellLine(line, x0, y0, colour));
    pattern.Palette[colour].UsageFlags |= kUsedByBackStitches;
  }
}

void KreuzQuarterUsage::ApplyTo(PatternModel& pattern) const {
  for (std::size_t i = 1; i < used_.size(); ++i) {
    if (used_[i]) pattern.Palette[i].UsageFlags |= kUsedByCells;
  }
}
