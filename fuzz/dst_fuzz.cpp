// Feeds arbitrary bytes to the DST reader.
#include "fuzz_reader.h"
#include "machine/dst_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadDstContent);
}
