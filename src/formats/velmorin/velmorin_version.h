#pragma once
// The four-character version text at the start of every Velmorin file.
#include <string>
#include <string_view>

struct VelmorinVersion {
  float Real = 0;    // the text's number, compared as 32-bit floats
  std::string Text;  // that number with the fewest decimals, "1.1" as "1.10"
};

// The version of a version text ("1.09", "1.1", "1.10", "1.11").
VelmorinVersion ParseVelmorinVersion(std::string_view text);
// Files of this version and later are read; older ones are only recognised.
inline constexpr float kOldestReadVelmorinVersion = 1.09f;
// The four bytes of a version text in a file, NUL-filled or cut.
std::string VelmorinVersionField(std::string_view text);
