// Feeds arbitrary bytes to the DigiStitch reader.
#include "formats/digistitch/digistitch_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadDigiStitchContent);
}
