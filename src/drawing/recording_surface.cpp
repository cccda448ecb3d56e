/*
 * Turns drawing calls into a list of entries instead of pixels. The drawing methods go through
 * Record, which copies the current state into a new entry, and then move the current point the way
 * the next call expects to find it. Text size comes from fixed metrics and pictures from a table
 * filled beforehand, so results do not depend on installed fonts or files.
 */
#include "drawing/recording_surface.h"

namespace {

class RecordedPicture : public SurfacePicture {
 public:
  // The size is copied, so a later AddPicture for the same path does not alter a picture already
  // loaded.
  RecordedPicture(std::string path, float width, float height)
      : path_(std::move(path)), width_(width), height_(height) {}
  float Width() const override { return width_; }
  float Height() const override { return height_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  float width_;
  float height_;
};

// Characters, not bytes, of a UTF-8 text.
float CharacterCount(const std::string& text) {
  int count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "é" takes two bytes but
  // counts once.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return static_cast<float>(count);
}

}  // namespace

RecordingSurface::RecordingSurface(float width, float height, float twips_per_pixel)
    : width_(width), height_(height), twips_per_pixel_(twips_per_pixel) {}

void RecordingSurface::AddPicture(const std::string& path, float width, float height) {
  // Adding a path again replaces its size.
  pictures_[path] = {width, height};
}

// The returned reference lasts until the next Record, since growing the list may move its entries;
// callers finish filling the entry first. The state is copied before they move the current point,
// so an entry shows where the pen stood beforehand.
RecordedOp& RecordingSurface::Record(SurfaceOp op, float x1, float y1, float x2, float y2, Color color) const {
  RecordedOp& r = ops_.emplace_back();
  r.Op = op;
  r.X1 = x1;
  r.Y1 = y1;
  r.X2 = x2;
  r.Y2 = y2;
  r.Colour = color;
  r.State = state_;
  return r;
}

void RecordingSurface::Line(float x1, float y1, float x2, float y2, Color color) {
  Record(SurfaceOp::kLine, x1, y1, x2, y2, color);
  SetCurrentPoint(x2, y2);
}

void RecordingSurface::Box(float x1, float y1, float x2, float y2, Color color) {
  Record(SurfaceOp::kBox, x1, y1, x2, y2, color);
  SetCurrentPoint(x2, y2);
}

void RecordingSurface::FilledBox(float x1, float y1, float x2, float y2, Color color) {
  Record(SurfaceOp::kFilledBox, x1, y1, x2, y2, color);
  SetCurrentPoint(x2, y2);
}

void RecordingSurface::Dot(float x, float y, Color color) {
  Record(SurfaceOp::kDot, x, y, x, y, color);
  SetCurrentPoint(x, y);
}

void RecordingSurface::Circle(float x, float y, float radius, Color color, float aspect) {
  RecordedOp& r = Record(SurfaceOp::kCircle, x, y, x, y, color);
  r.Radius = radius;
  r.Aspect = aspect;
  SetCurrentPoint(x, y);
}

void RecordingSurface::PrintText(const std::string& text) {
  const float x = state_.CurrentX;
  const float y = state_.CurrentY;
  RecordedOp& r = Record(SurfaceOp::kText, x, y, x + TextWidth(text), y + TextHeight(text), state_.ForeColor);
  r.Text = text;
  // The pen moves right but keeps its y, so the next text continues on the same line: after "abc"
  // it stands at (300, 0).
  SetCurrentPoint(r.X2, y);
}

float RecordingSurface::TextWidth(const std::string& text) const {
  return CharacterCount(text) * CharWidth(state_.FontSize);
}

float RecordingSurface::TextHeight(const std::string&) const { return LineHeight(state_.FontSize); }

bool RecordingSurface::FontAvailable(const std::string& face) const { return fonts_.count(face) != 0; }

std::unique_ptr<SurfacePicture> RecordingSurface::LoadPicture(const std::string& path) const {
  auto found = pictures_.find(path);
  if (found == pictures_.end()) return nullptr;
  return std::make_unique<RecordedPicture>(path, found->second.first, found->second.second);
}

void RecordingSurface::PaintPicture(const SurfacePicture& picture, float x, float y, std::int32_t raster_operation) {
  RecordedOp& r = Record(SurfaceOp::kPicture, x, y, x + picture.Width(), y + picture.Height(), raster_operation);
  // A picture of another class is still recorded, with an empty Text. The current point is left
  // alone here, unlike in the line and shape calls.
  if (auto* recorded = dynamic_cast<const RecordedPicture*>(&picture)) r.Text = recorded->Path();
}

Color RecordingSurface::PixelAt(int px, int py) const {
  // Pixels are scaled to twips and the far edges are exclusive: with the default 15000 twips at 15
  // per pixel, 999 is inside (14985) and 1000 is outside.
  if (px < 0 || py < 0 || px * twips_per_pixel_ >= width_ || py * twips_per_pixel_ >= height_) return kNoColor;
  return state_.BackColor;
}

bool RecordingSurface::SavePicture(const std::string& path) const {
  Record(SurfaceOp::kSave, 0, 0, width_, height_, 0).Text = path;
  return true;
}
