// The layers placed in half cells: shape marks under the cells, colour
// blocks over them, and the back stitches, French knots and beads of a chart.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/numbers.h"
#include "drawing/chart_context.h"
#include "drawing/drawing_primitives.h"
#include "model/color_arithmetic.h"
#include "model/display_colors.h"

// Draws what is placed in half cells: marks, colour blocks, back stitches, knots and beads.
// Positions go through ctx.X and ctx.Y to surface coordinates, and items that ctx.Reaches rejects
// are skipped. DrawStitchLineLayer sets up pen, symbol font and fill, then runs back stitches,
// knots and beads in that order, each relying on the surface state the step before leaves.
// KnotSize gives the base radius for knots and beads: a quarter cell but at least 15, a quarter
// more for lines wider than 1. A half cell of 60 with line width 3 gives 30 * 1.25 = 37.5.
float KnotSize(float half_cell, std::int16_t base_line_width) {
  return std::max(half_cell * 0.5f, 15.0f) * (base_line_width > 1 ? 1.25f : 1.0f);
}

// With two passes, the second draws a thinner or smaller shape in display colour 5 over the first,
// so the first stays visible round it. This needs the emboss effect, a base line width of exactly
// 3 and a render mode other than 2.
int ReliefPassCount(const ChartContext& ctx) {
  return ctx.EmbossEffect > 0 && ctx.BaseLineWidth == 3 && ctx.RenderMode != 2 ? 2 : 1;
}

// Kind 1 is drawn as a rectangle; other kinds become the ellipse that fits the same box.
void DrawShapeMarks(ChartContext& ctx) {
  DrawingSurface& picture = *ctx.Picture;
  const float h = ctx.HalfCell;
  for (const ShapeMark& mark : ctx.Pattern->ShapeMarks) {
    if (!ctx.Reaches(ctx.X(mark.X1), ctx.Y(mark.Y1), ctx.X(mark.X2), ctx.Y(mark.Y2))) continue;
    if (mark.ShapeKind == 1) {
      picture.Box(ctx.X(mark.X1), ctx.Y(mark.Y1), ctx.X(mark.X2), ctx.Y(mark.Y2), kBlack);
      continue;
    }
    // A box without width or height has no inscribed ellipse (its aspect
    // would be 0 or undefined): it is drawn as the line it is.
    if (mark.X1 == mark.X2 || mark.Y1 == mark.Y2) {
      picture.Line(ctx.X(mark.X1), ctx.Y(mark.Y1), ctx.X(mark.X2), ctx.Y(mark.Y2), kBlack);
      continue;
    }
    const float rx = static_cast<float>(std::abs(mark.X2 - mark.X1)) * 0.5f * h;
    const float ry = static_cast<float>(std::abs(mark.Y2 - mark.Y1)) * 0.5f * h;
    // Whole twips of the single-precision centre; 32 bits, since a late page
    // or a large zoom puts centres far outside the 16-bit range.
    const auto cx = static_cast<std::int32_t>(
        RoundHalfEven(static_cast<float>(mark.X1 + mark.X2) * 0.5f * h + ctx.X0));
    const auto cy = static_cast<std::int32_t>(
        RoundHalfEven(static_cast<float>(mark.Y1 + mark.Y2) * 0.5f * h + ctx.Y0));
    // Circle takes the longer half axis as radius and height over width as aspect. Corners (2, 2)
    // and (8, 4) with a half cell of 60 give rx 180 and ry 60, so radius 180 and aspect 1/3. The
    // flat boxes handled above would make rx or ry zero here.
    picture.Circle(static_cast<float>(cx), static_cast<float>(cy), rx > ry ? rx : ry, kBlack, ry / rx);
  }
}

void DrawColorBlocks(ChartContext& ctx) {
  for (const ColorBlock& block : ctx.Pattern->ColorBlocks)
    if (ctx.Reaches(ctx.X(block.X1), ctx.Y(block.Y1), ctx.X(block.X2), ctx.Y(block.Y2)))
      ctx.Picture->Box(ctx.X(block.X1), ctx.Y(block.Y1), ctx.X(block.X2), ctx.Y(block.Y2), block.DisplayColor);
}

