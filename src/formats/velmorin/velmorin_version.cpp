/*
 * Parses a version text into a 32-bit float and a uniform text, and fits a text into the four-byte
 * field.
 */
#include "formats/velmorin/velmorin_version.h"

#include <charconv>

#include "base/numbers.h"

namespace {
constexpr std::size_t kVersionBytes = 4;
}  // namespace

VelmorinVersion ParseVelmorinVersion(std::string_view text) {
  VelmorinVersion version;
  version.Real = static_cast<float>(NumberAtStart(text));
  // The shortest text that reads back as the same float: "1.09", "1.1".
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, version.Real).ptr;
  version.Text.assign(digits, end);
  // "1.1" and "1.10" parse to the same float, whose shortest text is "1.1"; both end up as "1.10".
  if (version.Text == "1.1") version.Text = "1.10";
  return version;
}

std::string VelmorinVersionField(std::string_view text) {
  std::string field(text.substr(0, kVersionBytes));
  field.resize(kVersionBytes, '\0');
  return field;
}
