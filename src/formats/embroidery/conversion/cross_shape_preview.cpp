/*
 * Copies the top-left path of a shape nine times, each copy shifted by its cell's column and row.
 */
#include "formats/embroidery/conversion/cross_shape_preview.h"

std::array<CrossPreviewLine, 9> CrossShapePreview(const CrossShape& shape) {
  std::array<CrossPreviewLine, 9> lines;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      CrossPreviewLine& line = lines[static_cast<std::size_t>(j * 3 + i)];
      line.Centre = i == 1 && j == 1;
      line.Points.reserve(static_cast<std::size_t>(shape.PointCount));
      for (int k = 1; k <= shape.PointCount; ++k) {
        const ShapePoint& p = shape.Point(kCornerTopLeft, k);
        // In cell (2, 1), which is lines[5], the point (0.5, 0.5) becomes (2.5, 1.5).
        line.Points.push_back({p.X + static_cast<float>(i), p.Y + static_cast<float>(j)});
      }
    }
  return lines;
}
