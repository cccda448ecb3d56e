#pragma once
// The surface every picture of a pattern is drawn on: the preview, the
// thumbnails, picture exports, printed and PDF pages. It keeps the drawing
// state of a picture box and offers its operations in twips (y downwards).
// The screen and export surface lives in platform/render; tests draw on the
// recording surface.
#include <cstdint>
#include <memory>
#include <string>

#include "model/color.h"

// The horizontal and vertical radii of a Circle call: the radius is the
// longer of the two, the aspect (vertical / horizontal) gives the other.
struct EllipseRadii {
  float X;
  float Y;
};
inline EllipseRadii CircleRadii(float radius, float aspect) {
  if (aspect > 1) return {radius / aspect, radius};
  return {radius, radius * aspect};
}

// FillStyle values.
inline constexpr std::int16_t kFillSolid = 0;
inline constexpr std::int16_t kFillTransparent = 1;

// DrawStyle (line style) values.
inline constexpr std::int16_t kLineSolid = 0;
inline constexpr std::int16_t kLineDash = 1;
inline constexpr std::int16_t kLineDot = 2;
inline constexpr std::int16_t kLineDashDot = 3;
inline constexpr std::int16_t kLineDashDotDot = 4;
inline constexpr std::int16_t kLineInvisible = 5;
inline constexpr std::int16_t kLineInsideSolid = 6;

// DrawMode values.
inline constexpr std::int16_t kDrawXorPen = 7;
inline constexpr std::int16_t kDrawCopyPen = 13;

// Raster operations of PaintPicture.
inline constexpr std::int32_t kRopSourceCopy = 0xCC0020;
inline constexpr std::int32_t kRopSourceAnd = 0x8800C6;
inline constexpr std::int32_t kRopSourcePaint = 0xEE0086;  // or
inline constexpr std::int32_t kRopSourceInvert = 0x660046;  // xor

// A picture loaded from a file by a surface, to be painted on it.
class SurfacePicture {
 public:
  virtual ~SurfacePicture() = default;
  // Size in twips.
  virtual float Width() const = 0;
  virtual float Height() const = 0;
};

// The drawing state the chart drawing reads and sets; plain values, so that
// callers can save and restore them as they please.
struct SurfaceState {
  Color ForeColor = 0;
  Color FillColor = 0;
  Color BackColor = 0xFFFFFF;
  std::int16_t FillStyle = kFillTransparent;
  std::int16_t DrawStyle = kLineSolid;
  std::int16_t DrawMode = kDrawCopyPen;
  std::int16_t DrawWidth = 1;  // pixels
  float CurrentX = 0;
  float CurrentY = 0;
  std::string FontName = "Arial";
  float FontSize = 8.25f;  // points
  bool FontUnderline = false;
  bool FontBold = false;
  // Characters the font lacks stay undrawn instead of coming from another
  // font (the symbol charts show what a font holds).
  bool NoFontMerging = false;
};

class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;

  // The drawing state. The font name is changed only through SetFontName,
  // which refuses a face the surface cannot select.
  SurfaceState& State() { return state_; }
  const SurfaceState& State() const { return state_; }
  Color ForeColor() const { return state_.ForeColor; }
  void SetForeColor(Color c) { state_.ForeColor = c; }
  void SetFillColor(Color c) { state_.FillColor = c; }
  void SetFillStyle(std::int16_t s) { state_.FillStyle = s; }
  void SetDrawStyle(std::int16_t s) { state_.DrawStyle = s; }
  void SetDrawMode(std::int16_t m) { state_.DrawMode = m; }
  void SetDrawWidth(std::int16_t pixels) { state_.DrawWidth = pixels < 1 ? std::int16_t{1} : pixels; }
  void SetCurrentPoint(float x, float y) {
    state_.CurrentX = x;
    state_.CurrentY = y;
  }
  void SetFontSize(float points) { state_.FontSize = points; }
  void SetFontUnderline(bool on) { state_.FontUnderline = on; }
  void SetFontBold(bool on) { state_.FontBold = on; }
  // False (and the font unchanged) when the face is not available.
  bool SetFontName(const std::string& face) {
    if (!FontAvailable(face)) return false;
    state_.FontName = face;
    return true;
  }

  // Size of the surface in twips, and of one of its pixels.
  virtual float Width() const = 0;
  virtual float Height() const = 0;
  virtual float TwipsPerPixelX() const = 0;
  virtual float TwipsPerPixelY() const = 0;

  // A line from (x1, y1) to (x2, y2) in the pen width, line style and draw
  // mode; the current point ends at (x2, y2).
  virtual void Line(float x1, float y1, float x2, float y2, Color color) = 0;
  // The same from the current point.
  void LineTo(float x, float y, Color color) { Line(state_.CurrentX, state_.CurrentY, x, y, color); }
  void LineBy(float dx, float dy, Color color) {
    Line(state_.CurrentX, state_.CurrentY, state_.CurrentX + dx, state_.CurrentY + dy, color);
  }
  // The outline of the box between two corners (both included), filled with
  // the fill colour when the fill style is solid; the current point ends at
  // the second corner.
  virtual void Box(float x1, float y1, float x2, float y2, Color color) = 0;
  // The box between two corners (both included) filled with the colour.
  virtual void FilledBox(float x1, float y1, float x2, float y2, Color color) = 0;
  // A dot of the pen width; the current point ends there.
  virtual void Dot(float x, float y, Color color) = 0;
  // A circle, or an ellipse: aspect = vertical / horizontal radius, the
  // radius being the longer one. Filled with the fill colour when the fill
  // style is solid; the current point ends at the centre.
  virtual void Circle(float x, float y, float radius, Color color, float aspect = 1) = 0;

  // Prints UTF-8 text in the fore colour and font with its top-left corner
  // at the current point, which then moves to the text's right end.
  virtual void PrintText(const std::string& text) = 0;
  virtual float TextWidth(const std::string& text) const = 0;
  virtual float TextHeight(const std::string& text) const = 0;
  // Whether a font face can be selected on this surface.
  virtual bool FontAvailable(const std::string& face) const = 0;

  // A picture file (bitmap, JPEG, PNG ...); null when it is missing or no picture.
  virtual std::unique_ptr<SurfacePicture> LoadPicture(const std::string& path) const = 0;
  // Paints a picture of this surface with its top-left corner at (x, y).
  virtual void PaintPicture(const SurfacePicture& picture, float x, float y,
                            std::int32_t raster_operation = kRopSourceCopy) = 0;

  // The colour of a device pixel; kNoColor outside the surface.
  virtual Color PixelAt(int px, int py) const = 0;
  // Saves the surface's image as a Windows bitmap; false on failure (the
  // old file, if any, is then untouched).
  virtual bool SavePicture(const std::string& path) const = 0;

 protected:
  SurfaceState state_;
};
