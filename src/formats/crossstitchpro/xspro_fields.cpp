/*
 * Decodes and normalises single pieces of a Cross Stitch Pro file, each from its arguments alone.
 * The version text built from two bytes has the form that the support check compares, and the mark
 * decides whether stored colours need AdjustXSProColor. Cell records vary in length, so a reader
 * moves on by the length that DecodeXSProCell returns.
 */
#include "formats/crossstitchpro/xspro_fields.h"

#include <algorithm>

#include "base/field_error.h"
#include "base/numbers.h"
#include "base/text_fields.h"
#include "base/value_helpers.h"
#include "formats/crossstitchpro/xspro_format.h"

using namespace xspro;

std::string XSProVersionText(std::uint8_t version, std::uint8_t build) {
  // Hundredths without trailing zeros: 133 is "1.33", 130 "1.3", 100 "1".
  std::string text = std::to_string(version / 100);
  const int hundredths = version % 100;
  if (hundredths != 0) {
    text += '.';
    // The tens digit is written even when it is 0: version 105 gives "1.05".
    text += static_cast<char>('0' + hundredths / 10);
    if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
  }
  return text + "." + FormatPadded(static_cast<std::int16_t>(build), 3, '0');
}

bool IsXSProVersionSupported(std::string_view v) {
  if (v == "1.33.027" || v == "1.32.115") return true;
  if (v.size() != 8) return false;
  // The length test above makes positions 6 and 7 valid. This line takes builds 014, 016, 024 and
  // 026, the next one 003, 004, 005 and 008.
  if (v.starts_with("1.33.0") && (v[6] == '1' || v[6] == '2') && (v[7] == '4' || v[7] == '6')) return true;
  return v.starts_with("1.33.00") && std::string_view("3458").find(v[7]) != std::string_view::npos;
}

bool IsXSProFormatMark(std::uint32_t mark) {
  // The mark 0 is not in the table and gives false here, so a caller that accepts it must test for
  // it separately.
  return std::ranges::find(kFormatMarks, mark) != kFormatMarks.end();
}

bool XSProColorsAdjusted(std::uint8_t version, std::uint32_t mark) {
  return (version == kVersion133 && mark == kAdjustedIn133Mark) || std::ranges::find(kAdjustedMarks, mark) !=
                                                                        std::end(kAdjustedMarks);
}

Color AdjustXSProColor(std::int32_t stored) {
  // The top byte is signed: 0xF6 is -10 and gives a factor of 1.1, which brightens.
  const auto k = static_cast<std::int8_t>(static_cast<std::uint32_t>(stored) >> 24);
  const float factor = static_cast<float>(1 - k * 0.01);
  const std::uint32_t inverted = 0xFFFFFF - (static_cast<std::uint32_t>(stored) & 0xFFFFFF);
  int red = static_cast<int>(inverted & 0xFF);
  int green = static_cast<int>((inverted >> 8) & 0xFF);
  int blue = static_cast<int>(inverted >> 16);
  // Stored 0x32554B37 has k = 50 and inverts to red 200, green 180, blue 170. The spread of 30
  // lowers green to 150 and blue to 140, and the factor 0.5 then gives 100, 75 and 70.
  const int max = std::max({red, green, blue});
  const int spread = max - std::min({red, green, blue});
  if (red == max) {
    green -= spread;
    blue -= spread;
  } else if (green == max) {
    red -= spread;
    blue -= spread;
  } else {
    red -= spread;
    green -= spread;
  }
  // A lowered channel can fall below 0 and a factor above 1 lift one past
  // 255; both are kept to a channel's range.
  auto scaled = [factor](int channel) {
    return static_cast<Color>(ClampValue<std::int64_t>(RoundHalfEven(channel * static_cast<double>(factor)), 0, 255));
  };
  return scaled(red) | (scaled(green) << 8) | (scaled(blue) << 16);
}

void CompleteXSProFlossEntry(PaletteEntry& e, int index) {
  e.BrandCode[0] = e.BrandName[0] = e.LineDescription[0] = "DMC";
  e.MakerBrandId = 0;
  e.CraftProductId = 1;
  e.CraftBrandId = 1;
  std::string& number = e.FlossNumber[0];
  // The colon goes first, so a number of just ":" counts as empty and becomes "#" with the index.
  // The special names are compared only after the change of case.
  if (number.starts_with(':')) number.erase(0, 1);
  number = ToTitleCase(number);
  if (number.empty()) {
    number = "#" + std::to_string(index);
    e.FlossName[0] = "Unknown floss number";
  } else if (number == "Ecrut") {
    number = e.FlossName[0] = "Ecru";
  } else if (number == "000") {
    number = "Blanc";
    e.FlossName[0] = "White";
  }
  e.SymbolFont = std::string(kSymbolFont);
  // Entries 1 to 219 get the codes 33 to 251, which fit in one character byte.
  e.SymbolCode = static_cast<std::int16_t>(index + 32);
}

int DecodeXSProCell(std::string_view bytes, StitchCell& cell) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.empty()) throw FieldError("cell past the end of the data");
  // The cell is cleared before the record is read, so quarters the record does not name are 0 and
  // nothing of an earlier cell remains.
  cell = StitchCell{};
  const std::uint8_t kind = b[0];
  if (kind == kEmptyRecord) return 1;
  if (bytes.size() < 3) throw FieldError("cell past the end of the data");
  const std::uint8_t a = b[1];
  const std::uint8_t c = b[2];
  switch (kind) {
    case kRisingRecord:
      cell.TopRight = a;
      cell.BottomLeft = c;
      // Two halves of the same colour make a full stitch, so the other two quarters take it too.
      if (a == c) cell.TopLeft = cell.BottomRight = a;
      return 3;
    case kFallingRecord:
      cell.TopLeft = a;
      cell.BottomRight = c;
      if (a == c) cell.TopRight = cell.BottomLeft = a;
      return 3;
    case kHalvesRecord:
      cell.TopLeft = cell.BottomRight = a;
      cell.TopRight = cell.BottomLeft = c;
      return 3;
    default:
      if (bytes.size() < 5) throw FieldError("cell past the end of the data");
      // Without this test the subtraction below would wrap round to a high colour number. The
      // bytes 8, 5, 6, 10, 9 give top left 5, top right 6, bottom right 7 and bottom left 9.
      if (b[3] < kQuarterOffset) throw FieldError("quarter record below its offset");
      cell.TopLeft = a;
      cell.TopRight = c;
      cell.BottomRight = static_cast<std::uint8_t>(b[3] - kQuarterOffset);
      cell.BottomLeft = b[4];
      return 5;
  }
}
