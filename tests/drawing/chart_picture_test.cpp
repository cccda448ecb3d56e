// The chart drawn on the QImage surface: the pixels at the centres of cells.
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "platform/render/qimage_surface.h"

namespace {

using ChartPictureTest = ChartTest;

TEST_F(ChartPictureTest, CellCentresShowTheirFillColours) {
  MainState().PreviewLayerPaths = {};
  ModelBuilder b = ChartOf(4, 3, 3);
  b.Full(1, 1, 1).Full(2, 1, 2).Full(4, 3, 3);
  b.Cell(3, 2, StitchCell{2, 2, 2, 0, 0});  // three-quarter: quarter 3 stays fabric
  b.Model().Palette[1].FillColor = 0x0000FF;
  b.Model().Palette[2].FillColor = 0x00FF00;
  b.Model().Palette[3].FillColor = 0xFF0000;
  // 8 pixels a cell, one pixel of margin.
  QImageSurface surface(34, 26, 0xFFFFFF);
  ASSERT_TRUE(DrawPattern(b.Model(), surface, 120, 15, 15));
  auto centre = [&](int c, int r) { return surface.PixelAt(1 + 8 * (c - 1) + 4, 1 + 8 * (r - 1) + 4); };
  EXPECT_EQ(centre(1, 1), 0x0000FF);
  EXPECT_EQ(centre(2, 1), 0x00FF00);
  EXPECT_EQ(centre(4, 3), 0xFF0000);
  EXPECT_EQ(centre(1, 2), 0xFFFFFF);
  // The three-quarter cell: its top-left quarter coloured, its bottom-right fabric.
  EXPECT_EQ(surface.PixelAt(1 + 16 + 2, 1 + 8 + 2), 0x00FF00);
  EXPECT_EQ(surface.PixelAt(1 + 16 + 6, 1 + 8 + 6), 0xFFFFFF);
}

}  // namespace
