// A fabric or texture picture repeated behind the chart.
#include <cmath>

#include "drawing/drawing_primitives.h"
#include "drawing/window_texture.h"

void TileFabricPicture(DrawingSurface& surface, const std::string& path, std::int32_t raster_operation) {
  // A fabric is a tile like the window's texture: a file past the texture
  // bound is passed over unread rather than read whole at every drawing.
  if (TextureFileTooLarge(path)) return;
  const auto picture = surface.LoadPicture(path);
  if (!picture) return;
  const float w = picture->Width();
  const float h = picture->Height();
  if (w <= 0 || h <= 0) return;
  const int across = static_cast<int>(std::floor(surface.Width() / w)) + 1;
  const int down = static_cast<int>(std::floor(surface.Height() / h)) + 1;
  for (int i = 0; i <= across; ++i)
    for (int j = 0; j <= down; ++j) surface.PaintPicture(*picture, i * w, j * h, raster_operation);
}
