#include "platform/widgets/picture_layers.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>

#include "drawing/system_colors.h"
#include "platform/render/qt_color.h"

PictureLayers::PictureLayers(QWidget& owner)
    : owner_(owner), back_color_(GetSysColor(system_color::kButtonFace)) {}

PictureLayers::~PictureLayers() = default;

void PictureLayers::Rebuild(bool keep_drawing) {
  const int width = std::max(owner_.width(), 1);
  const int height = std::max(owner_.height(), 1);
  auto fresh = std::make_unique<QImageSurface>(width, height, back_color_);
  if (!picture_.isNull()) fresh->DrawImage(picture_, picture_.rect(), picture_.rect());
  if (surface_) {
    fresh->State() = surface_->State();
    fresh->State().BackColor = back_color_;
    if (keep_drawing) {
      const QImage& old = surface_->Image();
      fresh->DrawImage(old, old.rect(), old.rect());
    }
  }
  surface_ = std::move(fresh);
}

QImageSurface& PictureLayers::Surface() {
  if (!surface_) {
    Rebuild(false);
  } else {
    const QImage& image = surface_->Image();
    if (image.width() != std::max(owner_.width(), 1) || image.height() != std::max(owner_.height(), 1))
      Rebuild(true);
  }
  return *surface_;
}

const QImage& PictureLayers::DrawnImage() { return Surface().Image(); }

void PictureLayers::SetPicture(const QImage& picture) {
  picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
  ClearDrawing();
}

void PictureLayers::ClearDrawing() {
  Rebuild(false);
  owner_.update();
}

void PictureLayers::KeepDrawingAsPicture() {
  picture_ = DrawnImage().copy();
}

void PictureLayers::SetBackColor(Color color) {
  if (color == back_color_) return;
  back_color_ = color;
  ClearDrawing();
}

void PictureLayers::Paint(QPainter& painter, const QRect& exposed) {
  // A paint only reads the layers: it never makes a new drawn image, which
  // would leave a drawing under way on a surface that is gone. Where the
  // widget outgrew the drawing, the picture shows on the back colour, as
  // the next drawing will show it.
  painter.fillRect(exposed, ToQColor(back_color_));
  const QRect drawn_area = surface_ ? surface_->Image().rect() : QRect();
  for (const QRect& part : QRegion(exposed & picture_.rect()).subtracted(drawn_area))
    painter.drawImage(part.topLeft(), picture_, part);
  const QRect drawn = exposed & drawn_area;
  if (!drawn.isEmpty()) painter.drawImage(drawn.topLeft(), surface_->Image(), drawn);
}