namespace {

void DrawBackStitches(ChartContext& ctx, int passes) {
  DrawingSurface& picture = *ctx.Picture;
  for (const BackStitch& s : ctx.Pattern->BackStitches) {
    if (!ctx.Reaches(ctx.X(s.X1), ctx.Y(s.Y1), ctx.X(s.X2), ctx.Y(s.Y2))) continue;
    const PaletteEntry& entry = ctx.Pattern->Palette.at(s.ColorIndex);
    for (int pass = 1; pass <= passes; ++pass) {
      picture.SetDrawWidth(pass == 1 ? ctx.BaseLineWidth : std::int16_t{1});
      const Color color = DisplayColor(entry, pass == 1 ? ctx.LineSlot : 5);
      DrawStyledLine(picture, ctx.CellSize, ctx.X(s.X1), ctx.Y(s.Y1), ctx.X(s.X2), ctx.Y(s.Y2), color, s.Style);
    }
    ctx.ProgressRefresh();
  }
  // A second pass leaves the width at 1; the outlines of knots and beads need the base width
  // again.
  picture.SetDrawWidth(ctx.BaseLineWidth);
}

// Radius and aspect of the knot styles drawn as ellipses (0..3).
void KnotEllipse(std::uint8_t style, float r0, float& radius, float& aspect) {
  // Aspect 2 stands upright and 0.5 lies flat; both are r0 by 2 * r0 in half axes. Style 1 stays
  // at 15 whatever the zoom.
  switch (style) {
    case 0: radius = r0; aspect = 1; break;
    case 1: radius = 15; aspect = 1; break;
    case 2: radius = 2 * r0; aspect = 2; break;
    default: radius = 2 * r0; aspect = 0.5f; break;
  }
}

void DrawKnots(ChartContext& ctx, int passes, float r0) {
  DrawingSurface& picture = *ctx.Picture;
  // One outline, 1.5 times the base radius, is built before the loop and serves all knots; the
  // shared copy is emptied after it.
  BuildKnotOutline(r0 * 1.5f);
  for (const PointStitch& knot : ctx.Pattern->FrenchKnots) {
    const float x = ctx.X(knot.X), y = ctx.Y(knot.Y);
    if (!ctx.Reaches(x, y)) continue;
    const PaletteEntry& entry = ctx.Pattern->Palette.at(knot.ColorIndex);
    const std::uint8_t s = knot.Style;
    // Styles 0 and 1 are filled in any case; the others are filled only when symbols are shown.
    picture.SetFillStyle(ctx.SymbolsOn || s <= 1 ? kFillSolid : kFillTransparent);
    if (s >= 4) {
      const std::int16_t mirror = s == 5 ? -1 : 1;
      for (int pass = 1; pass <= passes; ++pass) {
        const Color color = DisplayColor(entry, pass == 1 ? ctx.LineSlot : 5);
        picture.SetFillColor(color);
        DrawKnot(picture, x, y, mirror, color, static_cast<std::int16_t>(pass));
      }
    } else {
      float radius = 0, aspect = 1;
      KnotEllipse(s, r0, radius, aspect);
      for (int pass = 1; pass <= passes; ++pass) {
        const Color color = DisplayColor(entry, pass == 1 ? ctx.LineSlot : 5);
        // The fill colour is set in the first pass only, so the second, at 0.7 of the radius,
        // changes just the ring's colour.
        if (pass == 1) picture.SetFillColor(color);
        picture.Circle(x, y, pass == 1 ? radius : 0.7f * radius, color, aspect);
      }
    }
    if (ctx.SymbolsOn) DrawSymbol(*ctx.Pattern, ctx.X(knot.X - 0.5f), ctx.Y(knot.Y - 0.5f), knot.ColorIndex, 2, 4);
    ctx.ProgressRefresh();
  }
  Primitives().KnotOutline.clear();
  // DrawBeads sets no fill style of its own and depends on this solid fill, even when the pattern
  // has no knots.
  picture.SetFillStyle(kFillSolid);
}

// With aspect 1.5 the radius rb is the upright half axis. As rb is 1.5 times the knot radius, a
// bead is as wide as a plain round knot but half as tall again.
void DrawBeads(ChartContext& ctx, int passes, float rb) {
  DrawingSurface& picture = *ctx.Picture;
  for (const PointStitch& bead : ctx.Pattern->Beads) {
    const float x = ctx.X(bead.X), y = ctx.Y(bead.Y);
    if (!ctx.Reaches(x, y)) continue;
    const PaletteEntry& entry = ctx.Pattern->Palette.at(bead.ColorIndex);
    for (int pass = 1; pass <= passes; ++pass) {
      const Color color = DisplayColor(entry, pass == 1 ? ctx.LineSlot : 5);
      if (pass == 1) picture.SetFillColor(color);
      picture.Circle(x, y, pass == 1 ? rb : 0.7f * rb, color, 1.5f);
    }
    if (ctx.SymbolsOn) DrawSymbol(*ctx.Pattern, ctx.X(bead.X - 0.5f), ctx.Y(bead.Y - 0.5f), bead.ColorIndex, 2, 4);
    ctx.ProgressRefresh();
  }
}

}  // namespace

void DrawStitchLineLayer(ChartContext& ctx) {
  DrawingSurface& picture = *ctx.Picture;
  const int passes = ReliefPassCount(ctx);
  const float r0 = KnotSize(ctx.HalfCell, ctx.BaseLineWidth);
  picture.SetDrawWidth(ctx.BaseLineWidth);
  // The symbol font stays open until the beads are done, since both knots and beads may draw
  // symbols with it.
  BeginSymbolFont(picture, ctx.CellSize, ctx.CellSize);
  picture.SetFillStyle(kFillTransparent);
  DrawBackStitches(ctx, passes);
  DrawKnots(ctx, passes, r0);
  DrawBeads(ctx, passes, r0 * 1.5f);
  EndSymbolFont();
}
