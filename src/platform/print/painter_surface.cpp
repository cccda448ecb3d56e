/*
 * Carries out drawing calls given in twips on a painter supplied by the caller, dividing each
 * coordinate by the device's twips per pixel for its axis. Pen, brush, font and current point come
 * from the inherited drawing state, read afresh at each call, so a changed setting affects only
 * what is drawn afterwards. Lines, boxes, dots and circles move the current point; text starts
 * there and pushes it right. Pictures are loaded with a size in twips and scaled to the device
 * when painted.
 */
#include "platform/print/painter_surface.h"

#include <QFontMetricsF>
#include <QImageReader>
#include <algorithm>

#include "platform/render/drawn_text.h"
#include "platform/render/font_family.h"
#include "platform/render/qt_color.h"
#include "platform/render/qt_text.h"

namespace {

// Pictures keep their screen size in twips whatever the device.
class PainterPicture : public SurfacePicture {
 public:
  PainterPicture(QImage image, float width, float height) : image_(std::move(image)), width_(width), height_(height) {}
  float Width() const override { return width_; }
  float Height() const override { return height_; }
  const QImage& Image() const { return image_; }

 private:
  QImage image_;
  float width_;
  float height_;
};

constexpr float kScreenTwipsPerPixel = 15;

}  // namespace

PainterSurface::PainterSurface(QPainter& painter, int width_pixels, int height_pixels, float twips_per_pixel_x,
                               float twips_per_pixel_y)
    : painter_(painter),
      width_(width_pixels),
      height_(height_pixels),
      twips_per_pixel_x_(twips_per_pixel_x),
      twips_per_pixel_y_(twips_per_pixel_y) {}

