// Feeds arbitrary bytes to the Pattern Maker reader.
#include "formats/patternmaker/pattern_maker_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadPatternMakerContent);
}
