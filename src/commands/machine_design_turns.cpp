#include "commands/machine_design_turns.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "model/pattern_model.h"

namespace {

// A point's new place for the button, given the box extents in the point
// list's units.
template <typename Wide>
std::pair<Wide, Wide> Turned(std::int16_t index, Wide x, Wide y, Wide extent_x, Wide extent_y) {
  switch (index) {
    case 21: return {y, extent_x - x};
    case 22: return {extent_y - y, x};
    case 23: return {extent_x - x, y};
    default: return {x, extent_y - y};
  }
}

// Every point is turned into a copy first, so a point that the type cannot
// hold leaves the design as it was instead of half turned.
template <typename Point, typename Coordinate>
bool TurnPoints(OneBasedList<Point>& points, std::int16_t index, std::int64_t extent_x, std::int64_t extent_y) {
  constexpr auto kLow = static_cast<std::int64_t>(std::numeric_limits<Coordinate>::min());
  constexpr auto kHigh = static_cast<std::int64_t>(std::numeric_limits<Coordinate>::max());
  if (extent_x > kHigh || extent_y > kHigh) return false;
  std::vector<std::pair<Coordinate, Coordinate>> turned;
  turned.reserve(static_cast<std::size_t>(points.Count()));
  for (const Point& p : points) {
    const auto [x, y] = Turned<std::int64_t>(index, p.X, p.Y, extent_x, extent_y);
    if (x < kLow || x > kHigh || y < kLow || y > kHigh) return false;
    turned.emplace_back(static_cast<Coordinate>(x), static_cast<Coordinate>(y));
  }
  std::size_t k = 0;
  for (Point& p : points) {
    p.X = turned[k].first;
    p.Y = turned[k].second;
    ++k;
  }
  return true;
}

}  // namespace

bool TurnMachineDesign(PatternModel& pattern, std::int16_t index) {
  if (index < 21 || index > 24) return false;
  const std::int64_t width = pattern.PatternWidth;
  const std::int64_t height = pattern.PatternHeight;
  bool turned = false;
  // Embroidery stitches count in 0.05 mm, quilting points in micrometres;
  // the box is in 0.1 mm.
  if (pattern.IsEmbroideryPattern) {
    turned = TurnPoints<PointStitch, std::int32_t>(pattern.EmbroideryStitches, index, 2 * width, 2 * height);
  } else if (pattern.IsQuiltPattern) {
    turned = TurnPoints<QuiltPoint, std::int32_t>(pattern.QuiltPoints, index, 100 * width, 100 * height);
  }
  if (!turned) return false;
  if (index == 21 || index == 22) std::swap(pattern.PatternWidth, pattern.PatternHeight);
  return true;
}
