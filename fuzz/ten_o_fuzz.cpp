// Feeds arbitrary bytes to the 10O reader.
#include "formats/embroidery/ten_o_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadTenOContent);
}
