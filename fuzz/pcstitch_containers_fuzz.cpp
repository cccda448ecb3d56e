// Feeds arbitrary bytes to the readers of PCStitch libraries, stitched
// fonts and custom stitches.
#include "formats/pcstitch/pcstitch_containers.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzReader(data, size, ReadPCStitchLibraryContent);
  FuzzReader(data, size, ReadPCStitchFontContent);
  FuzzReader(data, size, ReadPCStitchCustomStitchContent);
  return 0;
}
