/*
 * Turns a chart into one stitch path in three phases that share a ConversionWork: crosses, then
 * back stitches, then knots. Each phase walks the palette and opens a thread block for a colour
 * flagged for its kind. The fit check comes first, so a refused chart returns before the colour
 * order is cleared. The cell size is halved after the crosses because lines and knots count in
 * half cells, so the phases cannot change places.
 */
#include "formats/embroidery/conversion/chart_conversion.h"

#include <algorithm>
#include <utility>

#include "base/progress_clock.h"
#include "formats/embroidery/conversion/back_stitch_chains.h"
#include "formats/embroidery/conversion/conversion_work.h"
#include "formats/embroidery/conversion/cross_shape_file.h"
#include "formats/embroidery/conversion/nearest_cell_search.h"
#include "formats/embroidery/conversion/region_walker.h"
#include "model/conversion_state.h"
#include "services/status_line.h"

namespace {

// The crosses' points are known in advance but for the ties: room for them
// at once saves copying a growing list, up to a bound that keeps a chart of
// millions of cells from asking for all its memory before it is needed.
constexpr std::int64_t kMaxReservedStitches = std::int64_t{1} << 25;

bool Uses(const PatternModel& pattern, int color, std::uint8_t flag) {
  return (pattern.Palette[static_cast<std::size_t>(color)].UsageFlags & flag) != 0;
}

// Status of a phase, at most twice a second.
void ShowPhase(ProgressClock& clock, int code, int color) {
  // The colour is stored even when the clock is not due; only the status display is held back.
  Conversion().StitchProgressCount = color;
  if (clock.Due()) ShowConversionStatus(code);
}

void SewCrosses(ConversionWork& work, ProgressClock& clock) {
  PatternModel& pattern = work.Pattern;
  const int colors = pattern.ColorCount;
  for (int c = 1; c <= colors; ++c) {
    if (!Uses(pattern, c, kUsedByCells)) continue;
    Conversion().StitchProgressCount = c;
    StartThreadBlock(work, c);
    // The colour order was cleared for this conversion, so block 1 is its first. The jump to the
    // middle, 40 by 25 for a chart of 80 by 50, becomes its opening point.
    if (work.BlockNumber == 1) {
      work.PendingJump = true;
      AddEmbroideryPoint(work, static_cast<float>(work.Width * 0.5), static_cast<float>(work.Height * 0.5));
    }
    // Neighbour claims from the previous colour's fills must not carry over. Each region then
    // starts at the cell in WalkCellX and WalkCellY after the search, until the search finds none.
    ClearNeighborMasks(work);
    while (FindNearestUnsewnCell(work)) SewRegion(work, work.WalkCellX, work.WalkCellY);
    ShowPhase(clock, status::kConvertingCrosses, c);
  }
}

void SewBackStitches(ConversionWork& work, int passes, ProgressClock& clock) {
  PatternModel& pattern = work.Pattern;
  const int colors = pattern.ColorCount;
  for (int c = 1; c <= colors; ++c) {
    if (!Uses(pattern, c, kUsedByBackStitches)) continue;
    Conversion().StitchProgressCount = c;
    StartThreadBlock(work, c);
    SewBackStitchChains(work, passes, c);
    ShowPhase(clock, status::kConvertingBackStitches, c);
  }
}

void SewKnots(ConversionWork& work, int passes, ProgressClock& clock) {
  PatternModel& pattern = work.Pattern;
  const int colors = pattern.ColorCount;
  for (int c = 1; c <= colors; ++c) {
    if (!Uses(pattern, c, kUsedByKnots)) continue;
    Conversion().StitchProgressCount = c;
    StartThreadBlock(work, c);
    for (const PointStitch& knot : pattern.FrenchKnots) {
      if (knot.ColorIndex != c) continue;
      // AddEmbroideryPoint clears the flag with each point, so every knot sets it anew to be
      // reached by a jump.
      work.PendingJump = true;
      SewFrenchKnot(work, passes, knot.X + 2, knot.Y + 2);
    }
    ShowPhase(clock, status::kConvertingKnots, c);
  }
}

}  // namespace

ConversionResult ConvertCrossesToStitches(PatternModel& pattern, const ConversionOptions& options) {
  ConversionResult result;
  const ConversionFit fit = CheckConversionFit(pattern, options);
  result.Refusal = fit.Refusal;
  if (fit.Refusal != ConversionRefusal::kNone) return result;
  result.SizeIndex = fit.SizeIndex;

  std::array<int, 3> passes = options.Passes;
  for (int& p : passes) p = std::max(p, 1);
  Conversion().StitchProgressCount = 0;
  Conversion().ExportColorOrder.Clear();
  ShowConversionStatus(status::kConvertingCrosses);
  ProgressClock clock;

  // The cross passes go into the loading of the shape, so SewCrosses takes no pass count.
  LoadedCrossShape shape = LoadCrossShape({options.CrossStyle, passes[kCrossPass], true, options.UserShape,
                                           options.ShapesFolder, options.DataFolder});
  result.UserShapeFellBack = shape.FellBack;

  const int first_stitch = pattern.EmbroideryStitchCount();
  try {
    ConversionWork work(pattern, std::move(shape.Shape));
    // A unit is 0.05 mm, so a millimetre is 20: size 3 gives 60 a cell here and 30 a half cell
    // after the halving below.
    work.ConversionCellSize = fit.SizeIndex * 20;
    work.AddTrimMarkers = options.AddTrimMarkers;
    work.WalkCellX = (work.Width + 1) / 2;
    work.WalkCellY = (work.Height + 1) / 2;
    const std::int64_t cross_points = work.CellsToSew * work.Shape.PointCount + 64;
    pattern.EmbroideryStitches.Reserve(static_cast<int>(first_stitch + std::min(cross_points, kMaxReservedStitches)));
    SewCrosses(work, clock);
    work.ReleaseCellState();

    work.ConversionCellSize /= 2;
    // Back stitches count from 1, hence the extra entry. The marks must be zeroed before hidden
    // stitches are marked, and those marked before sewing starts.
    work.BackStitchMarks.assign(static_cast<std::size_t>(pattern.BackStitchCount()) + 1, 0);
    if (options.RemoveHiddenBackStitches) MarkHiddenBackStitches(work);
    SewBackStitches(work, passes[kBackStitchPass], clock);
    SewKnots(work, passes[kKnotPass], clock);
  } catch (...) {
    // Only the stitches added here are dropped; any present before the call stay.
    pattern.EmbroideryStitches.Resize(first_stitch);
    throw;
  }
  return result;
}

void UndoCrossConversion(PatternModel& pattern) { pattern.EmbroideryStitches.Release(); }
