#include "formats/embroidery/stitch_normalisation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "model/record_limits.h"

namespace {

// floor(v x s + 0.5), with the product formed in double so that a factor
// held in single precision shrinks exactly as far as it lies below 0.9.
std::int32_t Scaled(std::int64_t value, float scale) {
  return static_cast<std::int32_t>(std::floor(static_cast<double>(value) * static_cast<double>(scale) + 0.5));
}

// 0.1 mm to 0.05 mm. Every offset from the design's corner lies within its
// size, which the caller has checked.
std::int32_t Doubled(std::int64_t offset) { return static_cast<std::int32_t>(2 * offset); }

}  // namespace

void NormalizeStitchDesign(PatternModel& pattern, StitchExtents& extents, bool y_down) {
  NormalizeStitchDesign(pattern, extents, y_down,
                        [&pattern](int width, int height) { return pattern.Grid.AllocateVirtual(width, height); });
}

void NormalizeStitchDesign(PatternModel& pattern, StitchExtents& extents, bool y_down,
                           const CanvasAllocator& allocate_canvas) {
  // A file that sews nothing is damaged or not what it claims: an empty
  // canvas would pass it off as a design.
  if (pattern.EmbroideryStitchCount() == 0) throw std::length_error("no stitch in the design");
  std::int64_t raw_width = 10;
  std::int64_t raw_height = 10;
  if (!extents.IsEmpty()) {
    raw_width = static_cast<std::int64_t>(extents.MaxX) - extents.MinX;
    raw_height = static_cast<std::int64_t>(extents.MaxY) - extents.MinY;
    if (raw_width > kMaxDesignSide || raw_height > kMaxDesignSide)
      ThrowPastReadLimit<std::overflow_error>(ReadLimit::kDesignSide, "design wider than 16 bits");
    // A design on one straight line is as real as an empty one is: it gets
    // one unit across instead of a size that the size check refuses.
    raw_width = std::max<std::int64_t>(raw_width, 1);
    raw_height = std::max<std::int64_t>(raw_height, 1);
  }
  pattern.FabricCountX = 254;
  pattern.FabricCountY = 254;

  float scale = 1.0f;
  for (;;) {
    const std::int32_t width = Scaled(raw_width, scale);
    const std::int32_t height = Scaled(raw_height, scale);
    pattern.PatternWidth = static_cast<std::int16_t>(width);
    pattern.PatternHeight = static_cast<std::int16_t>(height);
    if (allocate_canvas(width, height)) break;
    // The factor shrinks without end only while there is something to shrink.
    if (width == 0 && height == 0) throw std::length_error("no canvas for the design");
    // The product is formed with 0.9 itself and only then held in single
    // precision; multiplying by 0.9f drifts a step lower from the second
    // shrink on.
    scale = static_cast<float>(static_cast<double>(scale) * 0.9);
  }

  if (scale < 1.0f) {
    pattern.ReadScale *= scale;
    for (PointStitch& s : pattern.EmbroideryStitches) {
      s.X = Scaled(s.X, scale);
      s.Y = Scaled(s.Y, scale);
    }
    extents.MinX = Scaled(extents.MinX, scale);
    extents.MinY = Scaled(extents.MinY, scale);
    extents.MaxX = Scaled(extents.MaxX, scale);
    extents.MaxY = Scaled(extents.MaxY, scale);
  }

  for (PointStitch& s : pattern.EmbroideryStitches) {
    s.X = Doubled(static_cast<std::int64_t>(s.X) - extents.MinX);
    s.Y = y_down ? Doubled(static_cast<std::int64_t>(s.Y) - extents.MinY)
                 : Doubled(static_cast<std::int64_t>(extents.MaxY) - s.Y);
  }
}
