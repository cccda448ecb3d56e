/*
 * Turns 16-bit floss codes into thread numbers, colours, names and brands for palette entries, and
 * turns thread numbers and colours back into codes and fabric bytes. The number text is the link
 * in both directions: a DMC code first becomes its text, and that text then finds the table record
 * that gives the colour and name. Nearest-colour searches run in Y, Cb, Cr rather than in RGB.
 * Fabrics are counted in three ways, as bytes from 0, indexes from 1 and codes from -2 down, so
 * most of the fabric code shifts between these.
 */
#include "formats/velmorin/velmorin_floss.h"

#include <algorithm>
#include <limits>
#include <span>
#include <stdexcept>

#include "base/numbers.h"
#include "model/color_arithmetic.h"

namespace {

constexpr std::string_view kUnknownFloss = "Unknown Floss Number";
// The searches start from this distance: farther than any two colours.
constexpr std::int32_t kFarthest = (1 << 24) - 1;

// Records count from 1, so a result of 0 means the text is not in the table and must be tested
// before indexing.
int DmcRecordOfNumber(std::string_view number_text) {
  return FindInSortedTable(kDmcNumberKind, number_text, 1, FlossTables().DmcFlossCount());
}

bool IsFlossDigit(char c) { return c >= '0' && c <= '9'; }

// The leading whole number of a text that starts with a digit, else 0.
std::int64_t LeadingNumber(std::string_view text) {
  // The digit test comes first, so a sign or a letter gives 0 without any parsing: "310" gives
  // 310, "Blanc" gives 0.
  return !text.empty() && IsFlossDigit(text[0]) ? IntegerAtStart(text) : 0;
}

std::int16_t ToCode(std::int64_t value) {
  // Checked before narrowing, since a wrapped value would become a different, valid-looking code.
  // With the 8192 offset, "E24575" is the highest light effects number that fits (32767).
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
    throw std::out_of_range("floss code beyond 16 bits");
  return static_cast<std::int16_t>(value);
}

// "E" numbers count from 8192; "Ecru" is named before this is asked.
std::int16_t CodeOfNumberText(std::string_view text) {
  if (text == "Blanc") return 2;
  if (text == "B5200") return 3;
  if (text == "Ecru") return 4;
  if (!text.empty() && text[0] == 'E') return ToCode(IntegerAtStart(text.substr(1)) + kVelmorinLightEffectsBase);
  return ToCode(IntegerAtStart(text));
}

int FabricIndexOfCode(std::int16_t code) { return -code - 1; }  // 1..16 for -2..-17

std::int32_t Distance(int y1, int cb1, int cr1, int y2, int cb2, int cr2) {
  return (y1 - y2) * (y1 - y2) + (cb1 - cb2) * (cb1 - cb2) + (cr1 - cr2) * (cr1 - cr2);
}

struct Channels {
  int y, cb, cr;
};

Channels ChannelsOf(Color c) {
  const auto r = static_cast<std::int16_t>(RedOf(c));
  const auto g = static_cast<std::int16_t>(GreenOf(c));
  const auto b = static_cast<std::int16_t>(BlueOf(c));
  return {ColorChannel(kChannelY, r, g, b), ColorChannel(kChannelCb, r, g, b), ColorChannel(kChannelCr, r, g, b)};
}

// The byte is returned plus 1 because fabric byte 0 is a real result: pure white gives 1, leaving
// 0 to mean absent.
std::int32_t ExactMatch(std::span<const VelmorinFabricMatch> table, Color value) {
  for (const VelmorinFabricMatch& row : table) {
    if (row.Rgb == value) return row.FabricByte + 1;
  }
  return 0;
}

std::uint8_t NearestFabricByte(Color value) {
  const Channels c = ChannelsOf(value);
  std::int32_t best = kFarthest;
  std::uint8_t best_byte = 0;
  for (int f = 0; f < kVelmorinFabricCount; ++f) {
    const Channels t = ChannelsOf(kVelmorinFabrics[static_cast<std::size_t>(f)].Rgb);
    const std::int32_t d = Distance(c.y, c.cb, c.cr, t.y, t.cb, t.cr);
    // The strict comparison keeps the lowest fabric byte when two fabrics are equally near.
    if (d < best) {
      best = d;
      best_byte = static_cast<std::uint8_t>(f);
    }
  }
  return best_byte;
}

struct BrandRow {
  std::string_view Code;
  std::string_view Line;
  std::uint8_t Maker, Product, Brand;
};

BrandRow BrandOfNumber(std::string_view number_text) {
  if (number_text == "Default") return {"CUS", "No Associated Brand", 251, 251, 251};
  // The second character must be a digit, which keeps "Ecru" out of the light effects and lets it
  // reach the stranded cotton row.
  if (number_text.size() >= 2 && number_text[0] == 'E' && IsFlossDigit(number_text[1]))
    return {"DLE", "DMC Light Effects", 0, 254, 1};
  const std::int64_t number = LeadingNumber(number_text);
  if (number >= 48 && number <= 125) return {"DMC", "DMC Variegated", 0, 1, 1};
  if (number >= 4000 && number <= 4999) return {"DCV", "DMC Color Variations", 0, 254, 1};
  // Exactly four characters starting with 52, so "5283" is metallic, while "5200" is excluded by
  // name and "B5200" by its length; both end as stranded cotton.
  if (number_text.size() == 4 && number_text.substr(0, 2) == "52" && IsFlossDigit(number_text[2]) &&
      IsFlossDigit(number_text[3]) && number_text != "5200")
    return {"DMM", "DMC Metallic", 0, 254, 1};
  return {"DMC", "DMC Stranded Cotton", 0, 1, 1};
}

}  // namespace

