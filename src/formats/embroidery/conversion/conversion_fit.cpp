/*
 * Finds, counting down from the size asked for, the first at which every coordinate fits in 16
 * bits, without making a stitch. It counts thread blocks by the palette flags, then gathers two
 * extents, one in cells for the crosses and one in half cells for lines and knots, and lowers the
 * size until both fit. The tests mirror the conversion's rounding, lock stitches and shift of 2,
 * so a change there has to be made here too.
 */
#include "formats/embroidery/conversion/conversion_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "base/numbers.h"
#include "formats/embroidery/conversion/cross_shape_file.h"

namespace {

// Lock stitches move only in X, three units to the right, so FitsAt adds this to the right-hand
// limit and not to Y.
constexpr int kLockReach = 3;
constexpr double kKnotArm = 0.4;
constexpr std::int64_t kLargest = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t kSmallest = std::numeric_limits<std::int16_t>::min();

// Extents of the points a conversion will make, in its units (cells for
// crosses, half cells for back stitches and knots).
struct Extent {
  // Starting at opposite infinities lets the first Add set both ends, and keeps MaxX below MinX
  // while nothing was added, which Empty tests.
  double MinX = std::numeric_limits<double>::infinity();
  double MaxX = -std::numeric_limits<double>::infinity();
  double MinY = std::numeric_limits<double>::infinity();
  double MaxY = -std::numeric_limits<double>::infinity();

  void Add(double x, double y) {
    MinX = std::min(MinX, x);
    MaxX = std::max(MaxX, x);
    MinY = std::min(MinY, y);
    MaxY = std::max(MaxY, y);
  }
  bool Empty() const { return MaxX < MinX; }
  bool FitsAt(int size) const {
    if (Empty()) return true;
    const auto at = [size](double v) { return RoundHalfEven(v * size); };
    return at(MinX) >= kSmallest && at(MaxX) + kLockReach <= kLargest && at(MinY) >= kSmallest &&
           at(MaxY) <= kLargest;
  }
};

bool FitUses(const PatternModel& pattern, int color, std::uint8_t flag) {
  return color >= 1 && color <= pattern.ColorCount &&
         (pattern.Palette[static_cast<std::size_t>(color)].UsageFlags & flag) != 0;
}

// The last column and row holding a colour the crosses sew; 0, 0 when none.
std::pair<int, int> LastCrossCell(const PatternModel& pattern, int width, int height) {
  // Indexed by the colour byte of a quarter; 0 and numbers above ColorCount stay false.
  std::array<bool, 256> sewn{};
  for (int c = 1; c <= pattern.ColorCount; ++c) sewn[static_cast<std::size_t>(c)] = FitUses(pattern, c, kUsedByCells);
  const bool whole_grid =
      !pattern.Grid.IsVirtual() && pattern.Grid.Width() >= width && pattern.Grid.Height() >= height;
  int last_x = 0;
  int last_y = 0;
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x) {
      const StitchCell cell = whole_grid ? pattern.Grid(x, y) : pattern.Grid.Get(x, y);
      if (sewn[cell.TopLeft] || sewn[cell.TopRight] || sewn[cell.BottomLeft] || sewn[cell.BottomRight]) {
        // Rows come in rising order, so the latest hit is the largest; columns restart on each row
        // and need the maximum.
        last_x = std::max(last_x, x);
        last_y = y;
      }
    }
  return {last_x, last_y};
}

}  // namespace

ConversionFit CheckConversionFit(const PatternModel& pattern, const ConversionOptions& options) {
  ConversionFit fit;
  bool any_cross_block = false;
  for (int c = 1; c <= pattern.ColorCount; ++c)
    for (const std::uint8_t flag : {kUsedByCells, kUsedByBackStitches, kUsedByKnots})
      if (FitUses(pattern, c, flag)) {
        // Counted per colour and kind even if no cell or stitch has the colour, as the conversion
        // opens a block on the flag alone: 90 colours with all three uses make 270 and are
        // refused.
        ++fit.BlockCount;
        any_cross_block = any_cross_block || flag == kUsedByCells;
      }
  if (fit.BlockCount > kMaxThreadBlocks) {
    fit.Refusal = ConversionRefusal::kTooManyBlocks;
    return fit;
  }

  const int width = std::max<int>(pattern.PatternWidth, 0);
  const int height = std::max<int>(pattern.PatternHeight, 0);
  Extent cells;
  bool sews_cells = false;
  if (any_cross_block) {
    cells.Add(width * 0.5, height * 0.5);
    const auto [last_x, last_y] = LastCrossCell(pattern, width, height);
    sews_cells = last_x > 0;
    if (sews_cells) {
      const double reach = options.CrossStyle == kUserCrossStyle ? 1.5 : 1.0;
      cells.Add(1, 1);
      cells.Add(last_x + reach, last_y + reach);
    }
  }
  Extent lines;
  // A back stitch whose ends meet moves the needle to its spot and no further.
  bool sews_lines = false;
  for (const BackStitch& s : pattern.BackStitches)
    if (FitUses(pattern, s.ColorIndex, kUsedByBackStitches)) {
      lines.Add(s.X1 + 2, s.Y1 + 2);
      lines.Add(s.X2 + 2, s.Y2 + 2);
      sews_lines = sews_lines || s.X1 != s.X2 || s.Y1 != s.Y2;
    }
  for (const PointStitch& k : pattern.FrenchKnots)
    if (FitUses(pattern, k.ColorIndex, kUsedByKnots)) {
      lines.Add(k.X + 2 - kKnotArm, k.Y + 2 - kKnotArm);
      lines.Add(k.X + 2 + kKnotArm, k.Y + 2 + kKnotArm);
      sews_lines = true;
    }

  const int larger_side = std::max(width, height);
  // The two loops check different things. A chart 163 cells wide passes the first at size 10, as
  // 32767 / 200 is 163.8, but with its last column in use and a reach of 1 its farthest point is
  // 164 * 200 = 32800, so the second lowers it to 9, where 164 * 180 = 29520 fits.
  int d = std::max(options.SizeIndex, 1);
  while (d >= 1 && 32767.0 / (d * 20) < larger_side) --d;
  while (d >= 1 && !(cells.FitsAt(d * 20) && lines.FitsAt(d * 10))) --d;
  if (d < 1) {
    fit.Refusal = ConversionRefusal::kTooLarge;
    return fit;
  }
  fit.SizeIndex = d;
  fit.SewsAnything = sews_cells || sews_lines;
  return fit;
}
