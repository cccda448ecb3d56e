// Writes arbitrary bytes as the one colour companion of a design, its kind
// chosen by the first byte, and reads the design's colours from it.
#include <array>
#include <string>

#include "formats/embroidery/colour_companions.h"
#include "fuzz_files.h"

namespace {
// Each companion with the design name it belongs to.
struct Companion {
  const char* file;
  const char* design;
};
constexpr std::array<Companion, 4> kCompanions{{
    {"design.00o", "design.10o"}, {"design.edr", "design.dst"}, {"design.rgb", "design.dst"},
    {"design.col", "design.dst"}}};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  for (const Companion& companion : kCompanions) RemoveFuzzFile(companion.file);
  const Companion& chosen = kCompanions[data[0] % kCompanions.size()];
  WriteFuzzFile(chosen.file, FuzzBytes(data + 1, size - 1));
  PatternModel pattern;
  ReadColorCompanions(pattern, FuzzPath(chosen.design));
  return 0;
}