const VelmorinFabric& VelmorinFabricOfByte(int fabric_byte) {
  if (fabric_byte < 0 || fabric_byte >= kVelmorinFabricCount) throw std::out_of_range("no such Velmorin fabric");
  return kVelmorinFabrics[static_cast<std::size_t>(fabric_byte)];
}

std::string VelmorinFlossNumber(std::int16_t code) {
  if (code < kVelmorinErased) {
    // Code -2 gives index 1 and so array entry 0, "White"; code -17 gives index 16, the last
    // entry; code -18 gives 17 and throws.
    const int index = FabricIndexOfCode(code);
    if (index > kVelmorinFabricCount) throw std::out_of_range("floss code names no fabric");
    return std::string(kVelmorinFabrics[static_cast<std::size_t>(index - 1)].Name);
  }
  if (code == kVelmorinErased) return "Erased";
  if (code == kVelmorinDefault) return "Default";
  return DmcNumberText(code);
}

Color VelmorinFlossColor(std::int16_t code, int column, Color fabric_rgb) {
  // Checked before the code is looked at, so a bad column throws even for codes that don't use it.
  if (column < 1 || column > 5) throw std::out_of_range("DMC colour column outside 1..5");
  if (code < kVelmorinErased) {
    VelmorinFlossNumber(code);  // throws beyond the fabric table
    return kVelmorinFabrics[static_cast<std::size_t>(FabricIndexOfCode(code) - 1)].Rgb;
  }
  if (code == kVelmorinErased) return 0;
  if (code == kVelmorinDefault) {
    // Each channel is scaled on its own: a fabric channel of 248 gives 99.2, rounded to 99.
    const auto part = [](int channel) { return static_cast<int>(RoundHalfEven(channel * 0.4)); };
    return MakeColor(part(RedOf(fabric_rgb)), part(GreenOf(fabric_rgb)), part(BlueOf(fabric_rgb)));
  }
  const int record = DmcRecordOfNumber(VelmorinFlossNumber(code));
  return record == 0 ? 0 : FlossTables().DmcFlossTable[record].RgbValue(column);
}

std::string VelmorinFlossName(std::int16_t code) {
  switch (code) {
    case kVelmorinDefault: return "Default Colour";
    case 2: return "White";
    case 3: return "Snow White";
    case 4: return "Ecru";
    default: break;
  }
  // Negative codes get no case of their own: their text, such as a fabric name, is searched for
  // like a DMC number, and codes below -17 throw here.
  const int record = DmcRecordOfNumber(VelmorinFlossNumber(code));
  return record == 0 ? std::string(kUnknownFloss) : FlossTables().DmcFlossNames[record];
}

