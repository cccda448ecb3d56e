#pragma once
// A drawing surface that keeps a list of the operations drawn on it, with
// the state each was drawn in, so that tests can check geometry without
// comparing pixels. Fonts, pictures and text metrics are whatever the test
// sets up.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "drawing/drawing_surface.h"

enum class SurfaceOp { kLine, kBox, kFilledBox, kDot, kCircle, kText, kPicture, kSave };

struct RecordedOp {
  SurfaceOp Op = SurfaceOp::kLine;
  float X1 = 0;  // line start, box corner, dot, centre, text or picture top-left
  float Y1 = 0;
  float X2 = 0;  // line end, other box corner
  float Y2 = 0;
  Color Colour = 0;  // kPicture: the raster operation
  float Radius = 0;
  float Aspect = 1;
  std::string Text;  // kText: the text; kPicture: the file; kSave: the path
  SurfaceState State;  // the drawing state at the time of the operation
};

class RecordingSurface : public DrawingSurface {
 public:
  RecordingSurface(float width = 15000, float height = 15000, float twips_per_pixel = 15);

  std::vector<RecordedOp>& Ops() { return ops_; }
  const std::vector<RecordedOp>& Ops() const { return ops_; }

  // Font faces the surface can select; "Arial" unless a test changes it.
  std::set<std::string>& Fonts() { return fonts_; }
  // Pictures LoadPicture finds, by path: their size in twips.
  void AddPicture(const std::string& path, float width, float height);

  // Text metrics: every character is half the font size wide, a line is
  // 1.2 times the font size high (1 point = 20 twips).
  static float CharWidth(float points) { return points * 10; }
  static float LineHeight(float points) { return points * 24; }

  float Width() const override { return width_; }
  float Height() const override { return height_; }
  float TwipsPerPixelX() const override { return twips_per_pixel_; }
  float TwipsPerPixelY() const override { return twips_per_pixel_; }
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
  // The back colour everywhere inside the surface.
  Color PixelAt(int px, int py) const override;
  // Records the path; writes nothing.
  bool SavePicture(const std::string& path) const override;

 private:
  RecordedOp& Record(SurfaceOp op, float x1, float y1, float x2, float y2, Color color) const;

  float width_;
  float height_;
  float twips_per_pixel_;
  mutable std::vector<RecordedOp> ops_;  // saving is const but recorded
  std::set<std::string> fonts_{"Arial"};
  std::map<std::string, std::pair<float, float>> pictures_;
};
