// Feeds arbitrary bytes to the AutoPilot G-code reader.
#include "formats/quilting/quilt_pat_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadQuiltPatContent);
}