QPainter& PainterSurface::Painter(Color pen_color) {
  QPen pen(ToQColor(pen_color));
  // DrawWidth counts device pixels, not twips; the floor of 1 also keeps out width 0, which Qt
  // takes as a cosmetic pen.
  pen.setWidthF(std::max<double>(1, state_.DrawWidth));
  switch (state_.DrawStyle) {
    case kLineInvisible: pen.setStyle(Qt::NoPen); break;
    case kLineDash: pen.setStyle(Qt::DashLine); break;
    case kLineDot: pen.setStyle(Qt::DotLine); break;
    case kLineDashDot: pen.setStyle(Qt::DashDotLine); break;
    case kLineDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
  painter_.setPen(pen);
  // Only kFillSolid fills a shape; with other fill styles Box and Circle draw the outline alone.
  painter_.setBrush(state_.FillStyle == kFillSolid ? QBrush(ToQColor(state_.FillColor)) : QBrush(Qt::NoBrush));
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  return painter_;
}

void PainterSurface::Line(float x1, float y1, float x2, float y2, Color color) {
  SetCurrentPoint(x2, y2);
  Painter(color).drawLine(QPointF(ToPixelX(x1), ToPixelY(y1)), QPointF(ToPixelX(x2), ToPixelY(y2)));
}

void PainterSurface::Box(float x1, float y1, float x2, float y2, Color color) {
  SetCurrentPoint(x2, y2);
  // Normalizing lets the two corners come in either order.
  Painter(color).drawRect(QRectF(QPointF(ToPixelX(x1), ToPixelY(y1)), QPointF(ToPixelX(x2), ToPixelY(y2))).normalized());
}

void PainterSurface::FilledBox(float x1, float y1, float x2, float y2, Color color) {
  SetCurrentPoint(x2, y2);
  const QRectF rect = QRectF(QPointF(ToPixelX(x1), ToPixelY(y1)), QPointF(ToPixelX(x2), ToPixelY(y2))).normalized();
  // Widened by one pixel so that the right and bottom edges are covered too: corners at pixels 0
  // and 10 fill 11 pixels. fillRect uses neither pen nor brush, so the line and fill styles have
  // no effect here.
  painter_.fillRect(rect.adjusted(0, 0, 1, 1), ToQColor(color));
}

void PainterSurface::Dot(float x, float y, Color color) {
  SetCurrentPoint(x, y);
  QPainter& painter = Painter(color);
  QPen pen = painter.pen();
  // A dot shows even when DrawStyle is kLineInvisible; colour and width stay as Painter set them.
  pen.setStyle(Qt::SolidLine);
  painter.setPen(pen);
  painter.drawPoint(QPointF(ToPixelX(x), ToPixelY(y)));
}

void PainterSurface::Circle(float x, float y, float radius, Color color, float aspect) {
  SetCurrentPoint(x, y);
  const EllipseRadii r = CircleRadii(radius, aspect);
  // The radii are in twips and divided per axis, so a circle stays round on a device whose two
  // resolutions differ.
  Painter(color).drawEllipse(QPointF(ToPixelX(x), ToPixelY(y)), r.X / twips_per_pixel_x_, r.Y / twips_per_pixel_y_);
}

QFont PainterSurface::CurrentFont() const { return SurfaceFont(state_); }

void PainterSurface::PrintText(const std::string& text) {
  painter_.setPen(ToQColor(state_.ForeColor));
  const QPointF top_left(ToPixelX(state_.CurrentX), ToPixelY(state_.CurrentY));
  const QFont font = CurrentFont();
  painter_.setFont(font);
  const qreal advance = DrawTextLine(painter_, font, top_left, ToQString(text));
  // The advance comes back in pixels: 50 pixels at 2.4 twips per pixel move CurrentX by 120 twips.
  // CurrentY stays, so the next text continues the line.
  state_.CurrentX += static_cast<float>(advance) * twips_per_pixel_x_;
}

float PainterSurface::TextWidth(const std::string& text) const {
  // Measured against the painter's device, since the same font spans more pixels at a printer's
  // resolution than on a screen.
  return static_cast<float>(QFontMetricsF(CurrentFont(), painter_.device()).horizontalAdvance(ToQString(text))) *
         twips_per_pixel_x_;
}

// The height is that of the font, whatever the text, even an empty one.
float PainterSurface::TextHeight(const std::string&) const {
  return static_cast<float>(QFontMetricsF(CurrentFont(), painter_.device()).height()) * twips_per_pixel_y_;
}

bool PainterSurface::FontAvailable(const std::string& face) const { return !ResolveFontFamily(face).isEmpty(); }

std::unique_ptr<SurfacePicture> PainterSurface::LoadPicture(const std::string& path) const {
  QImageReader reader(ToQString(path));
  QImage image = reader.read();
  if (image.isNull()) return nullptr;
  // RGB32 has no alpha channel, so pictures are painted opaque.
  image = image.convertToFormat(QImage::Format_RGB32);
  const float width = static_cast<float>(image.width()) * kScreenTwipsPerPixel;
  const float height = static_cast<float>(image.height()) * kScreenTwipsPerPixel;
  return std::make_unique<PainterPicture>(std::move(image), width, height);
}

void PainterSurface::PaintPicture(const SurfacePicture& picture, float x, float y, std::int32_t) {
  // Only pictures made by this class's LoadPicture hold a QImage to draw; another kind is passed
  // over silently. The raster operation is ignored, and the current point does not move.
  const auto* painter_picture = dynamic_cast<const PainterPicture*>(&picture);
  if (painter_picture == nullptr) return;
  const QRectF target(ToPixelX(x), ToPixelY(y), ToPixelX(picture.Width()), ToPixelY(picture.Height()));
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter_.drawImage(target, painter_picture->Image());
}

Color PainterSurface::PixelAt(int, int) const { return kNoColor; }

bool PainterSurface::SavePicture(const std::string&) const { return false; }

void PainterSurface::DrawImage(const QImage& image, const QRect& target, const QRect& source) {
  if (image.isNull() || target.isEmpty() || source.isEmpty()) return;
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter_.drawImage(target, image, source);
}
