#include "formats/quilting/quilt_normalisation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>


namespace {

// "0.5 1.25" and a line break.
constexpr std::int64_t kShortPointLineBytes = 10;

std::int16_t DesignSide(std::int64_t span) {
  const double side = std::floor(static_cast<double>(span) * 0.01 + 0.5);
  // Below: the start values of a path without a point.
  if (side < std::numeric_limits<std::int16_t>::min()) throw std::overflow_error("quilting design beyond 16 bits");
  if (side > kMaxDesignSide)
    ThrowPastReadLimit<std::overflow_error>(ReadLimit::kDesignSide, "quilting design beyond 16 bits");
  return static_cast<std::int16_t>(side);
}

std::int32_t Moved(std::int32_t value, std::int32_t minimum) {
  const std::int64_t moved = static_cast<std::int64_t>(value) - minimum;
  if (moved > std::numeric_limits<std::int32_t>::max())
    ThrowPastReadLimit<std::overflow_error>(ReadLimit::kDesignSide, "quilting point beyond 32 bits");
  return static_cast<std::int32_t>(moved);
}

}  // namespace

void StartQuiltRead(PatternModel& pattern, std::int16_t variant) {
  pattern.LoadedFormatVariant = variant;
  pattern.IsQuiltPattern = true;
}

void CheckQuiltPointRoom(const PatternModel& pattern, std::int64_t more) {
  if (more < 0) throw std::length_error("a negative count of quilting points");
  CheckRecordCount(more, pattern.QuiltPointCount());
}

void ReserveQuiltTextPoints(PatternModel& pattern, std::int64_t bytes) {
  const std::int64_t points = std::min<std::int64_t>(bytes / kShortPointLineBytes, kMaxQuiltPoints);
  pattern.QuiltPoints.Reserve(static_cast<int>(points));
}

void ThrowCoordinateOverflow() { throw std::overflow_error("quilting coordinate beyond 32 bits"); }

void NormalizeQuiltDesign(PatternModel& pattern, const QuiltExtents& extents) {
  // The sizes are checked first: a path without a point, whose extents still
  // hold their start values, fails here before any point moves.
  const std::int16_t width = DesignSide(static_cast<std::int64_t>(extents.MaxX) - extents.MinX);
  const std::int16_t height = DesignSide(static_cast<std::int64_t>(extents.MaxY) - extents.MinY);
  for (QuiltPoint& point : pattern.QuiltPoints) {
    point.X = Moved(point.X, extents.MinX);
    point.Y = Moved(point.Y, extents.MinY);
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
