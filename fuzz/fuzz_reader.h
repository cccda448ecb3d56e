#pragma once
// The body of every reader's fuzz target: the bytes, from memory, through
// the reader in each of its modes (whole read, scan-only, size-only).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/pattern_file.h"
#include "model/main_state.h"

inline int FuzzReader(const std::uint8_t* data, std::size_t size, PatternReadContent content) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int mode = 0; mode < 3; ++mode) {
    MainState().ScanOnlyMode = mode == 1;
    MainState().SizeOnlyMode = mode == 2;
    PatternModel model;
    ReadPatternBytes(model, bytes, content);
  }
  return 0;
}
