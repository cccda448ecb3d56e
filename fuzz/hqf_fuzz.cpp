// Feeds arbitrary bytes to the HQF quilting reader.
#include "formats/quilting/hqf_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadHqfContent);
}
