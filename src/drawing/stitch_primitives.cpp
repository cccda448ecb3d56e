// Stitch boxes, petite crosses and stepped triangles.
#include "drawing/drawing_primitives.h"
#include "services/render_settings.h"

// The function-local static gives every caller the same state, so what BeginSymbolFont stores
// stays in place for later DrawSymbol calls until EndSymbolFont.
PrimitiveState& Primitives() {
  static PrimitiveState state;
  return state;
}

void DrawStitchBox(DrawingSurface& surface, const PatternModel& pattern,
                   float x, float y, float w, float h, std::int16_t color_index) {
  const PaletteEntry& entry = pattern.Palette.at(color_index);
  // The fill comes before both early returns, so a narrow box still gets its colour.
  surface.FilledBox(x, y, x + w, y + h, entry.FillColor);
  // Boxes narrower than two pixels would be all edge.
  if (w >= -29 && w <= 29) return;
  if (EmbossEffect() == 0 || RenderMode() == 2) return;
  const float px = surface.TwipsPerPixelX();
  const float py = surface.TwipsPerPixelY();
  // The edge lies one pixel inside the box. Each LineTo goes on from where the stroke before it
  // ended, so the four strokes must keep this order.
  surface.Line(x + w - px, y + py, x + px, y + py, entry.LightEdgeColor);
  surface.LineTo(x + px, y + h - py, entry.LightEdgeColor);
  surface.LineTo(x + w - px, y + h - py, entry.DarkEdgeColor);
  surface.LineTo(x + w - px, y + py, entry.DarkEdgeColor);
}

void DrawStitchCross(DrawingSurface& surface, float x, float y, float w, float h, Color color) {
  const std::int16_t width = surface.State().DrawWidth;
  surface.SetDrawWidth(2);
  surface.Line(x, y, x + w, y + h, color);
  surface.Line(x + w, y, x, y + h, color);
  surface.SetDrawWidth(width);
}

namespace {
float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }
}  // namespace

// The right angle is at (x, y) and the legs are 2w and 2h long; a negative w or h mirrors the
// triangle.
void DrawSteppedTriangle(DrawingSurface& surface, const PatternModel& pattern,
                         float x, float y, float w, float h, std::int16_t color_index, std::int16_t detail_flags) {
  const PaletteEntry& entry = pattern.Palette.at(color_index);
  const Color color = color_index == 0 ? surface.ForeColor() : entry.FillColor;
  if (detail_flags & 1) surface.FilledBox(x, y, x + w, y + h, color);
  // Each finer flag adds box pairs that reach the hypotenuse at f and 2 - f.
  float d = 0.5f;
  for (int flag = 2; flag <= 32; flag <<= 1, d *= 0.5f) {
    if (!(detail_flags & flag)) continue;
    // For flag 4, d is 0.25 and f takes 0.25, 0.5 and 0.75. Steps that are powers of two add up
    // exactly, so the last f meets 1 - d.
    for (float f = d; f <= 1 - d; f += d) {
      surface.FilledBox(x, y, x + f * w, y + (2 - f) * h, color);
      surface.FilledBox(x, y, x + (2 - f) * w, y + f * h, color);
    }
  }
  if (color_index == 0 || EmbossEffect() == 0) return;
  const float sx = Sign(w);
  const float sy = Sign(h);
  const float cx = x + sx * surface.TwipsPerPixelX();
  const float cy = y + sy * surface.TwipsPerPixelY();
  // With w = 150 and 15 twips per pixel the edge starts at x + 15 and is 270 long, ending one
  // pixel before the tip at x + 300.
  const float leg_w = 2 * (w - sx * surface.TwipsPerPixelX());
  const float leg_h = 2 * (h - sy * surface.TwipsPerPixelY());
  surface.Line(cx, cy, cx + leg_w, cy, sy == -1 ? entry.DarkEdgeColor : entry.LightEdgeColor);
  surface.Line(cx, cy, cx, cy + leg_h, sx == -1 ? entry.DarkEdgeColor : entry.LightEdgeColor);
}
