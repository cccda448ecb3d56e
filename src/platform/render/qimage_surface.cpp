/*
 * Draws lines, boxes, text and pictures into a 32-bit QImage, taking coordinates in twips and
 * converting them to pixels. Plain fills go straight to the pixel memory through FillPixels; other
 * drawing uses a QPainter that Painter starts when needed and keeps open between calls. The two
 * must not overlap, so code that reads or writes pixels directly calls EndPainting first. The
 * cached pixel pointer lasts until Image hands the picture out. Pen, fill, font and current point
 * live in state_, which Painter reads anew at each call.
 */
#include "platform/render/qimage_surface.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/replacement/replacing_file_writer.h"
#include "model/main_state.h"
#include "platform/render/drawn_text.h"
#include "platform/render/font_family.h"
#include "platform/render/qt_color.h"
#include "platform/render/qt_text.h"

namespace {

// 96 dots per inch, so that font points map to pixels as on the screen.
constexpr int kDotsPerMeter = 3780;

QRgb ToRgb(Color c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

Qt::PenStyle PenStyleOf(std::int16_t draw_style, std::int16_t width) {
  // Patterned lines exist only at one pixel, as on the original surfaces.
  if (draw_style == kLineInvisible) return Qt::NoPen;
  if (width > 1) return Qt::SolidLine;
  switch (draw_style) {
    case kLineDash: return Qt::DashLine;
    case kLineDot: return Qt::DotLine;
    case kLineDashDot: return Qt::DashDotLine;
    case kLineDashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}

// A loaded picture with its size in twips, as measured by the surface that loaded it. PaintPicture
// accepts this type alone.
class ImagePicture : public SurfacePicture {
 public:
  ImagePicture(QImage image, float width, float height) : image_(std::move(image)), width_(width), height_(height) {}
  float Width() const override { return width_; }
  float Height() const override { return height_; }
  const QImage& Image() const { return image_; }

 private:
  QImage image_;
  float width_;
  float height_;
};

}  // namespace

// Sizes below one become one pixel. When memory cannot be had image_ stays null, so code that
// creates a surface checks Image().isNull() before using it.
QImageSurface::QImageSurface(int width_pixels, int height_pixels, Color back_color)
    : twips_per_pixel_x_(MainState().TwipsPerPixelX),
      twips_per_pixel_y_(MainState().TwipsPerPixelY),

      image_(std::max(width_pixels, 1), std::max(height_pixels, 1), QImage::Format_RGB32) {
  // Set before any text is measured or drawn, since fonts take their scale from the image: at 96
  // dots per inch a 12-point font is 12 * 96 / 72 = 16 pixels.
  image_.setDotsPerMeterX(kDotsPerMeter);
  image_.setDotsPerMeterY(kDotsPerMeter);
  image_.fill(ToQColor(back_color));
  state_.BackColor = back_color;
}

// A QPainter has to end before the image it paints on is destroyed.
QImageSurface::~QImageSurface() { EndPainting(); }

// Dropping the pointer makes the next FillPixels call bits() again, which detaches image_ from
// copies, so a copy keeps the pixels it was taken with. Call this anew for each copy: one made
// from an older reference after further fills would share memory that the cached pointer still
// writes to.
const QImage& QImageSurface::Image() const {
  EndPainting();
  pixels_ = nullptr;  // a copy of the image may now share its pixels
  return image_;
}

float QImageSurface::Width() const { return image_.width() * twips_per_pixel_x_; }
float QImageSurface::Height() const { return image_.height() * twips_per_pixel_y_; }

// Pen, brush and composition mode are set at every call, so callers may change them on the
// returned painter without putting them back. Render hints are set only when painting begins; a
// caller that changes one must restore it.
QPainter& QImageSurface::Painter(Color pen_color) {
  if (!painter_.isActive()) {
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
  }
  const std::int16_t width = state_.DrawWidth;
  QPen pen(ToQColor(pen_color));
  pen.setWidth(width);
  pen.setStyle(PenStyleOf(state_.DrawStyle, width));
  // The square cap lets a one-pixel line cover its end pixel, as FillPixels does for straight
  // lines.
  pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::SquareCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter_.setPen(pen);
  painter_.setBrush(state_.FillStyle == kFillSolid ? QBrush(ToQColor(state_.FillColor)) : QBrush(Qt::NoBrush));
  painter_.setCompositionMode(state_.DrawMode == kDrawXorPen ? QPainter::RasterOp_SourceXorDestination
                                                             : QPainter::CompositionMode_SourceOver);
  return painter_;
}

void QImageSurface::EndPainting() const {
  if (painter_.isActive()) painter_.end();
}

// Both corners are included and may come in either order. The area is clipped to the picture:
// columns -3 to 5 become 0 to 5, six pixels.
void QImageSurface::FillPixels(int x1, int y1, int x2, int y2, Color color) {
  EndPainting();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, image_.width() - 1);
  y2 = std::min(y2, image_.height() - 1);
  if (x1 > x2 || y1 > y2) return;
  const QRgb value = ToRgb(color);
  const auto stride = image_.bytesPerLine();
  const int count = x2 - x1 + 1;
  // bits() detaches a shared image, which may move its pixels, so the pointer is fetched only
  // after Image has cleared it and is reused for later fills.
  if (pixels_ == nullptr) pixels_ = image_.bits();
  uchar* row = pixels_ + static_cast<qsizetype>(y1) * stride + static_cast<qsizetype>(x1) * sizeof(QRgb);
  // Rows of four pixels or more are written as 16-byte blocks, the last one
  // overlapping the one before; chart cells are mostly such short rows.
  if (count >= 4) {
    QRgb block[4] = {value, value, value, value};
    // Byte offset of the block that ends exactly at the row's end. For 9 pixels it is 20: the loop
    // writes at 0 and 16, and the final block at 20 covers pixels 5 to 8.
    const std::size_t last = static_cast<std::size_t>(count - 4) * sizeof(QRgb);
    for (int y = y1; y <= y2; ++y, row += stride) {
      for (std::size_t offset = 0; offset < last; offset += sizeof(block)) std::memcpy(row + offset, block, sizeof(block));
      std::memcpy(row + last, block, sizeof(block));
    }
    return;
  }
  // Rows of one to three pixels are filled singly, as a 16-byte block would run past their end.
  for (int y = y1; y <= y2; ++y, row += stride) std::fill_n(reinterpret_cast<QRgb*>(row), count, value);
}

void QImageSurface::Line(float x1, float y1, float x2, float y2, Color color) {
  const int px1 = ToPixelX(x1), py1 = ToPixelY(y1), px2 = ToPixelX(x2), py2 = ToPixelY(y2);
  SetCurrentPoint(x2, y2);
  const bool plain = state_.DrawWidth == 1 && state_.DrawMode != kDrawXorPen &&
                     (state_.DrawStyle == kLineSolid || state_.DrawStyle == kLineInsideSolid);
  // Straight solid one-pixel lines skip the painter. From pixel 2 to 9 in one row, both ends
  // included, this fills 8 pixels. XOR lines cannot go this way because FillPixels overwrites.
  if (plain && (px1 == px2 || py1 == py2)) {
    FillPixels(px1, py1, px2, py2, color);
    return;
  }
  Painter(color).drawLine(px1, py1, px2, py2);
}

void QImageSurface::Box(float x1, float y1, float x2, float y2, Color color) {
  int px1 = ToPixelX(x1), py1 = ToPixelY(y1), px2 = ToPixelX(x2), py2 = ToPixelY(y2);
  SetCurrentPoint(x2, y2);
  if (px1 > px2) std::swap(px1, px2);
  if (py1 > py2) std::swap(py1, py2);
  // No 1 is added to the size: the pen draws the right and bottom edges at px2 and py2 themselves.
  // fillRect in FilledBox has no pen and needs the added 1 to reach the same pixels.
  Painter(color).drawRect(px1, py1, px2 - px1, py2 - py1);
}

void QImageSurface::FilledBox(float x1, float y1, float x2, float y2, Color color) {
  int px1 = ToPixelX(x1), py1 = ToPixelY(y1), px2 = ToPixelX(x2), py2 = ToPixelY(y2);
  SetCurrentPoint(x2, y2);
  if (state_.DrawMode != kDrawXorPen) {
    FillPixels(px1, py1, px2, py2, color);
    return;
  }
  // Only the painter needs ordered corners; FillPixels orders its own.
  if (px1 > px2) std::swap(px1, px2);
  if (py1 > py2) std::swap(py1, py2);
  Painter(color).fillRect(px1, py1, px2 - px1 + 1, py2 - py1 + 1, ToQColor(color));
}

void QImageSurface::Dot(float x, float y, Color color) {
  SetCurrentPoint(x, y);
  const int px = ToPixelX(x), py = ToPixelY(y);
  if (state_.DrawWidth == 1 && state_.DrawMode != kDrawXorPen) {
    FillPixels(px, py, px, py, color);
    return;
  }
  QPainter& painter = Painter(color);
  QPen pen = painter.pen();
  // A dashed or invisible line style must not affect a single point, so the pen is made solid
  // while keeping its width and colour.
  pen.setStyle(Qt::SolidLine);
  painter.setPen(pen);
  painter.drawPoint(px, py);
}

void QImageSurface::Circle(float x, float y, float radius, Color color, float aspect) {
  SetCurrentPoint(x, y);
  const EllipseRadii r = CircleRadii(radius, aspect);
  // The centre is a whole pixel, while each radius is divided by its own axis scale and may be
  // fractional.
  Painter(color).drawEllipse(QPointF(ToPixelX(x), ToPixelY(y)), r.X / twips_per_pixel_x_, r.Y / twips_per_pixel_y_);
}

QFont QImageSurface::CurrentFont() const { return SurfaceFont(state_); }

void QImageSurface::PrintText(const std::string& text) {
  QPainter& painter = Painter(state_.ForeColor);
  // Replaces the pen from Painter, whose style follows the line settings; an invisible line style
  // would otherwise hide the text.
  painter.setPen(ToQColor(state_.ForeColor));
  const QPointF top_left(ToPixelX(state_.CurrentX), ToPixelY(state_.CurrentY));
  const QFont font = CurrentFont();
  painter.setFont(font);
  const qreal advance = DrawTextLine(painter, font, top_left, ToQString(text));
  // The advance goes from pixels back to twips, so the next text continues on the same line: 40
  // pixels at 15 twips each move CurrentX by 600. CurrentY stays.
  state_.CurrentX += static_cast<float>(advance) * twips_per_pixel_x_;
}

float QImageSurface::TextWidth(const std::string& text) const {
  return static_cast<float>(QFontMetricsF(CurrentFont(), &image_).horizontalAdvance(ToQString(text))) *
         twips_per_pixel_x_;
}

// The height is that of the font's line, whatever the text holds.
float QImageSurface::TextHeight(const std::string&) const {
  return static_cast<float>(QFontMetricsF(CurrentFont(), &image_).height()) * twips_per_pixel_y_;
}

// A face counts as available when another family stands in for it, as Liberation Sans does for
// Arial.
bool QImageSurface::FontAvailable(const std::string& face) const { return !ResolveFontFamily(face).isEmpty(); }

std::unique_ptr<SurfacePicture> QImageSurface::LoadPicture(const std::string& path) const {
  QImageReader reader(ToQString(path));
  QImage image = reader.read();
  if (image.isNull()) return nullptr;
  image = image.convertToFormat(QImage::Format_RGB32);
  // The size is taken before the image is moved into the picture, since a moved-from image no
  // longer has it.
  const float width = image.width() * twips_per_pixel_x_;
  const float height = image.height() * twips_per_pixel_y_;
  return std::make_unique<ImagePicture>(std::move(image), width, height);
}

void QImageSurface::PaintPicture(const SurfacePicture& picture, float x, float y, std::int32_t raster_operation) {
  const auto* image_picture = dynamic_cast<const ImagePicture*>(&picture);
  if (image_picture == nullptr) return;
  QPainter& painter = Painter(state_.ForeColor);
  // The raster operation decides how the picture combines with what is there, in place of the
  // surface's draw mode; unlisted codes copy the picture plainly.
  switch (raster_operation) {
    case kRopSourceAnd: painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case kRopSourcePaint: painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case kRopSourceInvert: painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    default: painter.setCompositionMode(QPainter::CompositionMode_Source); break;
  }
  painter.drawImage(QPoint(ToPixelX(x), ToPixelY(y)), image_picture->Image());
}

Color QImageSurface::PixelAt(int px, int py) const {
  EndPainting();
  if (!image_.valid(px, py)) return kNoColor;
  const QRgb rgb = image_.pixel(px, py);
  return MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

bool QImageSurface::SavePicture(const std::string& path) const {
  EndPainting();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The file is encoded in memory first, so a failed encoding leaves whatever is at path
  // untouched.
  if (!image_.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP")) return false;
  return WriteFileReplacing(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Unlike the drawing calls above, target and source are in pixels, not twips, and the current
// point does not move. The picture is scaled to fill target and replaces what was there, even in
// XOR mode.
void QImageSurface::DrawImage(const QImage& image, const QRect& target, const QRect& source, bool smooth) {
  if (image.isNull() || target.isEmpty() || source.isEmpty()) return;
  QPainter& painter = Painter(state_.ForeColor);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  painter.drawImage(target, image, source);
  // Painter does not reset this hint, so it is switched off here to keep later PaintPicture calls
  // from inheriting it.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}
