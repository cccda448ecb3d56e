// Feeds arbitrary bytes to the I.L.SOFT and X-Stitch Designer Gold reader.
#include "formats/ilsoft/ilsoft_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadILSoftContent);
}
