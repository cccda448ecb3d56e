/*
 * Draws the chart images off screen and saves each as a bitmap file. The size test comes first,
 * then the fabric colour is read, the guard saves the user's settings, and only then are render
 * settings overwritten. Both passes work through the shared Setting() entry 0, so each one forces
 * its values and derives the display colours again before drawing.
 */
#include "printing/pdf/pdf_export_charts.h"

#include <memory>
#include <new>

#include "base/folder_lookup.h"
#include "drawing/bitmap_file.h"
#include "drawing/chart_drawing.h"
#include "drawing/chart_picture_export.h"
#include "drawing/drawing_primitives.h"
#include "drawing/grid_lines.h"
#include "drawing/picture_surface_port.h"
#include "model/color_arithmetic.h"
#include "model/display_colors.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

// Turns a failed allocation into null, so callers have one test to make; other exceptions pass
// through. The casts rely on ChartImagePixels having bounded both sides.
std::unique_ptr<DrawingSurface> NewPicture(std::int64_t width, std::int64_t height, Color back) {
  try {
    return PictureSurfaces().CreatePicture(static_cast<int>(width), static_cast<int>(height), back);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Overwrites shared settings without saving them, so guard.Force() must have run before.
void ForceRender(std::int16_t render_mode, std::int16_t grid_lines) {
  Settings& s = Setting();
  s.RenderMode[0] = render_mode;
  s.GridLines[0] = grid_lines;
  s.EmbossEffect[0] = 1;
  s.WideBackStitches[0] = true;
  s.EmbossEnhanced[0] = true;
}

}  // namespace

bool HasGriddedChart(const PatternModel& pattern) { return pattern.IsChart(); }

// The sides are tested before the product: PicturePixels can return up to 1e12, and two such sides
// multiplied would overflow 64 bits.
bool ChartImagePixels(const PdfExportGeometry& geometry, std::int64_t& width, std::int64_t& height) {
  const MainWindowState& main = MainState();
  width = PicturePixels(geometry.ImageWidthTwips, main.TwipsPerPixelX);
  height = PicturePixels(geometry.ImageHeightTwips, main.TwipsPerPixelY);
  return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

bool DrawExportChartImages(PatternModel& pattern, const PdfExportGeometry& geometry, PdfExportSettingsGuard& guard,
                           const std::string& colour_path, const std::string& gridded_path) {
  std::int64_t width = 0;
  std::int64_t height = 0;
  if (!ChartImagePixels(geometry, width, height)) return false;
  const MainWindowState& main = MainState();
  // The fabric colour is taken before any render setting is forced.
  const Color back = Setting().TransparentBackground[0] ? kWhite : pattern.Palette[0].FillColor;
  std::unique_ptr<DrawingSurface> picture = NewPicture(width, height, back);
  if (!picture) return false;

  guard.Force();
  ForceRender(0, 0);
  UpdateDisplayColors(pattern, -1, 0);
  if (!HasGriddedChart(pattern)) {
    // A missing texture leaves the plain background.
    TileFabricPicture(*picture, FindFileInFolder(main.MachineTexturesFolder, Setting().EmbBckTx), kRopSourceCopy);
  }
  if (!DrawPattern(pattern, *picture, geometry.CellSize, kChartFrameTwips, kChartFrameTwips)) return false;
  if (!WriteBitmapFile(colour_path, *picture)) return false;
  if (!HasGriddedChart(pattern)) return true;

  // A new white picture keeps the fabric colour and first drawing out of the gridded image. The
  // first picture is freed only once this one has been made.
  picture = NewPicture(width, height, kWhite);
  if (!picture) return false;
  ForceRender(2, 1);
  UpdateDisplayColors(pattern, -1, 0);
  if (!DrawPattern(pattern, *picture, geometry.CellSize, kChartFrameTwips, kChartFrameTwips)) return false;
  DrawGridLines(*picture, pattern, geometry.CellSize, kChartFrameTwips, kChartFrameTwips);
  return WriteBitmapFile(gridded_path, *picture);
}
