// A fabric or texture picture repeated behind the chart.
#include <cmath>

#include "drawing/drawing_primitives.h"

void TileFabricPicture(DrawingSurface& surface, const std::string& path, std::int32_t raster_operation) {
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
