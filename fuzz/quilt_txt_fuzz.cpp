// Feeds arbitrary bytes to the PC Quilter text reader.
#include "formats/quilting/quilt_txt_reader.h"
#include "fuzz_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzReader(data, size, ReadQuiltTxtContent);
}
