// Feeds arbitrary bytes to the Velmorin motif reader.
#include "formats/velmorin/velmorin_motif_readers.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadVelmorinMotifContent);
}
