// Feeds arbitrary bytes to the Velmorin chart reader.
#include "formats/velmorin/velmorin_chart_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadVelmorinChartContent);
}
