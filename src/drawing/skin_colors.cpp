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
