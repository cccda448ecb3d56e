// Feeds arbitrary bytes to the Cross Stitch Pro package test and reader.
#include "formats/crossstitchpro/xspro_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzReader(data, size, IsXSProPlatinumPackageContent);
  return FuzzReader(data, size, ReadXSProContent);
}
