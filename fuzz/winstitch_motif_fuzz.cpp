// Feeds arbitrary bytes to the WinStitch motif reader.
#include "formats/winstitch/winstitch_motif_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadUrsaMotifContent);
}
