/*
 * Converts text between Windows-1252 bytes and UTF-8 by way of single code points. Decoding looks
 * up bytes 0x80 to 0x9F in a table and appends the result as UTF-8; encoding reads one sequence at
 * a time and searches the same table by value. U+FFFF marks a malformed sequence: the encoder
 * writes the replacement character for it, the mixed decoder then reads the whole text as 1252.
 */
#include "base/text_codec.h"

#include <array>
#include <cstdint>

namespace {

// Code points of the bytes 0x80..0x9F.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

int ToWindows1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  // The index gives the byte back: U+20AC is entry 0, hence 0x80. U+0081 finds itself at entry 1,
  // so undefined bytes survive a round trip.
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == c) return static_cast<int>(0x80 + i);
  return -1;
}

// Decodes one UTF-8 sequence at text[i]; advances i. Returns U+FFFF for a
// malformed sequence (which has no 1252 byte either).
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  // Needs i < text.size(). At least this byte is consumed, so the callers' loops end.
  const auto lead = static_cast<std::uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
  if (extra < 0 || (lead >= 0xE0 && extra == 1)) return 0xFFFF;
  // Drops the length marker: C3 A9 gives 3, then (3 << 6) | 0x29 = U+00E9.
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size()) return 0xFFFF;
    const auto next = static_cast<std::uint8_t>(text[i]);
    // The offending byte is not consumed, so it starts the next sequence: E2 followed by "A"
    // encodes as "?A".
    if ((next & 0xC0) != 0x80) return 0xFFFF;
    c = (c << 6) | (next & 0x3F);
    ++i;
  }
  return c;
}

}  // namespace

std::string DecodeWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char byte : bytes) {
    // Where char is signed, bytes from 0x80 up would otherwise be negative and pass as ASCII.
    const auto b = static_cast<std::uint8_t>(byte);
    if (b < 0x80)
      out += byte;
    else if (b < 0xA0)
      AppendUtf8(out, kHighControls[b - 0x80]);
    else
      AppendUtf8(out, b);
  }
  return out;
}

std::string EncodeWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const int b = ToWindows1252(NextCodePoint(utf8, i));
    out += b < 0 ? kUnmappableReplacement : static_cast<char>(b);
  }
  return out;
}

std::string DecodeUtf8OrWindows1252(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();)
    if (NextCodePoint(bytes, i) == 0xFFFF) return DecodeWindows1252(bytes);
  return std::string(bytes);
}
