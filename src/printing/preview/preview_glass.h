#pragma once
// The print preview's magnifying glass: its levels, where it stands, what
// part of the full-size page it shows and its caption, and how clicks step
// its settings. Pure: twips and pixels in, numbers out.
#include <cstdint>
#include <string>

// Levels outside the range would make the zoom factor 0.5 or the side 0
// and send stepping out of its cycle, so they are kept in range.
std::int16_t ClampGlassMagnification(std::int16_t level);  // 1..5
std::int16_t ClampGlassSize(std::int16_t level);           // 1..4

// The zoom factor of a magnification level: 1, 1.5, 2, 2.5, 3.
float GlassZoom(std::int16_t magnification);

struct GlassInput {
  float PointerX = 0;  // twips inside the page picture
  float PointerY = 0;
  float PictureWidth = 0;  // w, h
  float PictureHeight = 0;
  float PictureLeft = 0;  // the picture's place in the window
  float PictureTop = 0;
  float PreviewScale = 1;
  float GlassBaseSize = 0;
  std::int16_t Magnification = 1;
  std::int16_t Size = 1;
  bool Caption = true;
  float TwipsPerPixelX = 15;
  float TwipsPerPixelY = 15;
};

struct GlassGeometry {
  float Zoom = 1;          // c
  std::int32_t Side = 0;   // e, twips
  float CentreX = 0;       // x', y': the region's centre, kept inside the page
  float CentreY = 0;
  float Left = 0;          // the glass in the window, twips
  float Top = 0;
  float Width = 0;
  float Height = 0;        // e, plus 225 with the caption band
  int PixelWidth = 0;      // GW, GH: the glass's picture in screen pixels
  int PixelHeight = 0;
  int SourceLeft = 0;      // the region of the full-size page, pixels
  int SourceTop = 0;
  int SourceWidth = 0;
  int SourceHeight = 0;
  std::string CaptionText;  // empty without the band
};
GlassGeometry ComputeGlass(const GlassInput& in);

// The band's text: zoom, then the page length the glass spans in inches and
// centimetres, e.g. "2×  1.2\"  (3 cm)".
std::string GlassCaption(float zoom, float side_twips);

// The glass settings a click steps.
struct GlassSettings {
  std::int16_t Magnification = 1;
  std::int16_t Size = 1;
  bool Caption = true;
};
// Mouse buttons and shift bits as the window reports them.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kShiftBit = 1;
inline constexpr int kCtrlBit = 2;
inline constexpr int kAltBit = 4;
// Ctrl alone toggles the band; the left button steps the magnification up
// (with Shift or Alt the size), the right one down; other buttons nothing.
GlassSettings ApplyGlassClick(GlassSettings settings, int button, int shift);
