/*
 * Decodes a number from raw bytes and joins text lines, keeping no state.
 */
#include "kit/byte_fields.h"

std::int32_t LongAt(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  // Runs from the highest byte down; at() throws when fewer than four bytes remain.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  return static_cast<std::int32_t>(v);
}

std::string TextLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) text.append(line).append("\r\n");
  return text;
}
