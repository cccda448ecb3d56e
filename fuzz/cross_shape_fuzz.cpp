// Feeds arbitrary bytes to the cross shape reader, at every repeat count the
// settings allow, and to the loader as a file of the shapes folder; checks
// what a walk relies on: every path holds PointCount points, at most the cap.
#include <cstdint>
#include <cstdlib>

#include "formats/embroidery/conversion/cross_shape_file.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (int repeats = 1; repeats <= 5; ++repeats) {
    const std::optional<CrossShape> shape = ParseCrossShapeFile(FuzzBytes(data, size), repeats);
    if (!shape) continue;
    if (shape->PointCount < 1 || shape->PointCount > kMaxCrossShapePoints) std::abort();
    for (const auto& path : shape->Paths)
      if (static_cast<int>(path.size()) != shape->PointCount) std::abort();
  }
  WriteFuzzFile("Shapes/Fuzz.esh", FuzzBytes(data, size));
  const LoadedCrossShape loaded = LoadCrossShape({kUserCrossStyle, 3, true, "1:Fuzz", FuzzPath("Shapes"), ""});
  if (loaded.Shape.PointCount < 1 || loaded.Shape.PointCount > kMaxCrossShapePoints) std::abort();
  return 0;
}
