// Feeds arbitrary bytes to the PixelHobby board reader.
#include "formats/pixelhobby/pixelhobby_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadPixelHobbyContent);
}
