#include "formats/crossstitchpro/xspro_preview.h"

#include <algorithm>
#include <memory>
#include <new>

#include "drawing/chart_drawing.h"
#include "drawing/output_page_scope.h"
#include "drawing/picture_surface_port.h"
#include "formats/crossstitchpro/xspro_format.h"
#include "model/display_colors.h"
#include "services/settings.h"

namespace {

using namespace xspro;

constexpr Color kWhite = 0xFFFFFF;
// An embroidery design is drawn in its tenths of a millimetre.
constexpr float kDesignUnitsPerCell = 10;

// Entry 0 of the back-stitch width and the render mode are 0 while the
// preview is drawn, and come back however the drawing ends.
class PreviewSettingsScope {
 public:
  PreviewSettingsScope() : wide_(Setting().WideBackStitches[0]), mode_(Setting().RenderMode[0]) {
    Setting().WideBackStitches[0] = false;
    Setting().RenderMode[0] = 0;
  }
  ~PreviewSettingsScope() {
    Setting().WideBackStitches[0] = wide_;
    Setting().RenderMode[0] = mode_;
  }
  PreviewSettingsScope(const PreviewSettingsScope&) = delete;
  PreviewSettingsScope& operator=(const PreviewSettingsScope&) = delete;

 private:
  bool wide_;
  std::int16_t mode_;
};

}  // namespace

std::vector<Color> DrawXSProPreview(const PatternModel& pattern) {
  const Color back = Setting().TransparentBackground[0] ? kWhite : pattern.Palette[0].FillColor;
  std::vector<Color> pixels(static_cast<std::size_t>(kPreviewSide) * kPreviewSide, back & 0xFFFFFF);
  std::unique_ptr<DrawingSurface> picture;
  try {
    picture = PictureSurfaces().CreatePicture(kPreviewSide, kPreviewSide, back);
  } catch (const std::bad_alloc&) {
    picture = nullptr;
  }
  if (!picture) return pixels;
  if (pattern.PatternWidth > 0 && pattern.PatternHeight > 0) {
    // The drawing reads true colours from a copy, so that the pattern keeps
    // the display colours it has on screen.
    PatternModel copy = pattern;
    UpdateDisplayColors(copy, 0, 0);
    const float z = copy.IsEmbroideryPattern ? kDesignUnitsPerCell : 1;
    const float cell = std::min(kPreviewDrawTwips / (copy.PatternWidth * z), kPreviewDrawTwips / (copy.PatternHeight * z));
    const float x = (kPreviewTwips - copy.PatternWidth * cell * z) / 2;
    const float y = (kPreviewTwips - copy.PatternHeight * cell * z) / 2;
    PreviewSettingsScope settings;
    OutputPageScope page;
    DrawPattern(copy, *picture, cell, x, y);
  }
  for (int px = 0; px < kPreviewSide; ++px)
    for (int py = 0; py < kPreviewSide; ++py)
      pixels[static_cast<std::size_t>(px) * kPreviewSide + static_cast<std::size_t>(py)] =
          picture->PixelAt(px, py) & 0xFFFFFF;
  return pixels;
}
