// Feeds arbitrary bytes to the VP3 reader.
#include "formats/embroidery/vp3_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadVp3Content);
}
