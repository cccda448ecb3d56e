#pragma once
// A drawing surface over a painter that is already drawing on a device (the
// printer's page): twips become device pixels at the device's twips per
// pixel. Nothing can be read back from a printer, so PixelAt has no colour
// and SavePicture fails.
#include <QPainter>

#include "drawing/drawing_surface.h"

class PainterSurface : public DrawingSurface {
 public:
  // The painter must stay active while the surface is drawn on.
  PainterSurface(QPainter& painter, int width_pixels, int height_pixels, float twips_per_pixel_x,
                 float twips_per_pixel_y);

  float Width() const override { return static_cast<float>(width_) * twips_per_pixel_x_; }
  float Height() const override { return static_cast<float>(height_) * twips_per_pixel_y_; }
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

  // Draws the source rectangle of an image into the target rectangle (device
  // pixels), smoothly scaled.
  void DrawImage(const QImage& image, const QRect& target, const QRect& source);

 private:
  double ToPixelX(float twips) const { return twips / twips_per_pixel_x_; }
  double ToPixelY(float twips) const { return twips / twips_per_pixel_y_; }
  // The painter with the pen and brush of the drawing state.
  QPainter& Painter(Color pen_color);
  QFont CurrentFont() const;

  QPainter& painter_;
  int width_;
  int height_;
  float twips_per_pixel_x_;
  float twips_per_pixel_y_;
};
