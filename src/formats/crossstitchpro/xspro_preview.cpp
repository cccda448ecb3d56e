#include "formats/crossstitchpro/xspro_preview.h"

#include <memory>
#include <new>

#include "drawing/file_preview_drawing.h"
#include "drawing/picture_surface_port.h"
#include "formats/crossstitchpro/xspro_format.h"
#include "model/color_arithmetic.h"
#include "model/display_colors.h"
#include "services/settings.h"

namespace {

using namespace xspro;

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
    DrawFilePreview(copy, *picture, kPreviewTwips, kPreviewTwips);
  }
  for (int px = 0; px < kPreviewSide; ++px)
    for (int py = 0; py < kPreviewSide; ++py)
      pixels[static_cast<std::size_t>(px) * kPreviewSide + static_cast<std::size_t>(py)] =
          picture->PixelAt(px, py) & 0xFFFFFF;
  return pixels;
}
