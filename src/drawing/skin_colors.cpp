/*
 * Resolves each skin colour on every call, so a changed texture or setting takes effect without
 * any cache to refresh. A colour from the window texture comes first, and kNoColor there passes
 * the choice on to the fallbacks. The dimmed text colour builds on the other three and is adjusted
 * until it can be read.
 */
#include "drawing/skin_colors.h"

#include "drawing/system_colors.h"
#include "drawing/window_texture.h"
#include "model/color_arithmetic.h"
#include "model/main_state.h"
#include "services/settings.h"

Color GetSkinBackColor() {
  const WindowTextureState& texture = WindowTexture();
  if (texture.TextureBackColor != kNoColor) return texture.TextureBackColor;
  if (Setting().InColour) return MainState().TextureAverageColor;
  return GetSysColor(system_color::kWindow);
}

Color GetSkinTextColor() {
  const WindowTextureState& texture = WindowTexture();
  if (texture.TextureForeColor != kNoColor) return texture.TextureForeColor;
  if (Setting().InColour) return ContrastBlackOrWhite(MainState().TextureAverageColor);
  return GetSysColor(system_color::kWindowText);
}

Color GetSkinDimColor() {
  const WindowTextureState& texture = WindowTexture();
  if (texture.TextureGreyColor != kNoColor) return texture.TextureGreyColor;
  return GetSysColor(system_color::kGrayText);
}

namespace {

// A little above the ratio asked for: a woven texture is lighter and darker
// than its average colour around each label.
constexpr double kDimTextContrastAim = kDimTextContrast + 0.25;

// Each channel of `from` moved `sixteenths` of the way to `to`.
Color SkinMixTowards(Color from, Color to, int sixteenths) {
  Color mixed = 0;
  for (int shift : {0, 8, 16}) {
    const int a = (from >> shift) & 0xFF;
    const int b = (to >> shift) & 0xFF;
    // Multiplies before dividing, because sixteenths / 16 alone would be 0 in integers. A channel
    // going from 128 to 0 at step 4 becomes 128 - 512 / 16 = 96.
    mixed |= static_cast<Color>(a + (b - a) * sixteenths / 16) << shift;
  }
  return mixed;
}

}  // namespace

Color GetSkinDimTextColor() {
  const Color dim = GetSkinDimColor();
  const Color text = GetSkinTextColor();
  const Color back = GetSkinBackColor();
  const Color beneath = MainState().TextureAverageColor;
  const auto readable = [&](Color color) {
    return ContrastRatio(color, back) >= kDimTextContrastAim && ContrastRatio(color, beneath) >= kDimTextContrastAim;
  };
  // Step 0 is the dim colour itself, so one that already reads well comes back unchanged, and the
  // first step that passes stays closest to it.
  for (int step = 0; step < 16; ++step) {
    const Color color = SkinMixTowards(dim, text, step);
    if (readable(color)) return color;
  }
  // Stands for step 16, the full text colour, and is returned without a contrast test.
  return text;
}
