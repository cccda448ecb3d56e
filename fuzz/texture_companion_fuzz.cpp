// Feeds arbitrary bytes to the window texture's companion file reader, and
// checks that what it sets stays within the values the skin accepts.
#include <cstdlib>

#include "drawing/window_texture.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WindowTextureState state;
  ReadTextureCompanion(FuzzBytes(data, size), state);
  if (state.TextureMethod < 0 || state.TextureMethod > 2) std::abort();
  if (state.TextureHighlight < 0 || state.TextureHighlight > 1) std::abort();
  return 0;
}
