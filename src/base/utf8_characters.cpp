/*
 * Splits UTF-8 text into characters and changes the case of single ones without using the locale.
 * SplitCharacters is the base for counting and cutting: its pieces, put together, give back the
 * exact input, malformed bytes included. The case functions expect one such piece and return
 * anything they do not know unchanged.
 */
#include "base/utf8_characters.h"

#include <cstdint>
#include <utility>

namespace {

// Stray continuation bytes and leads that cannot start a valid sequence count as 1, so the
// splitter moves past them singly.
std::size_t SequenceLength(std::uint8_t lead) {
  if (lead >= 0xC2 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF5) return 4;
  return 1;
}

// Upper/lower pairs of Windows-1252 letters outside ASCII and Latin-1's
// regular block, as UTF-8.
constexpr std::pair<std::string_view, std::string_view> kExtraPairs[] = {
    {"\xC5\xA0", "\xC5\xA1"},  // Š š
    {"\xC5\x92", "\xC5\x93"},  // Œ œ
    {"\xC5\xBD", "\xC5\xBE"},  // Ž ž
    {"\xC5\xB8", "\xC3\xBF"},  // Ÿ ÿ
};

}  // namespace

std::vector<std::string_view> SplitCharacters(std::string_view utf8) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t n = SequenceLength(static_cast<std::uint8_t>(utf8[i]));
    std::size_t k = 1;
    while (k < n && i + k < utf8.size() && (static_cast<std::uint8_t>(utf8[i + k]) & 0xC0) == 0x80) ++k;
    if (k < n) k = 1;  // cut or malformed sequence: the lead byte alone
    // The pieces are views into the argument, whose bytes must outlive them.
    out.push_back(utf8.substr(i, k));
    i += k;
  }
  return out;
}

std::string LowerCharacter(std::string_view c) {
  if (c.size() == 1) {
    const char b = c[0];
    return std::string(1, b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : b);
  }
  // U+00C0..U+00DE except U+00D7 map to U+00E0..U+00FE.
  if (c.size() == 2 && static_cast<std::uint8_t>(c[0]) == 0xC3) {
    const auto second = static_cast<std::uint8_t>(c[1]);
    if (second >= 0x80 && second <= 0x9E && second != 0x97)
      return std::string{c[0], static_cast<char>(second + 0x20)};
  }
  for (auto [upper, lower] : kExtraPairs)
    if (c == upper) return std::string(lower);
  return std::string(c);
}

std::string UpperCharacter(std::string_view c) {
  if (c.size() == 1) {
    const char b = c[0];
    return std::string(1, b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : b);
  }
  if (c.size() == 2 && static_cast<std::uint8_t>(c[0]) == 0xC3) {
    const auto second = static_cast<std::uint8_t>(c[1]);
    // Leaves out 0xB7, the division sign, and 0xBF, the letter ÿ, whose capital lies outside this
    // block and comes from kExtraPairs.
    if (second >= 0xA0 && second <= 0xBE && second != 0xB7)
      return std::string{c[0], static_cast<char>(second - 0x20)};
  }
  for (auto [upper, lower] : kExtraPairs)
    if (c == lower) return std::string(upper);
  return std::string(c);
}

std::string_view CutAtCharacter(std::string_view utf8, std::size_t max_bytes) {
  if (utf8.size() <= max_bytes) return utf8;
  std::size_t end = 0;
  for (std::string_view character : SplitCharacters(utf8)) {
    // Stops at the first character that does not fit, so the result stays an unbroken start: "aé"
    // with a limit of 2 gives "a", as é needs two bytes.
    if (end + character.size() > max_bytes) break;
    end += character.size();
  }
  return utf8.substr(0, end);
}
