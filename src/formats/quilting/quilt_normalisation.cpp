/*
 * Holds the steps the quilting readers share around their own parsing. StartQuiltRead marks the
 * pattern, the room checks bound the points while they are added, and NormalizeQuiltDesign
 * finishes the path once the extents cover every point. It adds its shift to the points on each
 * call, so it must run just once per read.
 */
#include "formats/quilting/quilt_normalisation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>


namespace {

// "0.5 1.25" and a line break.
constexpr std::int64_t kShortPointLineBytes = 10;

std::int16_t DesignSide(std::int64_t span) {
  // Micrometres to 0.1 mm cells, halves up: 25400 gives 254, and 150 gives 2.
  const double side = std::floor(static_cast<double>(span) * 0.01 + 0.5);
  if (side > kMaxDesignSide)
    ThrowPastReadLimit<std::overflow_error>(ReadLimit::kDesignSide, "quilting design beyond 16 bits");
  return static_cast<std::int16_t>(side);
}

}  // namespace

void StartQuiltRead(PatternModel& pattern, std::int16_t variant) {
  pattern.LoadedFormatVariant = variant;
  pattern.IsQuiltPattern = true;
}

void CheckQuiltPointRoom(const PatternModel& pattern, std::int64_t more) {
  // A negative count would otherwise pass as room to spare.
  if (more < 0) throw std::length_error("a negative count of quilting points");
  CheckRecordCount(more, pattern.QuiltPointCount());
}

void ReserveQuiltTextPoints(PatternModel& pattern, std::int64_t bytes) {
  // An estimate only: 1000 bytes reserve 100 points, and the list may end up shorter or longer.
  const std::int64_t points = std::min<std::int64_t>(bytes / kShortPointLineBytes, kMaxQuiltPoints);
  pattern.QuiltPoints.Reserve(static_cast<int>(points));
}

void ThrowPointTooFar() {
  ThrowPastReadLimit<std::overflow_error>(ReadLimit::kDesignSide, "quilting point beyond 32 bits from the first");
}

void ThrowCoordinateOverflow() { throw std::overflow_error("quilting coordinate beyond the farthest"); }

void NormalizeQuiltDesign(PatternModel& pattern, const QuiltExtents& extents) {
  // Without a point the extents are all zero and would pass as a design of size 0.
  if (!extents.HasPoint) throw std::overflow_error("quilting path without a point");
  // The sizes are checked first, before any point moves.
  const std::int16_t width = DesignSide(extents.MaxX - extents.MinX);
  const std::int16_t height = DesignSide(extents.MaxY - extents.MinY);
  // From the first point to the top-left corner: within the size just
  // checked, as is every point's place from that corner.
  const auto shift_x = static_cast<std::int32_t>(extents.OriginX - extents.MinX);
  // With the first point at -25400 and the smallest Y at -50800, the shift is 25400: the first
  // point, held as 0, moves to 25400 and the topmost to 0.
  const auto shift_y = static_cast<std::int32_t>(extents.OriginY - extents.MinY);
  for (QuiltPoint& point : pattern.QuiltPoints) {
    point.X += shift_x;
    point.Y += shift_y;
  }
  pattern.PatternWidth = width;
  pattern.PatternHeight = height;
  pattern.FabricCountX = 254;
  pattern.FabricCountY = 254;
  // Sides of 0..32767 always fit a virtual grid.
  pattern.Grid.AllocateVirtual(width, height);

  pattern.ColorCount = 1;
  PaletteEntry& thread = pattern.Palette.at(1);
  thread.BrandCode[0] = "DMC";
  thread.FlossNumber[0] = "310";
  thread.FlossName[0] = "Black";
  thread.Rgb[0] = 0;
  thread.MakerBrandId = 0;
  thread.CraftProductId = 1;
  thread.CraftBrandId = 1;
  thread.LineDescription[0] = "DMC Stranded Cotton";
  thread.BrandName[0] = "DMC";
  thread.SymbolFont = "Arial";
  thread.SymbolCode = 33;
  thread.UsageFlags = kUsedByMachineStitches;
}
