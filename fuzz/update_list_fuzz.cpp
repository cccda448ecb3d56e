// Feeds arbitrary bytes to the reader of the update list.
#include "fuzz_files.h"
#include "services/update_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadUpdateList(FuzzBytes(data, size));
  return 0;
}
