/*
 * Reads and edits a control's Tag as plain text, finding its marks by search: what stands before
 * the first star is the caption key.
 */
#include "services/control_tags.h"

#include <algorithm>

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool TagHasDimMark(std::string_view tag) { return tag.find('*') != std::string_view::npos; }

std::string TagWithDimMark(std::string_view tag, bool enabled) {
  // Cutting at the old star first keeps repeated calls from piling up stars.
  std::string result(tag.substr(0, tag.find('*')));
  if (!enabled) result += '*';
  return result;
}

bool TakeAutofocusMark(std::string& tag) {
  const auto removed = std::erase(tag, '+');
  return removed > 0;
}

std::optional<std::uint16_t> TagCaptionKey(std::string_view tag) {
  const std::string_view key = tag.substr(0, tag.find('*'));
  if (key.empty()) return std::nullopt;
  std::uint16_t value = 0;
  for (const char c : key) {
    const int digit = HexDigit(c);
    if (digit < 0) break;
    // The cast keeps the low 16 bits: "12345" ends as 0x2345.
    value = static_cast<std::uint16_t>((value << 4) | digit);
  }
  return value;
}
