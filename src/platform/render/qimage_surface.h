#pragma once
// The drawing surface of screen pictures and exports: a QImage drawn with
// QPainter, at the screen's twips per pixel. Boxes and straight one-pixel
// lines in copy mode are written straight into the image, because a chart
// is mostly those.
#include <QImage>
#include <QPainter>
#include <cmath>

#include "drawing/drawing_surface.h"

class QImageSurface : public DrawingSurface {
 public:
  // A picture of the given size in pixels, filled with the back colour.
  QImageSurface(int width_pixels, int height_pixels, Color back_color = 0xFFFFFF);
  ~QImageSurface() override;

  // The image as drawn so far.
  const QImage& Image() const;

  float Width() const override;
  float Height() const override;
  float TwipsPerPixelX() const override { return twips_per_pixel_x_; }
  float TwipsPerPixelY() const override { return twips_per_pixel_y_; }
  void Line(float x1, float y1, float x2, float y2, Color color) override;
  void Box(float x1, float y1, float x2, float y2, Color color) override;
  void FilledBox(float x1, float y1, float x2, float y2, Color color) override;
  void Dot(float x, float y, Color color) override;
  void Circle(float x, float y, float radius, Color color, float aspect = 1) override;
  void PrintText(const std::string& text) override;
  float TextWidth(const std::string& text) const override;
  float TextHeight(const std::string& text) const override;
  bool FontAvailable(const std::string& face) const override;
  std::unique_ptr<SurfacePicture> LoadPicture(const std::string& path) const override;
  void PaintPicture(const SurfacePicture& picture, float x, float y, std::int32_t raster_operation) override;
  Color PixelAt(int px, int py) const override;
  bool SavePicture(const std::string& path) const override;

  // Copies the source rectangle of an image onto the target rectangle of
  // this one (pixels), scaled smoothly when the sizes differ and smooth is
  // set; the window's picture boxes and skins build on it.
  void DrawImage(const QImage& image, const QRect& target, const QRect& source, bool smooth = false);

 private:
  // Nearest pixel, halves to even.
  int ToPixelX(float twips) const { return static_cast<int>(std::lrint(twips / twips_per_pixel_x_)); }
  int ToPixelY(float twips) const { return static_cast<int>(std::lrint(twips / twips_per_pixel_y_)); }
  // The painter, begun on first use with the pen of the drawing state.
  QPainter& Painter(Color pen_color);
  void EndPainting() const;
  // Fills pixels x1..x2, y1..y2 (inclusive, any order), clipped.
  void FillPixels(int x1, int y1, int x2, int y2, Color color);
  QFont CurrentFont() const;

  float twips_per_pixel_x_;
  float twips_per_pixel_y_;
  QImage image_;
  mutable QPainter painter_;
  // The image's pixels for direct writes; dropped whenever the image is
  // handed out, so that writes never reach a copy sharing them.
  mutable uchar* pixels_ = nullptr;
};
