#include "platform/render/qimage_picture_port.h"

#include "platform/render/qimage_surface.h"

std::unique_ptr<DrawingSurface> QImagePicturePort::CreatePicture(int width_pixels, int height_pixels,
                                                                 Color back_color) {
  if (width_pixels < 1 || height_pixels < 1) return nullptr;
  auto surface = std::make_unique<QImageSurface>(width_pixels, height_pixels, back_color);
  // QImage leaves the picture null when its memory cannot be had.
  if (surface->Image().isNull()) return nullptr;
  return surface;
}
