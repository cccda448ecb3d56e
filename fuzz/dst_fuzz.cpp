// Feeds arbitrary bytes to the DST reader, from memory, in each of its
// modes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "machine/dst_reader.h"
#include "mainwindow/main_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int mode = 0; mode < 3; ++mode) {
    MainState().ScanOnlyMode = mode == 1;
    MainState().SizeOnlyMode = mode == 2;
    PatternModel model;
    ReadPatternBytes(model, bytes, ReadDstContent);
  }
  return 0;
}
