/*
 * Holds one process-wide port pointer whose default makes null pictures, so callers test the
 * picture, not the port.
 */
#include "drawing/picture_surface_port.h"

namespace {
class NoPictures : public PictureSurfacePort {
 public:
  std::unique_ptr<DrawingSurface> CreatePicture(int, int, Color) override { return nullptr; }
};
NoPictures no_pictures;
PictureSurfacePort* installed_pictures = &no_pictures;
}  // namespace

PictureSurfacePort& PictureSurfaces() { return *installed_pictures; }

// Just the pointer is kept, so the port must outlive its installation.
void SetPictureSurfacePort(PictureSurfacePort* port) { installed_pictures = port ? port : &no_pictures; }
