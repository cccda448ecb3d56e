/*
 * Builds and trims the texts that go into fixed-width fields, and formats numbers, dates and
 * lines. The number overloads first make a plain decimal or hexadecimal text and then hand it to
 * PadText, which fills or cuts it. Widths are counted in UTF-8 characters through SplitCharacters,
 * not in bytes. FormatRounded works apart from these and writes its digits straight into a buffer.
 * Values that do not fit raise std::overflow_error instead of being cut.
 */
#include "base/text_fields.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "base/numbers.h"
#include "base/text_codec.h"
#include "base/utf8_characters.h"

namespace {

// A string, not a char, because codes from 0x80 up take several bytes in UTF-8. Code 0 gives one
// NUL, not an empty text.
std::string FillCharacter(int code) { return DecodeWindows1252(std::string(1, static_cast<char>(code & 0xFF))); }

std::string Join(const std::vector<std::string_view>& chars, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) out += chars[i];
  return out;
}

std::string Repeat(const std::string& unit, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += unit;
  return out;
}

std::string Hexadecimal(std::uint32_t value) {
  char buffer[12];
  std::snprintf(buffer, sizeof buffer, "%X", value);
  return buffer;
}

// The platform's general number format: whole numbers without a fraction,
// others with up to 15 significant digits.
std::string GeneralNumber(double value) {
  // The limit keeps the cast within 64 bits and is tested before it. 1e15 itself takes the other
  // path and comes out as "1E+15".
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<std::int64_t>(value));
  }
  return FormatSignificant(value, 15);
}

}  // namespace

std::string FormatSignificant(double value, int significant) {
  char buffer[64];
  // to_chars writes no closing NUL, so the returned end pointer sets the length of the text.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significant).ptr;
  std::string text(buffer, end);
  std::replace(text.begin(), text.end(), 'e', 'E');
  return text;
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string PadField(std::string_view text, int length, int mode) {
  return PadText(TrimBlanks(text), length, mode == 1 ? 0 : ' ', false);
}

std::string PadText(std::string_view text, int length, int fill, bool right_align) {
  // A zero or negative length gives an empty field.
  const std::size_t width = length > 0 ? static_cast<std::size_t>(length) : 0;
  const auto chars = SplitCharacters(text);
  if (chars.size() >= width) {
    // "12345" in width 3 becomes "345" right-aligned and "123" left-aligned.
    return right_align ? Join(chars, chars.size() - width, chars.size()) : Join(chars, 0, width);
  }
  const std::string padding = Repeat(FillCharacter(fill), width - chars.size());
  return right_align ? padding + std::string(text) : std::string(text) + padding;
}

std::string FormatPadded(std::int16_t value, int length, int fill) {
  // Going through the unsigned type of the same width stops sign extension: -1 with length -6 and
  // fill 48 gives "00FFFF", not eight F digits.
  if (length < 0) return PadText(Hexadecimal(static_cast<std::uint16_t>(value)), -length, fill, true);
  return PadText(std::to_string(value), length, fill, true);
}

std::string FormatPadded(std::int32_t value, int length, int fill) {
  if (length < 0) return PadText(Hexadecimal(static_cast<std::uint32_t>(value)), -length, fill, true);
  return PadText(std::to_string(value), length, fill, true);
}

std::string FormatPadded(double value, int length, int fill) {
  if (length < 0) {
    const std::int64_t whole = RoundHalfEven(value);
    // Checked before the cast, which could not hold a larger value. The length is passed on still
    // negative, so the 32-bit overload writes the hexadecimal digits.
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max()) {
      throw std::overflow_error("value beyond 32 bits");
    }
    return FormatPadded(static_cast<std::int32_t>(whole), length, fill);
  }
  return PadText(GeneralNumber(value), length, fill, true);
}

std::string TrimNuls(std::string_view text, bool empty_when_nul_first) {
  std::string_view t = TrimBlanks(text);
  if (empty_when_nul_first && !t.empty() && t.front() == '\0') return "";
  const auto first = t.find_first_not_of('\0');
  if (first == std::string_view::npos) return "";
  t = t.substr(first, t.find_last_not_of('\0') - first + 1);
  // Cuts at an inner NUL once the outer ones are gone: NUL "ab" NUL "cd" becomes "ab".
  return std::string(t.substr(0, t.find('\0')));
}

