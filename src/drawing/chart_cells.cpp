// The stitch grid, cell by cell in an inward spiral.
#include <algorithm>

#include "drawing/chart_context.h"
#include "drawing/drawing_primitives.h"
#include "model/cell_classification.h"
#include "model/display_colors.h"

std::int16_t TriangleDetailMask(float half_cell) {
  std::int16_t mask = 0;
  float limit = 15;
  for (std::int16_t bit = 1; bit <= 32; bit <<= 1, limit *= 2)
    if (half_cell >= limit) mask |= bit;
  return mask;
}

namespace {

std::uint8_t QuarterIndex(const StitchCell& cell, int q) {
  switch (q) {
    case 0: return cell.TopLeft;
    case 1: return cell.TopRight;
    case 2: return cell.BottomLeft;
    default: return cell.BottomRight;
  }
}

class CellPainter {
 public:
  CellPainter(ChartContext& ctx, const StitchCell& cell, float left, float top)
      : ctx_(ctx), cell_(cell), l_(left), t_(top) {}

  void Draw(std::int16_t kind) {
    const CellParts& parts = CellPartList();
    const std::int16_t mask = parts[0];
    const bool part1 = parts[-1] > 1 && parts[1] != 0;
    switch (kind) {
      case kCellFull: FullBox(); break;
      case kCellThreeQuarter012: Triangles(0, 3, part1); break;
      case kCellThreeQuarter013: Triangles(1, 2, part1); break;
      case kCellThreeQuarter023: Triangles(2, 1, part1); break;
      case kCellThreeQuarter123: Triangles(3, 0, part1); break;
      case kCellHalfFalling:
        QuarterBox(0);
        QuarterBox(3);
        ExtraQuarterBoxes(parts);
        break;
      case kCellHalfRising:
        QuarterBox(1);
        QuarterBox(2);
        ExtraQuarterBoxes(parts);
        break;
      case kCellQuarter0: Quarter(mask == 0 || mask == 9, 0, 3, part1, mask); break;
      case kCellQuarter0 + 1: Quarter(mask == 0 || mask == 6, 1, 2, part1, mask); break;
      case kCellQuarter0 + 2: Quarter(mask == 0, 2, 1, part1, mask); break;
      case kCellQuarter0 + 3: Quarter(mask == 0, 3, 0, part1, mask); break;
      case kCellMixed:
        for (int q = 0; q < 4; ++q) {
          if (QuarterIndex(cell_, q) == 0) continue;
          if (cell_.FormFlags & (1 << q))
            PetiteCross(q);
          else
            QuarterBox(q);
        }
        break;
      default: break;  // empty, or a kind the display never asks for
    }
  }

 private:
  void FullBox() {
    const std::int16_t index = cell_.TopLeft;
    if (ctx_.BoxesOn) DrawStitchBox(*ctx_.Picture, *ctx_.Pattern, l_, t_, ctx_.CellSize, ctx_.CellSize, index);
    if (ctx_.SymbolsOn) DrawSymbol(*ctx_.Pattern, l_, t_, index, 1, 3);
  }

  // Corner and signed extents of the triangle of quarter q.
  void TriangleGeometry(int q, float& x, float& y, float& w, float& h) const {
    const float half = ctx_.HalfCell;
    x = (q % 2 == 0) ? l_ : l_ + ctx_.CellSize;
    y = (q / 2 == 0) ? t_ : t_ + ctx_.CellSize;
    w = (q % 2 == 0) ? half : -half;
    h = (q / 2 == 0) ? half : -half;
  }

  void Triangle(int q) {
    const std::int16_t index = QuarterIndex(cell_, q);
    if (ctx_.BoxesOn) {
      float x, y, w, h;
      TriangleGeometry(q, x, y, w, h);
      DrawSteppedTriangle(*ctx_.Picture, *ctx_.Pattern, x, y, w, h, index, ctx_.DetailMask);
    }
    if (ctx_.SymbolsOn) DrawSymbol(*ctx_.Pattern, QuarterX(q), QuarterY(q), index, 2, 3);
  }

  void Triangles(int first, int second, bool with_second) {
    Triangle(first);
    if (with_second) Triangle(second);
  }

  void Quarter(bool as_triangles, int first, int second, bool part1, std::int16_t mask) {
    if (as_triangles) {
      Triangles(first, second, part1);
      return;
    }
    for (int q = 0; q < 4; ++q)
      if (mask & (1 << q)) QuarterBox(q);
  }

  // The quarters beside a half stitch, in the order the part list holds
  // them; the list is packed, so part 1 is whichever extra quarter comes
  // first, not a particular one.
  void ExtraQuarterBoxes(const CellParts& parts) {
    for (int i = 1; i < parts[-1]; ++i)
      if (parts[i] >= kCellQuarter0 && parts[i] <= kCellQuarter0 + 3) QuarterBox(parts[i] - kCellQuarter0);
  }