void CompleteVelmorinEntry(PaletteEntry& entry) {
  const BrandRow brand = BrandOfNumber(entry.FlossNumber[0]);
  entry.BrandCode[0] = brand.Code;
  entry.LineDescription[0] = brand.Line;
  entry.MakerBrandId = brand.Maker;
  entry.CraftProductId = brand.Product;
  entry.CraftBrandId = brand.Brand;
  entry.BrandName[0] = "DMC";
  entry.SymbolFont = "Arial";
  // Symbol numbers count from the first printable character.
  if (entry.SymbolCode != 0) entry.SymbolCode = static_cast<std::int16_t>(std::clamp(entry.SymbolCode + 32, 33, 255));
}

std::int16_t VelmorinFlossCode(std::string_view number_text) {
  // Tested first because "Erased" starts with E and would otherwise be parsed as a light effects
  // number.
  if (number_text == "Erased" || number_text == "Unused") return kVelmorinErased;
  return CodeOfNumberText(number_text);
}

bool IsUnsignedDmcNumber(std::string_view number_text) {
  if (!number_text.empty() && number_text[0] == 'E') number_text.remove_prefix(1);
  // Only the sign is examined, after at most one leading E; an empty text, a lone "E" and names
  // such as "Blanc" all pass.
  return number_text.empty() || (number_text[0] != '-' && number_text[0] != '+');
}

std::int16_t DmcRecordVelmorinCode(const DmcFlossRecord& record) { return CodeOfNumberText(record.NumberText); }

// The record already holds its channels, so a search over the table converts no record colours.
std::int32_t DmcColorDistance(const DmcFlossRecord& record, int y, int cb, int cr) {
  return Distance(y, cb, cr, record.LumaY, record.ChromaCb, record.ChromaCr);
}

int NearestDmcRecord(int y, int cb, int cr) {
  const FlossTableState& tables = FlossTables();
  // The search count is capped by the table size, so the loop can't index past the last record.
  const int count = std::min<int>(tables.DmcSearchCount, tables.DmcFlossCount());
  std::int32_t best = kFarthest;
  int best_record = 0;
  for (int k = 1; k <= count; ++k) {
    const std::int32_t d = DmcColorDistance(tables.DmcFlossTable[k], y, cb, cr);
    // Equal distances keep the earlier record, so table order decides ties.
    if (d < best) {
      best = d;
      best_record = k;
    }
  }
  return best_record;
}

std::int32_t MatchVelmorinFabric(int mode, std::int32_t value) {
  switch (mode) {
    case 0:
      return value >= 1 && value <= kVelmorinFabricCount ? kVelmorinFabrics[static_cast<std::size_t>(value - 1)].Rgb
                                                        : 0;
    case 3: return ExactMatch(kFabricMatchTableA, value);
    // This result has no 1 added, unlike the exact lookups, because a nearest fabric is found for
    // every colour; callers must not subtract 1 from it.
    case 4: return NearestFabricByte(value);
    case 5: return ExactMatch(kFabricMatchTableB, value);
    case 6: return ExactMatch(kFabricMatchTableC, value);
    default: return 0;
  }
}

std::uint8_t VelmorinFabricByte(Color fabric_rgb) {
  for (int index = 1; index <= kVelmorinFabricCount; ++index) {
    if (MatchVelmorinFabric(0, index) == fabric_rgb) return static_cast<std::uint8_t>(index - 1);
  }
  // The first table with a match wins, and the nearest search comes last because it never fails.
  // For example, (255, 255, 240) is not one of the 16, mode 3 returns 13, and the fabric byte is
  // 12, "Ivory".
  for (int mode : {3, 5, 6}) {
    if (const std::int32_t found = MatchVelmorinFabric(mode, fabric_rgb); found != 0)
      return static_cast<std::uint8_t>(found - 1);
  }
  return static_cast<std::uint8_t>(MatchVelmorinFabric(4, fabric_rgb));
}
