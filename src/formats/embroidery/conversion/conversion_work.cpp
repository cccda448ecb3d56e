/*
 * Keeps the books of a conversion: which cells are taken, how many untaken cells still hold each
 * colour, and how points become stitch records. The constructor fills the cell state;
 * TakeCellOfColor and ReleaseCell then change Taken and CellsLeft together, so that the counts
 * stay right. StartThreadBlock sets the colour and block under which later cells are taken and
 * points recorded. AddEmbroideryPoint compares each point with the last record to decide on lock
 * stitches, so PendingJump must be set before the point it applies to.
 */
#include "formats/embroidery/conversion/conversion_work.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <utility>

#include "base/numbers.h"
#include "model/conversion_state.h"

namespace {

// The distinct colours of a cell's quarters, 0 left out; returns how many.
int CellColors(const StitchCell& cell, std::array<std::uint8_t, 4>& colors) {
  int count = 0;
  for (const std::uint8_t c : {cell.TopLeft, cell.TopRight, cell.BottomLeft, cell.BottomRight}) {
    // Treating 0 as already seen skips empty quarters: 3, 3, 5, 0 gives the two colours 3 and 5.
    bool seen = c == 0;
    for (int i = 0; i < count && !seen; ++i) seen = colors[static_cast<std::size_t>(i)] == c;
    if (!seen) colors[static_cast<std::size_t>(count++)] = c;
  }
  return count;
}

void CountCell(ConversionWork& work, const StitchCell& cell, int step) {
  if (cell.TopLeft == cell.TopRight && cell.TopLeft == cell.BottomLeft && cell.TopLeft == cell.BottomRight) {
    work.CellsLeft[cell.TopLeft] += step;  // a full cross, the common case
    return;
  }
  std::array<std::uint8_t, 4> colors{};
  const int count = CellColors(cell, colors);
  for (int i = 0; i < count; ++i) work.CellsLeft[colors[static_cast<std::size_t>(i)]] += step;
}

[[noreturn]] [[gnu::noinline]] void ThrowBeyond16Bits() { throw std::range_error("embroidery point beyond 16 bits"); }

inline std::int16_t Coordinate(double value) {
  const std::int64_t rounded = RoundHalfEven(value);
  // The fit keeps every point in range; anything else is a fault of ours.
  if (rounded < std::numeric_limits<std::int16_t>::min() || rounded > std::numeric_limits<std::int16_t>::max())
    ThrowBeyond16Bits();
  return static_cast<std::int16_t>(rounded);
}

// Six lock stitches on the last record: to and fro over three units.
void AddLockStitches(OneBasedList<PointStitch>& stitches) {
  // A copy, because the list grows below. From X 100 the records run 103, 100, 103, 100, 103, 100,
  // so the needle ends where it began.
  const PointStitch at = stitches[stitches.Count()];
  for (int i = 0; i < 6; ++i) {
    PointStitch lock = at;
    if (i % 2 == 0) lock.X = Coordinate(static_cast<double>(at.X) + 3);
    lock.Style = static_cast<std::uint8_t>(i % 2 == 0 ? 4 : 5);
    stitches.Add(lock);
  }
}

}  // namespace

ConversionWork::ConversionWork(PatternModel& pattern, CrossShape shape)
    : Pattern(pattern), Shape(std::move(shape)), Width(pattern.PatternWidth), Height(pattern.PatternHeight) {
  if (Width < 0) Width = 0;
  if (Height < 0) Height = 0;
  const std::size_t cells = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
  // Stays true only if, for each of the four corner values, the path has points of all the classes
  // 0, 2, 5 and 7.
  ReachesEveryCorner = true;
  for (int corner = 0; corner < 4; ++corner) {
    std::vector<std::uint8_t>& classes = ExitClasses[static_cast<std::size_t>(corner)];
    for (int k = 1; k <= Shape.PointCount; ++k) classes.push_back(ClassifyExitCorner(Shape, corner, k));
    for (const std::uint8_t wanted : {0, 2, 5, 7})
      ReachesEveryCorner = ReachesEveryCorner && std::find(classes.begin(), classes.end(), wanted) != classes.end();
  }
  Taken.assign(cells, 0);
  CellsLeft.assign(256, 0);
  // Empty cells are taken from the start, and so is every cell the grid does
  // not hold, so that only cells of a real grid are ever read unchecked.
  const bool whole_grid = !pattern.Grid.IsVirtual() && pattern.Grid.Width() >= Width && pattern.Grid.Height() >= Height;
  for (int y = 1; y <= Height; ++y)
    for (int x = 1; x <= Width; ++x) {
      const StitchCell cell = whole_grid ? pattern.Grid(x, y) : pattern.Grid.Get(x, y);
      if ((cell.TopLeft | cell.TopRight | cell.BottomLeft | cell.BottomRight) == 0)
        Taken[CellIndex(x, y)] = 1;
      else {
        CountCell(*this, cell, 1);
        ++CellsToSew;
      }
    }
}

