#include "drawing/grid_lines.h"

#include <algorithm>
#include <cmath>

#include "model/color_arithmetic.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "services/busy_cursor.h"
#include "services/settings.h"

namespace {

constexpr float kMinScreenStep = 60;        // twips: finer grids are left out on the screen
constexpr float kMinDevicePixels = 8;       // device pixels: finer grids become an outline on pages
constexpr float kMarginBand = 144;          // twips kept clear around output pages
constexpr Color kEmbroideryGridBase = 0x909090;
constexpr std::int16_t kCentreMarkWidth = 3;
// Pixels beyond the picture a grid line may lie and still touch it: its pen
// and a pixel of rounding.
constexpr float kGridRimPixels = 8;

// Holds PreviewDrawing for the time of the grid and, once begun, the busy
// pointer, the redraw switch and the surface's line style and pen width;
// everything comes back however the drawing ends.
class GridFrame {
 public:
  GridFrame(DrawingSurface& surface, const PictureView& view)
      : surface_(surface), view_(view), was_drawing_(ChartDrawing().PreviewDrawing) {
    ChartDrawing().PreviewDrawing = true;
  }
  ~GridFrame() {
    if (begun_) {
      try {
        SetRedraw(view_.Control, true);
      } catch (...) {
        // The grid stays as drawn; the state below matters more.
      }
      surface_.SetDrawStyle(draw_style_);
      surface_.SetDrawWidth(draw_width_);
      SetBusyCursor(false);
    }
    ChartDrawing().PreviewDrawing = was_drawing_;
  }
  GridFrame(const GridFrame&) = delete;
  GridFrame& operator=(const GridFrame&) = delete;

  void Begin() {
    SetBusyCursor(true);
    draw_style_ = surface_.State().DrawStyle;
    draw_width_ = surface_.State().DrawWidth;
    begun_ = true;
  }
  void RedrawOff() { SetRedraw(view_.Control, false); }

 private:
  DrawingSurface& surface_;
  const PictureView& view_;
  bool was_drawing_;
  bool begun_ = false;
  std::int16_t draw_style_ = kLineSolid;
  std::int16_t draw_width_ = 1;
};

// Erases what ran into the outer band of an output page.
void ClearMargins(DrawingSurface& surface) {
  const float w = surface.Width(), h = surface.Height();
  const float px = MainState().TwipsPerPixelX, py = MainState().TwipsPerPixelY;
  const Color back = surface.State().BackColor;
  surface.FilledBox(0, 0, w, kMarginBand - 2 * py, back);
  surface.FilledBox(0, h, w, h + py - kMarginBand, back);
  surface.FilledBox(0, 0, kMarginBand - 2 * px, h, back);
  surface.FilledBox(w, 0, w + px - kMarginBand, h, back);
}

// Short strokes in the margins pointing at the middle column and row.
void DrawCentreMarks(DrawingSurface& surface, const PatternModel& pattern, float c, float x0, float y0,
                     Color colour) {
  const float w = surface.Width(), h = surface.Height();
  const float cx = x0 + static_cast<float>(pattern.PatternWidth) * 0.5f * c;
  const float cy = y0 + static_cast<float>(pattern.PatternHeight) * 0.5f * c;
  surface.SetDrawWidth(kCentreMarkWidth);
  surface.Line(45, cy, 99, cy, colour);
  surface.Line(w - 60, cy, w - 114, cy, colour);
  surface.Line(cx, 45, cx, 99, colour);
  surface.Line(cx, h - 60, cx, h - 114, colour);
}

Color GridBaseColor(const PatternModel& pattern) {
  const Settings& s = Setting();
  const MainWindowState& main = MainState();
  if (PrintPage().DrawingOutputPage || main.OutputTarget == 1)
    return s.TransparentBackground[1] ? kWhite : pattern.Palette[0].FillColor;
  if (s.TransparentBackground[0]) return s.BckImage.empty() ? main.ButtonFaceColor : main.TextureAverageColor;
  return pattern.IsEmbroideryPattern ? kEmbroideryGridBase : pattern.Palette[0].FillColor;
}

}  // namespace

float GridSpacing(std::int16_t mode, std::int16_t fabric_count) {
  const auto count = static_cast<float>(fabric_count);
  switch (mode) {
    case 1:
    case 5:
    case 10: return static_cast<float>(mode);
    case -1: return count * 0.5f;
    case -2: return count;
    case -3: return count / 2.54f;
    default: return 0;
  }
}

