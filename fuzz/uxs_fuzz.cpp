// Feeds arbitrary bytes to the own-format reader, from memory, in each of
// its modes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mainwindow/main_state.h"
#include "model/uxs_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int mode = 0; mode < 3; ++mode) {
    MainState().ScanOnlyMode = mode == 1;
    MainState().SizeOnlyMode = mode == 2;
    PatternModel model;
    ReadPatternBytes(model, bytes, ReadUxsContent);
  }
  return 0;
}
