/*
 * Narrows numbers from a file through one range-checked rounding helper; palette indexes, already
 * whole, get a plain range test.
 */
#include "formats/winstitch/winstitch_fields.h"

#include <cmath>

#include "base/field_error.h"
#include "base/numbers.h"

namespace winstitch {

namespace {
// The test is written as a negation so that NaN, which fails every comparison, is rejected too.
std::int64_t Rounded(double value, std::int64_t low, std::int64_t high) {
  // Beyond the bounds by more than a half, or not a number, before rounding.
  if (!(value > static_cast<double>(low) - 1 && value < static_cast<double>(high) + 1))
    throw FieldError("number out of range");
  const std::int64_t rounded = RoundHalfEven(value);
  // 32767.5 passes the first test but rounds to 32768, so the result is tested again.
  if (rounded < low || rounded > high) throw FieldError("number out of range");
  return rounded;
}
}  // namespace

std::int16_t RoundedInt16(double value) { return static_cast<std::int16_t>(Rounded(value, -32768, 32767)); }

std::int32_t RoundedInt32(double value) {
  return static_cast<std::int32_t>(Rounded(value, -2147483648LL, 2147483647LL));
}

std::int16_t HalfCells(double cells) { return RoundedInt16(cells * 2); }

std::uint8_t PaletteIndex(std::int64_t index) {
  if (index < 0 || index > 255) throw FieldError("palette index outside 0..255");
  return static_cast<std::uint8_t>(index);
}

}  // namespace winstitch