bool ConversionWork::HoldsCurrentColor(int x, int y) const {
  const StitchCell& cell = Pattern.Grid(x, y);
  const std::uint8_t c = CurrentColor;
  return cell.TopLeft == c || cell.TopRight == c || cell.BottomLeft == c || cell.BottomRight == c;
}

void ConversionWork::ReleaseCellState() {
  // Swapping with an empty vector frees the storage, which clear() would keep.
  std::vector<std::uint8_t>().swap(Taken);
  std::vector<std::uint8_t>().swap(NeighborMasks);
  std::vector<WalkState>().swap(WalkStack);
  std::vector<FillFrame>().swap(FillStack);
  std::vector<CellRef>().swap(RegionCells);
  std::fill(CellsLeft.begin(), CellsLeft.end(), 0);
}

void StartThreadBlock(ConversionWork& work, int color) {
  OneBasedList<std::int16_t>& order = Conversion().ExportColorOrder;
  work.BlockNumber = order.Add(static_cast<std::int16_t>(color));
  work.CurrentColor = static_cast<std::uint8_t>(color);
}

bool TakeCellOfColor(ConversionWork& work, int x, int y) {
  if (!work.InGrid(x, y)) return false;
  std::uint8_t& taken = work.Taken[work.CellIndex(x, y)];
  // Taken is tested first: cells the grid does not hold are marked taken, so the unchecked read in
  // HoldsCurrentColor never meets them.
  if (taken != 0 || !work.HoldsCurrentColor(x, y)) return false;
  taken = 1;
  // The whole cell is claimed, so every colour in its quarters loses one, not just the current
  // colour.
  CountCell(work, work.Pattern.Grid(x, y), -1);
  return true;
}

void ReleaseCell(ConversionWork& work, int x, int y) {
  std::uint8_t& taken = work.Taken[work.CellIndex(x, y)];
  // Without this test a second release would count the cell twice.
  if (taken == 0) return;
  taken = 0;
  CountCell(work, work.Pattern.Grid(x, y), 1);
}

void AddEmbroideryPoint(ConversionWork& work, float x, float y) {
  OneBasedList<PointStitch>& stitches = work.Pattern.EmbroideryStitches;
  const int count = stitches.Count();
  if (count > 1) {
    const PointStitch last = stitches[count];
    // True until the first sewn point of the block sets LockedColor, so jumps before it count as
    // new too. The other two cases are the landing after a jump and a jump after a plain stitch; a
    // run that already ends in lock stitches (style 5) is not locked again within its block.
    // Markers and locks copy the last record's colour byte, so at a change they belong to the old
    // block.
    const bool new_block = work.BlockNumber != work.LockedColor;
    if (new_block || (last.Style == 1 && !work.PendingJump) || (last.Style == 0 && work.PendingJump)) {
      if (work.AddTrimMarkers) {
        stitches.Add({last.X, last.Y, last.ColorIndex, 2});
        stitches.Add({last.X, last.Y, last.ColorIndex, 3});
      }
      AddLockStitches(stitches);
    }
  }
  // At 60 units a cell, x 2.5 is stored as 150. The colour byte takes the block number, not the
  // palette index.
  const double size = work.ConversionCellSize;
  stitches.Add({Coordinate(size * static_cast<double>(x)), Coordinate(size * static_cast<double>(y)),
                static_cast<std::uint8_t>(work.BlockNumber), static_cast<std::uint8_t>(work.PendingJump ? 1 : 0)});
  work.LastPointX = x;
  work.LastPointY = y;
  // A block's first sewn point gets its locks after it; a jump does not count, so the tie-in waits
  // for a real stitch.
  if (work.BlockNumber != work.LockedColor && !work.PendingJump) {
    AddLockStitches(stitches);
    work.LockedColor = work.BlockNumber;
  }
  work.PendingJump = false;
}