std::string TrimLineBreaks(std::string_view text) {
  // Blanks are trimmed once, before the line breaks, so blanks that stood inside the CR LF pairs
  // stay in the result.
  std::string_view t = TrimBlanks(text);
  while (t.starts_with("\r\n")) t.remove_prefix(2);
  while (t.ends_with("\r\n")) t.remove_suffix(2);
  return std::string(t);
}

std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> lines;
  // The <= lets a closing line feed yield a last empty line: "a\n" gives "a" and "". A CR before
  // the line feed stays with its line.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string BoolToYesNo(bool value) { return value ? "YES" : "NO"; }

namespace {
// Exact in double, unlike a pow() call per number.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
}  // namespace

// Rounds the magnitude to whole units of the last place and adds the sign at the end, which makes
// halves go away from zero. -0.125 with 2 decimals: 12.5 + 0.5 = 13 units, written as "-0.13".
// Negative decimals round to tens, hundreds and so on: 1250 with -2 gives 13 units and then
// "1300".
std::string FormatRounded(float value, int decimals) {
  const double magnitude = std::fabs(static_cast<double>(value));
  const int places = decimals < 0 ? -decimals : decimals;
  if (places > 18) throw std::overflow_error("too many decimals");
  const double power = kPowersOfTen[places];
  const double scaled = decimals >= 0 ? magnitude * power + 0.5 : magnitude / power + 0.5;
  // Written as a negation so that NaN is refused too. The bound also keeps the cast in range and
  // the digits within the buffer.
  if (!(scaled < 9.2e18)) throw std::overflow_error("value too large to round");
  auto units = static_cast<std::uint64_t>(scaled);
  // Written from the last character backwards (documents write millions of
  // numbers): at most 19 digits, the point, 18 zeros and the sign.
  char buffer[48];
  char* const end = buffer + sizeof buffer;
  char* first = end;
  if (decimals <= 0) {
    // Without this test a value rounded to zero would be written as "000" instead of "0".
    if (units != 0) {
      first -= places;
      std::memset(first, '0', static_cast<std::size_t>(places));
    }
  } else {
    bool fraction = false;  // the fraction's trailing zeros are dropped
    for (int i = 0; i < places; ++i, units /= 10) {
      const auto digit = static_cast<char>('0' + units % 10);
      // Digits come last place first, so zeros are skipped until one other than 0 appears: 1500
      // units at 3 places give "1.5".
      if (fraction || digit != '0') {
        *--first = digit;
        fraction = true;
      }
    }
    if (fraction) *--first = '.';
  }
  // Runs at least once, which puts the "0" before the point in "0.13".
  do {
    *--first = static_cast<char>('0' + units % 10);
  } while ((units /= 10) != 0);
  if (value < 0) *--first = '-';
  return std::string(first, end);
}

bool IsWholeNumber(double value) { return std::floor(value) == value; }

// Looks at characters only, so "-" and "." pass although they hold no digit.
bool IsDecimalText(std::string_view text) {
  bool point = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c == '-' && i == 0) continue;
    return false;
  }
  return true;
}

std::string QuoteText(std::string_view text, bool guillemets) {
  return guillemets ? "\xC2\xAB" + std::string(text) + "\xC2\xBB" : "\"" + std::string(text) + "\"";
}

std::string SpaceOutLetters(std::string_view text) {
  std::string out;
  for (std::string_view c : SplitCharacters(text)) {
    if (!out.empty()) out += ' ';
    out += c;
  }
  return out;
}

std::string FormatCount(std::int64_t value) { return std::to_string(value); }

std::string FormatFileDate(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw std::system_error(errno, std::generic_category(), path);
  return FormatDateTimeShort(info.st_mtime);
}

std::string FormatDateTimeShort(std::time_t when) {
  std::tm local{};
  // Fills the caller's own struct rather than the C library's shared one, so calls from several
  // threads do not overwrite each other's result.
  localtime_r(&when, &local);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%02d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                (local.tm_year + 1900) % 100, local.tm_hour, local.tm_min, local.tm_sec);
  return buffer;
}

std::int32_t SumToN(std::int32_t n) {
  if (n <= 0) return 0;
  // The product needs 64 bits even where the sum fits in 32: for 65535 it is 4294901760, half of
  // which still fits. 65536 is the first n that throws.
  const std::int64_t sum = static_cast<std::int64_t>(n) * (n + 1LL) / 2;
  if (sum > std::numeric_limits<std::int32_t>::max()) throw std::overflow_error("sum beyond 32 bits");
  return static_cast<std::int32_t>(sum);
}
