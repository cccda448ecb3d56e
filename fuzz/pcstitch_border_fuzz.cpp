// Feeds arbitrary bytes to the PCStitch border reader.
#include "formats/pcstitch/pcstitch_border_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadPCStitchBorderContent);
}
