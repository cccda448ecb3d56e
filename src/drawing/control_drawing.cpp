/*
 * Draws interface decorations by borrowing the surface's own state: each drawing function changes
 * pen or colour settings and restores them before it returns. Border and focus rectangles are
 * worked out in whole pixels and scaled by the surface's twips per pixel only when drawn. The two
 * rectangle helpers follow different conventions: the border's right and bottom are themselves
 * drawn, the focus cue's are exclusive, so their results are not interchangeable.
 */
#include "drawing/control_drawing.h"

#include <array>
#include <cmath>

#include "base/twips_geometry.h"
#include "drawing/system_colors.h"
#include "model/color_arithmetic.h"

namespace {

struct PixelPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

// A line of the border as the system draws it: from the current point to
// the pixel before the end point (border lines are straight), which becomes
// the current point.
class BorderPen {
 public:
  explicit BorderPen(DrawingSurface& surface) : surface_(surface) {}
  void MoveTo(std::int32_t x, std::int32_t y) { at_ = {x, y}; }
  void LineTo(std::int32_t x, std::int32_t y, Color color) {
    // Stops one pixel short on the axis that moves: a stroke from x 10 to 0 ends at 1, leaving the
    // corner to the next stroke and its colour.
    const std::int32_t last_x = x == at_.X ? x : x - (x > at_.X ? 1 : -1);
    const std::int32_t last_y = y == at_.Y ? y : y - (y > at_.Y ? 1 : -1);
    if (x != at_.X || y != at_.Y) {
      const float tx = surface_.TwipsPerPixelX();
      const float ty = surface_.TwipsPerPixelY();
      surface_.Line(static_cast<float>(at_.X) * tx, static_cast<float>(at_.Y) * ty, static_cast<float>(last_x) * tx,
                    static_cast<float>(last_y) * ty, color);
    }
    at_ = {x, y};
  }

 private:
  DrawingSurface& surface_;
  PixelPoint at_;
};

// Outer top-left, outer bottom-right, inner top-left, inner bottom-right.
constexpr std::array<std::array<int, 4>, 3> kBorderColors{{
    {system_color::k3DLight, system_color::k3DDarkShadow, system_color::kButtonHighlight,
     system_color::kButtonShadow},
    {system_color::kButtonShadow, system_color::kButtonHighlight, system_color::kButtonHighlight,
     system_color::kButtonShadow},
    {system_color::kButtonShadow, system_color::kButtonHighlight, system_color::k3DDarkShadow,
     system_color::k3DLight},
}};

}  // namespace

void Draw3DBorder(DrawingSurface& surface, const LongRect& r, std::int16_t style) {
  // Keeps style - 1 within the three rows of the colour table.
  if (style < kBorderRaised || style > kBorderSunken) return;
  const auto& colors = kBorderColors[static_cast<std::size_t>(style - 1)];
  SurfaceState& state = surface.State();
  const Color saved_color = state.ForeColor;
  const std::int16_t saved_width = state.DrawWidth;
  surface.SetDrawWidth(1);
  BorderPen pen(surface);
  const auto use = [&surface](int index) {
    surface.SetForeColor(GetSysColor(index));
    return surface.ForeColor();
  };

  Color color = use(colors[0]);
  pen.MoveTo(r.Right, r.Top);
  pen.LineTo(r.Left, r.Top, color);
  pen.LineTo(r.Left, r.Bottom, color);
  color = use(colors[1]);
  pen.LineTo(r.Right, r.Bottom, color);
  // The closing stroke stops at Top + 1, so the top-right corner keeps the first colour, while the
  // bottom-left one has taken the second.
  pen.LineTo(r.Right, r.Top, color);
  color = use(colors[2]);
  pen.MoveTo(r.Right - 1, r.Top + 1);
  pen.LineTo(r.Left + 1, r.Top + 1, color);
  pen.LineTo(r.Left + 1, r.Bottom - 1, color);
  color = use(colors[3]);
  pen.LineTo(r.Right - 1, r.Bottom - 1, color);
  pen.LineTo(r.Right - 1, r.Top + 1, color);

  state.ForeColor = saved_color;
  state.DrawWidth = saved_width;
}

LongRect SunkenBorderRect(float width, float height, float twips_per_pixel_x, float twips_per_pixel_y) {
  // Less one because the edges are drawn: 100 pixels across gives Right = 99.
  return {0, 0, TwipsPixels(width, twips_per_pixel_x) - 1, TwipsPixels(height, twips_per_pixel_y) - 1};
}

// Rounds down, so 0.996 gives 99 and 100 appears only once the fraction reaches 1.
int ProgressPercent(float fraction) { return static_cast<int>(std::floor(fraction * 100.0f)); }

void DrawProgressBar(DrawingSurface& surface, float fraction) {
  const std::string text = std::to_string(ProgressPercent(fraction)) + "%";
  // The fore colour is the bar's colour on entry; it must be restored after the text, or the next
  // call would draw the bar in the text's colour.
  const Color bar = surface.ForeColor();
  const float bar_width = surface.Width() * fraction;
  surface.FilledBox(0, 0, bar_width, surface.Height(), bar);
  surface.SetForeColor(ContrastBlackOrWhite(bar));
  surface.SetCurrentPoint((bar_width - surface.TextWidth(text)) * 0.5f, 15);
  surface.PrintText(text);
  surface.SetForeColor(bar);
}

LongRect FocusCueRect(float left, float top, float width, float height, float twips_per_pixel_x,
                      float twips_per_pixel_y) {
  LongRect r;
  r.Left = TwipsPixels(left, twips_per_pixel_x) - 2;
  // Four makes up for the two pixels Left moved out and adds two on the right: a control at pixel
  // 10, 50 wide, gives 8 to 62.
  r.Right = r.Left + TwipsPixels(width, twips_per_pixel_x) + 4;
  r.Top = TwipsPixels(top, twips_per_pixel_y) - 2;
  r.Bottom = r.Top + TwipsPixels(height, twips_per_pixel_y) + 4;
  return r;
}

void DrawFocusRectangle(DrawingSurface& surface, const LongRect& r) {
  const SurfaceState saved = surface.State();
  surface.SetDrawWidth(1);
  surface.SetDrawStyle(kLineDot);
  // XOR with white inverts the pixels, so drawing the same rectangle again erases it.
  surface.SetDrawMode(kDrawXorPen);
  surface.SetFillStyle(kFillTransparent);
  const float tx = surface.TwipsPerPixelX();
  const float ty = surface.TwipsPerPixelY();
  surface.Box(static_cast<float>(r.Left) * tx, static_cast<float>(r.Top) * ty, static_cast<float>(r.Right - 1) * tx,
              static_cast<float>(r.Bottom - 1) * ty, kWhite);
  surface.State() = saved;
}
