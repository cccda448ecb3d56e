/*
 * Turns numbers, text and names into the forms a PDF file holds, and converts lengths to and from
 * points. The functions keep no state; numbers that cannot be written end in a PdfError, while
 * malformed text is replaced and an unknown unit gives 0.
 */
#include "printing/pdf/pdf_values.h"

#include <cmath>

#include "base/text_fields.h"
#include "base/utf8_characters.h"
#include "base/value_helpers.h"
#include "printing/pdf/pdf_error.h"

void RequireWritable(float value) {
  // NaN has to be caught here, as it compares false with the limit below and would pass.
  if (!std::isfinite(value)) throw PdfError("a number is not finite");
  if (std::fabs(value) >= kPdfNumberLimit) throw PdfError("a number is too large to write");
}

std::string FormatPdfNumber(float value) {
  RequireWritable(value);
  return FormatRounded(value, 3);
}

std::string EscapePdfText(std::string_view text) {
  // The backslash goes first; done later, it would double the ones put before the parentheses.
  std::string escaped = ReplaceAll("\\", "\\\\", text);
  escaped = ReplaceAll("(", "\\(", escaped);
  return ReplaceAll(")", "\\)", escaped);
}

namespace {
constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point of one character as SplitCharacters gives it; a malformed
// byte gives the replacement character.
char32_t CodePoint(std::string_view character) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
  const std::size_t n = character.size();
  if (n == 1) return byte(0) < 0x80 ? byte(0) : kReplacementCharacter;
  // The mask drops the length bits of the lead byte, and each further byte adds six bits: C3 A9
  // gives 3, then 3 x 64 + 0x29 = 0xE9.
  char32_t value = byte(0) & (0xFF >> (n + 1));
  for (std::size_t i = 1; i < n; ++i) value = (value << 6) | (byte(i) & 0x3F);
  return value;
}

void AppendHex16(std::string& out, std::uint32_t unit) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Highest digit first and padded to four digits, so 0xE9 becomes 00E9.
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(unit >> shift) & 0xF];
}
}  // namespace

std::string PdfInfoString(std::string_view utf8) {
  bool printable = true;
  for (const char c : utf8) printable = printable && c >= 0x20 && c <= 0x7E;
  if (printable) return "(" + EscapePdfText(utf8) + ")";
  std::string hex = "<FEFF";
  for (const std::string_view character : SplitCharacters(utf8)) {
    char32_t point = CodePoint(character);
    // Surrogate values and those above 0x10FFFF are no characters, and the split below could not
    // encode them properly.
    if ((point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) point = kReplacementCharacter;
    if (point >= 0x10000) {
      // Beyond 16 bits a character takes a surrogate pair: 0x1F600 less 0x10000 is 0xF600, giving
      // D83D and DE00.
      point -= 0x10000;
      AppendHex16(hex, 0xD800 + (point >> 10));
      AppendHex16(hex, 0xDC00 + (point & 0x3FF));
    } else {
      AppendHex16(hex, point);
    }
  }
  return hex + ">";
}

bool IsPdfResourceName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

float UnitsToPoints(float value, std::int32_t scale_mode) {
  switch (scale_mode) {
    case kPdfPoints: return value;
    case kPdfInches: return value * 72.0f;
    // An inch is 72 points or 25.4 mm, so 25.4 gives 72.
    case kPdfMillimetres: return value * 72.0f / 25.4f;
    case kPdfCentimetres: return value * 72.0f / 2.54f;
    default: return 0.0f;
  }
}

float PointsToUnits(float value, std::int32_t scale_mode) {
  switch (scale_mode) {
    case kPdfPoints: return value;
    case kPdfInches: return value / 72.0f;
    case kPdfMillimetres: return value / 72.0f * 25.4f;
    case kPdfCentimetres: return value / 72.0f * 2.54f;
    default: return 0.0f;
  }
}