  float QuarterX(int q) const { return l_ + static_cast<float>(q % 2) * ctx_.HalfCell; }
  float QuarterY(int q) const { return t_ + static_cast<float>(q / 2) * ctx_.HalfCell; }

  void QuarterBox(int q) {
    const std::int16_t index = QuarterIndex(cell_, q);
    if (ctx_.BoxesOn)
      DrawStitchBox(*ctx_.Picture, *ctx_.Pattern, QuarterX(q), QuarterY(q), ctx_.HalfCell, ctx_.HalfCell, index);
    if (ctx_.SymbolsOn) DrawSymbol(*ctx_.Pattern, QuarterX(q), QuarterY(q), index, 2, 3);
  }

  void PetiteCross(int q) {
    float x, y, w, h;
    TriangleGeometry(q, x, y, w, h);
    const PaletteEntry& entry = ctx_.Pattern->Palette.at(QuarterIndex(cell_, q));
    DrawStitchCross(*ctx_.Picture, x, y, w, h, DisplayColor(entry, ctx_.LineSlot));
  }

  ChartContext& ctx_;
  const StitchCell& cell_;
  float l_;
  float t_;
};

// Draws the cell (c, r) whose top-left corner is (left, top); true when it
// held a stitch.
bool DrawCell(ChartContext& ctx, int c, int r, float left, float top) {
  const StitchCell cell = ctx.Pattern->Grid.Get(c, r);
  if (cell.IsEmpty()) return false;
  const std::int16_t kind = ClassifyCellStitches(cell, ctx.ClassifyFlags);
  if (kind == kCellEmpty) return false;
  CellPainter(ctx, cell, left, top).Draw(kind);
  return true;
}

// The steps i (0 <= i < count) of a run from `start` stepping by `step` that
// land in first..last, as [from, to); empty when from >= to.
void StepsWithin(int start, int step, int count, int first, int last, int& from, int& to) {
  if (step == 0) {
    from = 0;
    to = start >= first && start <= last ? count : 0;
  } else if (step > 0) {
    from = std::max(0, first - start);
    to = std::min(count, last - start + 1);
  } else {
    from = std::max(0, start - last);
    to = std::min(count, start - first + 1);
  }
}

// One straight run of a ring: count cells from (c, r), stepping by (dc, dr).
// The corner is placed once and then moved a cell at a time, so that every
// cell of a run lands exactly one cell size from its neighbour. Only the
// cells that can reach the picture are drawn; the corner still moves over
// the others step by step, so that each cell lands where the whole walk
// puts it.
bool DrawRun(ChartContext& ctx, int c, int r, int count, int dc, int dr) {
  int from_c = 0, to_c = 0, from_r = 0, to_r = 0;
  StepsWithin(c, dc, count, ctx.FirstColumn, ctx.LastColumn, from_c, to_c);
  StepsWithin(r, dr, count, ctx.FirstRow, ctx.LastRow, from_r, to_r);
  const int from = std::max(from_c, from_r), to = std::min(to_c, to_r);
  if (from >= to) return false;
  float left = ctx.X0 + static_cast<float>(c - 1) * ctx.CellSize;
  float top = ctx.Y0 + static_cast<float>(r - 1) * ctx.CellSize;
  for (int i = 0; i < from; ++i) {
    left += static_cast<float>(dc) * ctx.CellSize;
    top += static_cast<float>(dr) * ctx.CellSize;
  }
  c += from * dc;
  r += from * dr;
  bool drawn = false;
  for (int i = from; i < to; ++i, c += dc, r += dr) {
    drawn |= DrawCell(ctx, c, r, left, top);
    left += static_cast<float>(dc) * ctx.CellSize;
    top += static_cast<float>(dr) * ctx.CellSize;
  }
  return drawn;
}

}  // namespace

void DrawCells(ChartContext& ctx) {
  const int width = ctx.Pattern->PatternWidth;
  const int height = ctx.Pattern->PatternHeight;
  // Ring by ring from the outside in, so that a slow picture fills from its
  // edges towards the centre.
  for (int k = 0;; ++k) {
    const int left = 1 + k, right = width - k, top = 1 + k, bottom = height - k;
    if (left > right || top > bottom) break;
    bool drawn = DrawRun(ctx, left, top, right - left + 1, 1, 0);
    drawn |= DrawRun(ctx, right, top + 1, bottom - top, 0, 1);
    if (bottom > top) drawn |= DrawRun(ctx, right - 1, bottom, right - left, -1, 0);
    if (right > left) drawn |= DrawRun(ctx, left, bottom - 1, bottom - top - 1, 0, -1);
    if (drawn) ctx.ProgressRefresh();
  }
}
