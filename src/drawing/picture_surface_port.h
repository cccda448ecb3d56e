#pragma once
// Off-screen pictures for exports: the core asks for a surface of a given
// size and draws on it. The platform installs its implementation at
// start-up; until then (and in tests that install none) no picture can be
// made.
#include <memory>

#include "drawing/drawing_surface.h"
#include "model/color.h"

class PictureSurfacePort {
 public:
  virtual ~PictureSurfacePort() = default;
  // A picture of the given size in pixels filled with the back colour, at
  // the screen's twips per pixel; null when it cannot be made.
  virtual std::unique_ptr<DrawingSurface> CreatePicture(int width_pixels, int height_pixels, Color back_color) = 0;
};

// The installed port; never null.
PictureSurfacePort& PictureSurfaces();
// Installs a port (nullptr restores the one that makes no pictures). The
// caller keeps ownership.
void SetPictureSurfacePort(PictureSurfacePort* port);
