/*
 * Carries a decoded design from raw pen positions to a finished pattern. Readers start the shared
 * pen state and append points under a colour number; the points can then be regrouped by colour
 * and an unused last colour dropped. Both steps work with ColorCount, so they belong before the
 * colour tail, which fills one palette entry per counted colour. The tail normalises last, turning
 * the points from the file's units into canvas units.
 */
#include "formats/embroidery/stitch_reader_helpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "formats/embroidery/colour_companions.h"
#include "formats/embroidery/design_worksheet.h"
#include "formats/embroidery/stitch_normalisation.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

void StitchReadState::Start(std::int32_t minimum, std::int32_t maximum) {
  PenPosition = {};
  // Minimum and maximum alternate because the fields run MinX, MaxX, MinY, MaxY.
  DesignExtents = {minimum, maximum, minimum, maximum};
}

void ThrowStitchError(int kind) {
  switch (kind) {
    // A position so far out is a design larger than the program reads.
    case 0: ThrowPastReadLimit<std::overflow_error>(ReadLimit::kDesignSide, "pen position out of range");
    case 1: ThrowPastReadLimit<std::out_of_range>(ReadLimit::kDesignSide, "stitch position beyond 16 bits");
    default: throw std::out_of_range("more than 255 colours");
  }
}

std::int32_t FilePosition(double tenths) {
  if (std::isnan(tenths)) throw std::out_of_range("coordinate not a number");
  // Infinity fails this comparison too, so the cast below only meets values within 2^29 either
  // way, which fit 32 bits.
  if (!(std::abs(tenths) <= kFarthestFilePosition))
    ThrowPastReadLimit<std::out_of_range>(ReadLimit::kDesignSide, "coordinate beyond the farthest position");
  return static_cast<std::int32_t>(tenths);
}

StitchReadState& StitchRead() {
  static StitchReadState state;
  return state;
}

void GroupStitchesByColor(PatternModel& pattern) {
  OneBasedList<PointStitch>& stitches = pattern.EmbroideryStitches;
  const int colors = pattern.ColorCount;
  auto kept = [colors](const PointStitch& s) { return s.ColorIndex >= 1 && s.ColorIndex <= colors; };
  // A counting sort: one pass counts the records of each colour, the next
  // puts each record after those of its colour before it, so the order
  // within a colour stays.
  std::array<std::int32_t, 257> next{};
  for (const PointStitch& s : stitches) {
    if (kept(s)) ++next[s.ColorIndex];
  }
  std::int32_t total = 0;
  // Turns the counts into start indexes: 2, 0 and 3 records of colours 1 to 3 give starts 0, 2 and
  // 2, and a total of 5.
  for (std::int32_t& start : next) {
    const std::int32_t count = start;
    start = total;
    total += count;
  }
  std::vector<PointStitch> grouped(static_cast<std::size_t>(total));
  for (const PointStitch& s : stitches) {
    // The increment leaves the colour's entry at its next free slot.
    if (kept(s)) grouped[static_cast<std::size_t>(next[s.ColorIndex]++)] = s;
  }
  stitches.Resize(total);
  std::copy(grouped.begin(), grouped.end(), stitches.begin());
}

// A last colour holding only jumps goes too, since AppendDecodedPoint sets the flag for sewn
// stitches alone. The count falls by one at most.
void DropUnusedLastColor(PatternModel& pattern) {
  const int last = pattern.ColorCount;
  if (last < 1) return;
  // A colour past the palette's last entry can have no stitch.
  if (last > PatternModel::kMaxColors || pattern.Palette[static_cast<std::size_t>(last)].UsageFlags == 0)
    --pattern.ColorCount;
}

bool CompleteStitchDesign(PatternModel& pattern, StitchReadState& state, const std::string& design_path,
                          bool y_down, const ColourTailOptions& options) {
  if (!ReadDesignWorksheet(pattern, design_path)) {
    if (options.UseCompanions) ReadColorCompanions(pattern, design_path);
    for (int i = 1; i <= pattern.ColorCount; ++i) {
      PaletteEntry& entry = pattern.Palette.at(static_cast<std::size_t>(i));
      // A brand already present keeps the whole entry as it is.
      if (!entry.BrandCode[0].empty()) continue;
      entry.BrandCode[0] = "CUS";
      if (!options.KeepFlossNumbers || entry.FlossNumber[0].empty()) entry.FlossNumber[0] = std::to_string(i);
      entry.BrandName[0] = GetText(text_key::kUnknownBrand);
      entry.MakerBrandId = 253;
      entry.CraftProductId = 254;
      entry.CraftBrandId = 254;
      entry.LineDescription[0] = entry.BrandName[0];
    }
    // A worksheet sets the symbols of the threads it names itself.
    for (int i = 1; i <= pattern.ColorCount; ++i) {
      PaletteEntry& entry = pattern.Palette.at(static_cast<std::size_t>(i));
      entry.SymbolFont = "Arial";
      // Colour 1 gets code 33; from colour 223 on the code stays at 255.
      entry.SymbolCode = static_cast<std::int16_t>(std::min(i + 32, 255));
    }
  }
  NormalizeStitchDesign(pattern, state.DesignExtents, y_down);
  return IsPatternSizeValid(pattern);
}
