// The tilted ovals of French knots.
#include <cmath>

#include "drawing/drawing_primitives.h"
#include "services/render_settings.h"

void BuildKnotOutline(float radius) {
  auto& outline = Primitives().KnotOutline;
  outline.assign(181, {});
  // One point every 2 degrees; the last one, at 360 degrees, closes the oval.
  // The long axis points 75 degrees from the x axis toward +y.
  for (int k = 0; k <= 180; ++k) {
    const float theta = static_cast<float>(2 * k) * 0.0174533f;
    const float c = 1.4f * radius * std::cos(theta);
    const float d = 0.7f * radius * std::sin(theta);
    KnotOutlinePoint& p = outline[k];
    p.OuterX = 0.258819f * c - 0.965926f * d;
    p.OuterY = 0.965926f * c + 0.258819f * d;
    const float ci = c * 0.8f;
    const float di = d * 0.8f;
    p.InnerX = 0.258819f * ci - 0.965926f * di;
    p.InnerY = 0.965926f * ci + 0.258819f * di;
  }
}

void DrawKnot(DrawingSurface& surface, float x, float y, std::int16_t mirror,
              Color color, std::int16_t ring) {
  const auto& outline = Primitives().KnotOutline;
  const bool spokes = RenderMode() == 1 || RenderMode() == 2;
  for (std::size_t k = 0; k < outline.size(); ++k) {
    const KnotOutlinePoint& p = outline[k];
    const float px = x + mirror * (ring == 2 ? p.InnerX : p.OuterX);
    const float py = y + (ring == 2 ? p.InnerY : p.OuterY);
    if (spokes)
      surface.Line(x, y, px, py, color);
    else if (k == 0)
      surface.SetCurrentPoint(px, py);
    else
      surface.LineTo(px, py, color);
  }
}
