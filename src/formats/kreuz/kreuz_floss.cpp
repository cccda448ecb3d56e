/*
 * Replaces a palette entry's plain colour by a DMC thread, found by a linear search for the
 * smallest squared distance in Y, Cb and Cr. The channel table can be built once and passed to
 * each match; the overloads without it build it anew per call. The search returns a record number
 * that is then looked up in the floss tables, so the table must come from the tables still loaded.
 * It also writes to the shared colour scratch.
 */
#include "formats/kreuz/kreuz_floss.h"

#include <string>

#include "model/color_arithmetic.h"
#include "model/floss_tables.h"

namespace {

DmcSearchChannels ChannelsOf(Color colour) {
  const std::int16_t red = static_cast<std::int16_t>(RedOf(colour));
  const std::int16_t green = static_cast<std::int16_t>(GreenOf(colour));
  const std::int16_t blue = static_cast<std::int16_t>(BlueOf(colour));
  return {ColorChannel(kChannelY, red, green, blue), ColorChannel(kChannelCb, red, green, blue),
          ColorChannel(kChannelCr, red, green, blue)};
}

std::int32_t Square(int value) { return value * value; }

}  // namespace

std::vector<DmcSearchChannels> DmcSearchTable() {
  const FlossTableState& tables = FlossTables();
  // One element more than the records, so that an index here is the record number; with no records
  // the search loop never runs.
  std::vector<DmcSearchChannels> table(static_cast<std::size_t>(tables.DmcSearchCount) + 1);
  for (int k = 1; k <= tables.DmcSearchCount; ++k)
    table[static_cast<std::size_t>(k)] = ChannelsOf(tables.DmcFlossTable.at(k).Rgb());
  return table;
}

std::int16_t NearestDmcIndex(const PatternModel& pattern, int index) {
  return NearestDmcIndex(pattern, index, DmcSearchTable());
}

std::int16_t NearestDmcIndex(const PatternModel& pattern, int index, const std::vector<DmcSearchChannels>& table) {
  const Color colour = pattern.Palette.at(static_cast<std::size_t>(index)).Rgb[0];
  SplitColor(colour);
  const DmcSearchChannels entry = ChannelsOf(colour);
  ColorScratchChannels& scratch = ColorScratch();
  scratch.ColorY = entry.Y;
  scratch.ColorCb = entry.Cb;
  scratch.ColorCr = entry.Cr;

  // A record has to be nearer than this to be chosen; otherwise the result stays 0.
  std::int32_t best = 16777215;
  std::int16_t result = 0;
  for (std::size_t k = 1; k < table.size(); ++k) {
    const DmcSearchChannels& c = table[k];
    // Channels 100, 120, 130 against 103, 118, 130 give 9 + 4 + 0 = 13.
    const std::int32_t d = Square(c.Y - entry.Y) + Square(c.Cb - entry.Cb) + Square(c.Cr - entry.Cr);
    if (d < best) {
      best = d;
      result = static_cast<std::int16_t>(k);
    }
  }
  // The channels of the last colour searched stay in the scratch, as after
  // splitting each table colour in turn.
  if (table.size() > 1) SplitColor(FlossTables().DmcFlossTable.at(static_cast<int>(table.size()) - 1).Rgb());
  return result;
}

void MatchKreuzFloss(PatternModel& pattern, int index) { MatchKreuzFloss(pattern, index, DmcSearchTable()); }

void MatchKreuzFloss(PatternModel& pattern, int index, const std::vector<DmcSearchChannels>& table) {
  // Searched before anything is assigned, because the search reads Rgb[0], which a match
  // overwrites.
  const int k = NearestDmcIndex(pattern, index, table);
  PaletteEntry& e = pattern.Palette.at(static_cast<std::size_t>(index));
  if (k != 0) {
    const FlossTableState& tables = FlossTables();
    e.BrandCode[0] = "DMC";
    e.Rgb[0] = tables.DmcFlossTable.at(k).Rgb();
    e.FlossNumber[0] = tables.DmcFlossTable.at(k).NumberText;
    // The names table may be shorter than the colours when its file is.
    e.FlossName[0] = k <= tables.DmcFlossNames.Count() ? tables.DmcFlossNames[k] : std::string();
    e.MakerBrandId = 0;
    e.CraftProductId = 1;
    e.CraftBrandId = 1;
    e.LineDescription[0] = "DMC Stranded Cotton";
  } else {
    // FlossName[0] is left as it was; entry 7 gets the number "7".
    e.BrandCode[0] = "CUS";
    e.FlossNumber[0] = std::to_string(index);
    e.MakerBrandId = 253;
    e.CraftProductId = 254;
    e.CraftBrandId = 254;
    e.LineDescription[0] = "Unknown Floss";
  }
  e.SymbolFont = "Arial";
  e.SymbolCode = static_cast<std::int16_t>(index + 32);
}
