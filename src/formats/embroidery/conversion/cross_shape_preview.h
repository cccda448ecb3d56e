#pragma once
// What the shape dialog draws: the top-left path of a shape in each cell of
// a 3 x 3 block, so that one sees how neighbouring crosses meet. The dialog
// scales the block (three cells and a margin of 0.1 a side) to its preview.
#include <array>
#include <vector>

#include "formats/embroidery/conversion/cross_shape.h"

struct CrossPreviewLine {
  std::vector<ShapePoint> Points;  // in cells from the block's top-left corner
  bool Centre = false;             // the middle cell, drawn in the text colour
};

// Nine polylines, cell (i, j) at index j * 3 + i, each from the path's first
// point through all PointCount points.
std::array<CrossPreviewLine, 9> CrossShapePreview(const CrossShape& shape);
