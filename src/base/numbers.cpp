#include "base/numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <system_error>

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

double RadixIntegerAtStart(std::string_view text, int radix) {
  double value = 0;
  for (char c : text) {
    int digit;
    if (IsDigit(c))
      digit = c - '0';
    else if (radix == 16 && std::isxdigit(static_cast<unsigned char>(c)))
      digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    else
      break;
    if (digit >= radix) break;
    value = value * radix + digit;
  }
  return value;
}
}  // namespace

double NumberAtStart(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i + 1 < text.size() && text[i] == '&') {
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    if (kind == 'H') return RadixIntegerAtStart(text.substr(i + 2), 16);
    if (kind == 'O') return RadixIntegerAtStart(text.substr(i + 2), 8);
  }
  double sign = 1;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') sign = -1;
    ++i;
  }
  const std::size_t start = i;
  // The digits as one integer and the count after the point, while there
  // are few enough for a double to hold the integer exactly.
  std::uint64_t digits = 0;
  int count = 0;
  int decimals = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++count) digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i, ++count, ++decimals)
      digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  if (count == 0) return 0;
  const std::size_t mantissa_end = i;
  int exponent = 0;  // capped: only its direction matters beyond the range
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    int exponent_sign = 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      if (text[j] == '-') exponent_sign = -1;
      ++j;
    }
    if (j < text.size() && IsDigit(text[j])) {
      for (; j < text.size() && IsDigit(text[j]); ++j)
        if (exponent < 4000) exponent = exponent * 10 + (text[j] - '0');
      exponent *= exponent_sign;
      i = j;
    }
  }
  // The nearest double to the decimal text, so that a value converted to
  // another unit rounds its halves the way the text says. Most texts are a
  // few digits without an exponent: an exact integer divided by an exact
  // power of ten is already the nearest double.
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (i == mantissa_end && count <= 15) {
    const double whole = static_cast<double>(digits);
    return sign * (decimals == 0 ? whole : whole / kPowersOfTen[decimals]);
  }
  double value = 0;
  if (std::from_chars(text.data() + start, text.data() + i, value).ec == std::errc::result_out_of_range) {
    // Beyond the range of a double: infinity or zero, as the exponent says.
    std::from_chars(text.data() + start, text.data() + mantissa_end, value);
    value *= std::pow(10.0, exponent);
  }
  return sign * value;
}

std::int64_t IntegerAtStart(std::string_view text) {
  const double value = NumberAtStart(text);
  if (!(value < 9.2e18 && value > -9.2e18)) return 0;
  return RoundHalfEven(value);
}

std::int16_t RoundToInt16(double value) {
  // Halves round to even, so -32768.5 still gives -32768 and 32767.5 does not fit.
  if (!(value >= -32768.5 && value < 32767.5)) throw std::overflow_error("number beyond 16 bits");
  return static_cast<std::int16_t>(RoundHalfEven(value));
}
