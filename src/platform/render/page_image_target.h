#pragma once
// Page pictures for page-image print runs: a white QImage page at 15 twips
// per pixel, saved as a Windows bitmap per page. The start-up installs the
// port with SetPageImagePort.
#include <QImage>

#include "printing/print_target.h"

class QImageSurface;

// The source of a stretch copy and the rectangle to take from it: a Qt
// surface's own picture, else the rectangle built pixel by pixel.
QImage SourceImage(const DrawingSurface& surface, const PixelRect& from, QRect& source_rect);

class QImagePageImagePort : public PageImagePort {
 public:
  std::unique_ptr<PrintTargetPort> CreatePageImage(float width_twips, float height_twips) override;
};
