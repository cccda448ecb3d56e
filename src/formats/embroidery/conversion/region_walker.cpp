#include "formats/embroidery/conversion/region_walker.h"

#include <algorithm>

namespace {

// The moves of the walk, by resume code 1..8 (element code - 1): two for
// each corner class, tried in this order.
struct Move {
  std::uint8_t ExitClass;
  std::uint8_t Bit;
  int Dx;
  int Dy;
  std::uint8_t EntryCorner;  // the corner of the new cell on the needle
};
constexpr std::array<Move, 8> kMoves{{
    {0, 1, -1, -1, kCornerBottomRight},
    {0, 2, 0, -1, kCornerBottomLeft},
    {2, 4, 1, -1, kCornerBottomLeft},
    {2, 16, 1, 0, kCornerTopLeft},
    {5, 8, -1, 0, kCornerBottomRight},
    {5, 32, -1, 1, kCornerTopRight},
    {7, 64, 0, 1, kCornerTopRight},
    {7, 128, 1, 1, kCornerTopLeft},
}};

// The first move of a corner class (its resume code) and its tried bit.
int FirstMoveOf(std::uint8_t exit_class) {
  switch (exit_class) {
    case 0: return 1;
    case 2: return 3;
    case 5: return 5;
    default: return 7;
  }
}
std::uint8_t TriedBitOf(std::uint8_t exit_class) {
  switch (exit_class) {
    case 0: return 1;
    case 2: return 2;
    case 5: return 4;
    default: return 8;
  }
}

}  // namespace

void ClearNeighborMasks(ConversionWork& work) {
  // SewRegion zeroes every mask it filled, so the grid is clear between
  // regions and need not be cleared again for each colour.
  const std::size_t cells = static_cast<std::size_t>(work.Width) * static_cast<std::size_t>(work.Height);
  if (work.NeighborMasks.size() != cells) work.NeighborMasks.assign(cells, 0);
}

bool ComputeNeighborMask(ConversionWork& work, int x, int y) {
  // Claiming the cell itself matters only for a region's start cell, which
  // the search that found it left free.
  TakeCellOfColor(work, x, y);
  std::uint8_t mask = 0;
  for (const Direction& d : kDirections)
    if (TakeCellOfColor(work, x + d.Dx, y + d.Dy)) mask |= d.Bit;
  work.NeighborMasks[work.CellIndex(x, y)] = mask;
  if (!work.ReachesEveryCorner) work.RegionCells.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
  return mask != 0;
}

void FloodFillRegion(ConversionWork& work, int x, int y) {
  // The same claims in the same order as visiting each claimed neighbour
  // recursively: a frame resumes at its next direction after its child.
  std::vector<FillFrame>& stack = work.FillStack;
  stack.clear();
  if (!ComputeNeighborMask(work, x, y)) return;
  stack.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0});
  while (!stack.empty()) {
    FillFrame& frame = stack.back();
    const std::uint8_t mask = work.NeighborMasks[work.CellIndex(frame.X, frame.Y)];
    int i = frame.NextDirection;
    while (i < 8 && (mask & kDirections[static_cast<std::size_t>(i)].Bit) == 0) ++i;
    if (i == 8) {
      stack.pop_back();
      continue;
    }
    frame.NextDirection = static_cast<std::uint8_t>(i + 1);
    const int cx = frame.X + kDirections[static_cast<std::size_t>(i)].Dx;
    const int cy = frame.Y + kDirections[static_cast<std::size_t>(i)].Dy;
    if (ComputeNeighborMask(work, cx, cy))
      stack.push_back({static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy), 0});
  }
}

bool ClearDirectionBit(ConversionWork& work, int x, int y, std::uint8_t bit) {
  std::uint8_t& mask = work.NeighborMasks[work.CellIndex(x, y)];
  if ((mask & bit) == 0) return false;
  mask = static_cast<std::uint8_t>(mask & ~bit);
  return true;
}

void WalkRegion(ConversionWork& work, int& x, int& y) {
  const CrossShape& shape = work.Shape;
  enum class Step { kStartCross, kEmit, kBranch, kAdvance };
  Step step = Step::kStartCross;
  int entry = kCornerTopLeft;
  int index = 1;
  std::uint8_t exit_class = kNoCorner;
  std::uint8_t tried = 0;
  int first_move = 0;  // 0 the class's first move, 1 only its second

  for (;;) {
    switch (step) {
      case Step::kStartCross: {
        const ShapePoint& first = shape.Point(entry, 1);
        if (static_cast<float>(x) + first.X != work.LastPointX || static_cast<float>(y) + first.Y != work.LastPointY)
          work.PendingJump = true;
        index = 1;
        tried = 0;
        step = Step::kEmit;
        break;
      }
      case Step::kEmit: {
        const ShapePoint& p = shape.Point(entry, index);
        AddEmbroideryPoint(work, static_cast<float>(x) + p.X, static_cast<float>(y) + p.Y);
        exit_class = work.ExitClasses[static_cast<std::size_t>(entry)][static_cast<std::size_t>(index - 1)];
        first_move = 0;
        step = Step::kBranch;
        break;
      }
      case Step::kBranch: {
        step = Step::kAdvance;
        if (exit_class == kNoCorner || (tried & TriedBitOf(exit_class)) != 0) break;
        const int code = FirstMoveOf(exit_class);
        for (int m = first_move; m < 2; ++m) {
          const Move& move = kMoves[static_cast<std::size_t>(code + m - 1)];
          if (!ClearDirectionBit(work, x, y, move.Bit)) continue;
          work.WalkStack.push_back({static_cast<std::uint8_t>(code + m), static_cast<std::int16_t>(x),
                                    static_cast<std::int16_t>(y), static_cast<std::int16_t>(index), exit_class,
                                    static_cast<std::uint8_t>(entry), tried});
          x += move.Dx;
          y += move.Dy;
          entry = move.EntryCorner;
          step = Step::kStartCross;
          break;
        }
        if (step != Step::kStartCross) tried |= TriedBitOf(exit_class);
        break;
      }
      case Step::kAdvance: {
        if (++index <= shape.PointCount) {
          step = Step::kEmit;
          break;
        }
        // The cross is finished: back to the cell it branched from.
        const WalkState state = work.WalkStack.back();
        work.WalkStack.pop_back();
        x = state.X;
        y = state.Y;
        index = state.PointIndex;
        exit_class = state.ExitClass;
        entry = state.EntryCorner;
        tried = state.TriedCorners;
        if (state.ResumeCode == 0) return;
        if (state.ResumeCode % 2 == 1) {
          first_move = 1;
          step = Step::kBranch;
        } else {
          tried |= TriedBitOf(exit_class);
        }
        break;
      }
    }
  }
}

void SewRegion(ConversionWork& work, int x, int y) {
  work.RegionCells.clear();
  FloodFillRegion(work, x, y);
  work.WalkStack.clear();
  work.WalkStack.push_back({0, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0, 0, 0, 0});
  work.WalkCellX = x;
  work.WalkCellY = y;
  WalkRegion(work, work.WalkCellX, work.WalkCellY);

  // Every edge the walk followed has lost its bit; a bit still set leads to
  // a cell never entered, and so does every bit below it. A shape that
  // passes all four corners follows every edge.
  if (work.ReachesEveryCorner) return;
  for (const CellRef& cell : work.RegionCells) {
    std::uint8_t& mask = work.NeighborMasks[work.CellIndex(cell.X, cell.Y)];
    for (const Direction& d : kDirections)
      if ((mask & d.Bit) != 0) ReleaseCell(work, cell.X + d.Dx, cell.Y + d.Dy);
    mask = 0;
  }
}
