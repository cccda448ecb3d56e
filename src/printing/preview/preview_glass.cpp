/*
 * Works out where the magnifying glass stands, which pixels of the full-size page fill it, and how
 * a click changes its settings. ComputeGlass and ApplyGlassClick both bring the levels into range
 * before using them, so settings from elsewhere may hold odd values. No state is kept: the caller
 * stores the returned settings and passes them in again.
 */
#include "printing/preview/preview_glass.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/text_fields.h"
#include "base/value_helpers.h"
#include "printing/print_target.h"

std::int16_t ClampGlassMagnification(std::int16_t level) {
  return ClampValue<std::int16_t>(level, 1, 5);
}

std::int16_t ClampGlassSize(std::int16_t level) { return ClampValue<std::int16_t>(level, 1, 4); }

float GlassZoom(std::int16_t magnification) {
  return 1.0f + static_cast<float>(ClampGlassMagnification(magnification) - 1) * 0.5f;
}

std::string GlassCaption(float zoom, float side_twips) {
  const float inches = side_twips / zoom / 1440.0f;
  return FormatRounded(zoom, 1) + "\xC3\x97" + "  " + FormatRounded(inches, 1) + "\"" + "  (" +
         FormatRounded(inches * 2.54f, 1) + " cm)";
}

GlassGeometry ComputeGlass(const GlassInput& in) {
  GlassGeometry g;
  const float c = GlassZoom(in.Magnification);
  const float size_factor = 1.0f + 0.25f * static_cast<float>(ClampGlassSize(in.Size));
  g.Zoom = c;
  // The side grows with both levels: base 1000, zoom 2 and size 2 (factor 1.5) give 1000 * 0.5 * 3
  // * 1.5 = 2250 twips.
  g.Side = static_cast<std::int32_t>(RoundHalfEven(in.GlassBaseSize * 0.5f * (c + 1.0f) * size_factor));
  const float half = std::floor(static_cast<float>(g.Side) * 0.5f);
  // Half the region's width as it measures on the reduced page picture, the unit the pointer is
  // given in.
  const float hs = in.PreviewScale * half / c;
  // The region stays inside the page; larger than the page, it starts at its edge.
  g.CentreX = std::max(hs, std::min(in.PointerX, in.PictureWidth - hs));
  g.CentreY = std::max(hs, std::min(in.PointerY, in.PictureHeight - hs));
  g.Left = in.PictureLeft + g.CentreX - half;
  g.Top = in.PictureTop + g.CentreY - half;
  g.Width = static_cast<float>(g.Side);
  g.Height = static_cast<float>(g.Side) + (in.Caption ? 225.0f : 0.0f);
  const float tx = in.TwipsPerPixelX > 0 ? in.TwipsPerPixelX : 15;
  const float ty = in.TwipsPerPixelY > 0 ? in.TwipsPerPixelY : 15;
  g.PixelWidth = TwipsPixels(static_cast<float>(g.Side), tx);
  g.PixelHeight = TwipsPixels(static_cast<float>(g.Side), ty);
  const int hw = g.PixelWidth / 2;
  const int hh = g.PixelHeight / 2;
  const float scale = in.PreviewScale > 0 ? in.PreviewScale : 1;
  // Dividing by the scale undoes the preview's reduction. Centre 3000 at scale 0.5 and 15 twips
  // per pixel is pixel 400; a glass 150 pixels wide at zoom 2 then starts at 400 - 37 = 363 and
  // takes 75 pixels.
  g.SourceLeft = static_cast<int>(std::floor(g.CentreX / scale / tx)) - static_cast<int>(std::floor(hw / c));
  g.SourceTop = static_cast<int>(std::floor(g.CentreY / scale / ty)) - static_cast<int>(std::floor(hh / c));
  g.SourceWidth = static_cast<int>(std::floor(g.PixelWidth / c));
  g.SourceHeight = static_cast<int>(std::floor(g.PixelHeight / c));
  if (in.Caption) g.CaptionText = GlassCaption(c, static_cast<float>(g.Side));
  return g;
}

GlassSettings ApplyGlassClick(GlassSettings s, int button, int shift) {
  s.Magnification = ClampGlassMagnification(s.Magnification);
  s.Size = ClampGlassSize(s.Size);
  // An exact match: Ctrl held together with Shift or Alt falls through to the size steps.
  if (shift == kCtrlBit) {
    s.Caption = !s.Caption;
    return s;
  }
  if (button == kLeftButton) {
    // Both cycles wrap, 5 to 1 and 4 to 1, which relies on the clamping above.
    if (shift == 0)
      s.Magnification = static_cast<std::int16_t>(s.Magnification % 5 + 1);
    else
      s.Size = static_cast<std::int16_t>(s.Size % 4 + 1);
  } else if (button == kRightButton) {
    if (shift == 0)
      s.Magnification = static_cast<std::int16_t>(s.Magnification == 1 ? 5 : s.Magnification - 1);
    else
      s.Size = static_cast<std::int16_t>(s.Size == 1 ? 4 : s.Size - 1);
  }
  return s;
}