Color GridLineColor(const PatternModel& pattern) {
  const Color base = GridBaseColor(pattern);
  // A light base gets a darker grid, a dark one a lighter grid.
  return TintColor(base, ContrastBlackOrWhite(base) == kBlack ? kTintMuchDarker : kTintMuchLighter);
}

void DrawGridLines(DrawingSurface& surface, const PatternModel& pattern, const float& cell_size, float x0, float y0,
                   const PictureView& view) {
  const Settings& s = Setting();
  const int e = OutputEntry();
  const PrintPageState& page = PrintPage();
  const bool output = page.DrawingOutputPage;
  const std::int16_t mode = s.GridLines[e];
  if (mode == 0 || GridSpacing(mode, 1) == 0) {
    if (output) ClearMargins(surface);
    return;
  }

  GridFrame frame(surface, view);
  const float c = cell_size;
  const float step_x = GridSpacing(mode, pattern.FabricCountX) * c;
  const float step_y = GridSpacing(mode, pattern.FabricCountY) * c;
  if (!output && !(step_x >= kMinScreenStep && step_y >= kMinScreenStep)) return;

  frame.Begin();
  const float w = surface.Width(), h = surface.Height();
  const float x_end = static_cast<float>(page.PageFirstColumn) * c + w - 2 * x0;
  const float y_end = static_cast<float>(page.PageFirstRow) * c + h - 2 * y0;
  // The origin of the whole pattern, so that pages continue its grid.
  x0 -= static_cast<float>(page.PageFirstColumn) * c;
  y0 -= static_cast<float>(page.PageFirstRow) * c;
  if (s.DashedGridLines[e]) surface.SetDrawStyle(kLineDot);
  frame.RedrawOff();
  const Color colour = GridLineColor(pattern);

  const float device_x = surface.TwipsPerPixelX(), device_y = surface.TwipsPerPixelY();
  const bool too_fine = output && !(device_x > 0 && device_y > 0 && step_x / device_x >= kMinDevicePixels &&
                                    step_y / device_y >= kMinDevicePixels);
  if (too_fine) {
    surface.Line(x0, y0, x0, y0 + y_end, colour);
    surface.Line(x0, y0 + y_end, x0 + x_end, y0 + y_end, colour);
    surface.Line(x0 + x_end, y0 + y_end, x0 + x_end, y0, colour);
    surface.Line(x0 + x_end, y0, x0, y0, colour);
  } else {
    // A page continues the lines of the whole pattern: every line's place is
    // stepped to as before, but only the lines near the picture are drawn.
    const float rim_pixels = std::max(kGridRimPixels, static_cast<float>(surface.State().DrawWidth) + 2);
    const float rim_x = rim_pixels * device_x, rim_y = rim_pixels * device_y;
    const bool limited = device_x > 0 && device_y > 0 && std::isfinite(rim_x) && std::isfinite(rim_y);
    auto near_x = [&](float x) { return !limited || (x >= -rim_x && x <= w + rim_x); };
    auto near_y = [&](float y) { return !limited || (y >= -rim_y && y <= h + rim_y); };
    const int last_column = output ? page.PageFirstColumn + page.PageStitchesAcross : pattern.PatternWidth;
    const float right = x0 + static_cast<float>(last_column) * c;
    for (float x = x0; x <= right; x += step_x) {
      if (near_x(x)) surface.Line(x, y0, x, y0 + y_end, colour);
      if (x + step_x == x) break;  // a step lost in the float's precision
    }
    surface.Line(right, y0, right, y0 + y_end, colour);

    // Rows are counted from the pattern's first row on every page, as columns are.
    const int last_row = output ? page.PageFirstRow + page.PageStitchesDown : pattern.PatternHeight;
    const float bottom = static_cast<float>(last_row) * c;
    for (float t = 0; t <= bottom; t += step_y) {
      if (near_y(y0 + t)) surface.Line(x0, y0 + t, x0 + x_end, y0 + t, colour);
      if (t + step_y == t) break;
    }
    surface.Line(x0, y0 + bottom, x0 + x_end, y0 + bottom, colour);
  }

  if (output) ClearMargins(surface);
  DrawCentreMarks(surface, pattern, c, x0, y0, colour);
}
