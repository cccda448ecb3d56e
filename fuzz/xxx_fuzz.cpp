// Feeds arbitrary bytes to the XXX reader.
#include "formats/embroidery/xxx_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadXxxContent);
}
