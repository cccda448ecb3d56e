/*
 * Checks that the preview repeats the top-left path in a 3 by 3 block of cells, each copy shifted
 * by its column and row, with only the middle cell marked.
 */
#include "formats/embroidery/conversion/cross_shape_preview.h"

#include <gtest/gtest.h>

TEST(CrossShapePreviewTest, NineCellsOfTheTopLeftPathTheMiddleOneHighlighted) {
  const CrossShape shape = BuiltInCrossShape(0, 1);
  const auto lines = CrossShapePreview(shape);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const CrossPreviewLine& line = lines[static_cast<std::size_t>(j * 3 + i)];
      EXPECT_EQ(line.Centre, i == 1 && j == 1);
      ASSERT_EQ(line.Points.size(), 7u);
      for (int k = 1; k <= 7; ++k) {
        const ShapePoint& p = shape.Point(kCornerTopLeft, k);
        EXPECT_EQ(line.Points[static_cast<std::size_t>(k - 1)], (ShapePoint{p.X + i, p.Y + j}));
      }
    }
  // The block spans three cells: the middle cell's cross ends where it began.
  EXPECT_EQ(lines[4].Points.front(), (ShapePoint{1, 1}));
  EXPECT_EQ(lines[4].Points.back(), (ShapePoint{1, 1}));
  // Index 8 is column 2, row 2; the path's sixth point (1, 1) shifted by that gives (3, 3).
  EXPECT_EQ(lines[8].Points[5], (ShapePoint{3, 3}));
}
