/*
 * Makes in-memory white pages that a print run draws on and saves as bitmaps. CreatePageImage
 * sizes the page and hands it to a PageImageTarget, which owns it and lends it out through
 * Surface. The caller draws, calls Save, and calls NewPage to reuse the same picture for the next
 * page. End and Cancel free the page, so no other call that touches it may follow them.
 */
#include "platform/render/page_image_target.h"

#include <QPainter>

#include "base/twips_geometry.h"
#include "drawing/bitmap_file.h"
#include "model/color_arithmetic.h"
#include "platform/render/qimage_surface.h"

namespace {

class PageImageTarget : public PrintTargetPort {
 public:
  PageImageTarget(float width_twips, float height_twips, std::unique_ptr<QImageSurface> page)
      : width_(width_twips), height_(height_twips), page_(std::move(page)) {}

  float PageWidthTwips() const override { return width_; }
  float PageHeightTwips() const override { return height_; }
  float TwipsPerPixelX() const override { return kPageImageTwipsPerPixel; }
  float TwipsPerPixelY() const override { return kPageImageTwipsPerPixel; }
  DrawingSurface& Surface() override { return *page_; }

  void StretchCopy(const DrawingSurface& source, const PixelRect& from, const PixelRect& to) override {
    // An empty rectangle on either side copies nothing; SourceImage is thus asked for at least one
    // pixel here.
    if (from.Width <= 0 || from.Height <= 0 || to.Width <= 0 || to.Height <= 0) return;
    QRect source_rect;
    const QImage image = SourceImage(source, from, source_rect);
    page_->DrawImage(image, QRect(to.Left, to.Top, to.Width, to.Height), source_rect, true);
  }

  bool NewPage() override {
    // The page goes white again; its drawing state stays, as a picture box's does.
    SurfaceState& state = page_->State();
    // Under the XOR mode FilledBox would mix white into the old drawing instead of covering it, so
    // copy mode is set for the fill and the caller's mode put back.
    const std::int16_t mode = state.DrawMode;
    state.DrawMode = kDrawCopyPen;
    page_->FilledBox(0, 0, page_->Width(), page_->Height(), kWhite);
    state.DrawMode = mode;
    return true;
  }

  bool Save(const std::string& path) override { return WriteBitmapFile(path, *page_); }
  bool End() override {
    page_.reset();
    return true;
  }
  void Cancel() override { page_.reset(); }

 private:
  float width_;
  float height_;
  std::unique_ptr<QImageSurface> page_;
};

}  // namespace

QImage SourceImage(const DrawingSurface& surface, const PixelRect& from, QRect& source_rect) {
  if (const auto* picture = dynamic_cast<const QImageSurface*>(&surface)) {
    source_rect = QRect(from.Left, from.Top, from.Width, from.Height);
    return picture->Image();
  }
  // The built image holds the wanted rectangle alone, so its source starts at 0,0: with from.Left
  // 40, column 0 is read from pixel 40.
  source_rect = QRect(0, 0, from.Width, from.Height);
  QImage image(from.Width, from.Height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  for (int y = 0; y < from.Height; ++y) {
    for (int x = 0; x < from.Width; ++x) {
      const Color c = surface.PixelAt(from.Left + x, from.Top + y);
      // Points that lie outside the source surface come back as kNoColor and turn white.
      image.setPixel(x, y, c == kNoColor ? qRgb(255, 255, 255) : qRgb(RedOf(c), GreenOf(c), BlueOf(c)));
    }
  }
  return image;
}

std::unique_ptr<PrintTargetPort> QImagePageImagePort::CreatePageImage(float width_twips, float height_twips) {
  const int width = TwipsPixels(width_twips, kPageImageTwipsPerPixel);
  const int height = TwipsPixels(height_twips, kPageImageTwipsPerPixel);
  // Checked before the surface is made, because QImageSurface raises a smaller size to one pixel.
  if (width < 1 || height < 1) return nullptr;
  auto page = std::make_unique<QImageSurface>(width, height, kWhite);
  if (page->Image().isNull()) return nullptr;  // no memory for the page
  page->SetForeColor(0);
  return std::make_unique<PageImageTarget>(width_twips, height_twips, std::move(page));
}
