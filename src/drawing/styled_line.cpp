// Back-stitch lines in their seven styles.
#include <cmath>
#include <utility>

#include "base/numbers.h"
#include "drawing/drawing_primitives.h"

void DrawStyledLine(DrawingSurface& surface, float cell_size, float x1, float y1, float x2, float y2, Color color,
                    std::uint8_t line_style) {
  const float b = surface.State().DrawWidth >= 2 ? 15.0f : 0.0f;
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  int style = line_style;
  // Styles above 6 have no pattern of their own: they are drawn solid.
  const bool plain = cell_size < 45 || style == 0 || style > 6;
  if (plain || style == 4) surface.Line(x1, y1, x2, y2, color);
  if (plain) return;

  float step = 0;
  float offset = 0;
  float half_width = 0;
  switch (style) {
    case 1: step = 45 + b; break;
    case 2: step = 45 + 2 * b; break;
    case 3:
      step = 45 + b;
      offset = 15;
      if (b != 0) style = 1;  // wide pens give plain dashes
      break;
    case 4:
      step = 0.5f * cell_size;
      half_width = 0.4f * cell_size;
      break;
    case 5:
      step = 0.1f * cell_size;
      half_width = 0.3f * cell_size;
      break;
    default:
      step = 60;
      offset = 30;
      half_width = 30;
      break;
  }

  float ux, uy, length;
  if (y1 == y2) {
    ux = 1;
    uy = 0;
    length = x2 - x1;
  } else if (x1 == x2) {
    if (y1 > y2) std::swap(y1, y2);
    ux = 0;
    uy = 1;
    length = std::fabs(y2 - y1);
  } else {
    const float a = std::atan((y2 - y1) / (x2 - x1));
    ux = std::cos(a);
    uy = std::sin(a);
    length = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  }
  // A line of more than a million pattern steps (kilometres on paper) is drawn
  // solid: a hostile zoom must not make millions of strokes.
  constexpr float kMaxPatternSteps = 1 << 20;
  if (length / step > kMaxPatternSteps) {
    if (style != 4) surface.Line(x1, y1, x2, y2, color);
    return;
  }
  // The normal (-sin a, cos a).
  const float nx = -uy;
  const float ny = ux;
  auto px = [&](float t) { return x1 + t * ux; };
  auto py = [&](float t) { return y1 + t * uy; };
  auto tick = [&](float t, float k) {
    surface.Line(px(t) + k * nx, py(t) + k * ny, px(t) - k * nx, py(t) - k * ny, color);
  };

  bool toggle = false;
  for (float t = 0; t <= length; t += step) {
    switch (style) {
      case 1:
        if (!toggle && t < length - step) surface.Line(px(t), py(t), px(t + step), py(t + step), color);
        break;
      case 2: surface.Dot(px(t), py(t), color); break;
      case 3:
        if (toggle)
          surface.Dot(px(t + offset), py(t + offset), color);
        else if (t < length - step)
          surface.Line(px(t), py(t), px(t + step), py(t + step), color);
        break;
      case 4: tick(t, half_width); break;
      case 5:
        if (t == 0) {
          surface.SetCurrentPoint(x1, y1);
        } else if (t == length) {
          surface.LineTo(x2, y2, color);
        } else {
          // t, a distance in twips, is taken as an angle in radians.
          const float a = static_cast<float>(RoundHalfEven(half_width * std::cos(t)));
          surface.LineTo(px(t) + a * nx, py(t) + a * ny, color);
        }
        break;
      default:
        if (toggle && t < length - step) {
          surface.Line(px(t), py(t), px(t + step), py(t + step), color);
          tick(t + offset, half_width);
        }
        break;
    }
    toggle = !toggle;
    if (t + step == t) break;  // a line so long that the step no longer counts
  }
}
