// Feeds arbitrary bytes to the SHV reader.
#include "formats/embroidery/shv_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadShvContent);
}
