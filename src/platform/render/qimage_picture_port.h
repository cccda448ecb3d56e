#pragma once
// Off-screen export pictures as QImage surfaces; the start-up installs one
// with SetPictureSurfacePort.
#include "drawing/picture_surface_port.h"

class QImagePicturePort : public PictureSurfacePort {
 public:
  std::unique_ptr<DrawingSurface> CreatePicture(int width_pixels, int height_pixels, Color back_color) override;
};
