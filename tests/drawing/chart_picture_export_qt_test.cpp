// The picture export drawn on the platform's QImage pictures.
#include <gtest/gtest.h>

#include "drawing/chart_picture_export.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "picture_export_support.h"
#include "platform/render/qimage_picture_port.h"
#include "services/settings.h"

namespace {

using ChartPictureQtTest = PictureExportTest;

// One chart is exported twice to the same path, at 8 and then 16 pixels a cell, so the second pass
// also has to replace the first file. Size, cell positions and colours are all read back from the
// written bitmap.
TEST_F(ChartPictureQtTest, CellsLandOnTheirPixelsAtBothResolutions) {
  TempFolder folder;
  QImagePicturePort port;
  SetPictureSurfacePort(&port);
  ModelBuilder b;
  b.Chart(100, 50).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "666", 0).Full(3, 2, 1).Full(100, 50, 2);
  PatternModel chart = b.Build();
  // Both threads were added with colour 0, so distinct fills are needed to tell the cells apart.
  // Entry 0 is the fabric, which an empty cell such as (1, 1) shows.
  chart.Palette[0].FillColor = 0xEEEEEE;
  chart.Palette[1].FillColor = 0x0000FF;
  chart.Palette[2].FillColor = 0x00FF00;
  for (const int variant : {1, 2}) {
    const int px = variant == 1 ? 8 : 16;
    Setting().ExportAs = static_cast<std::int16_t>(0x500 + variant);
    ExportRun().ExportOutputPath = folder.File("chart.bmp");
    ExportPatternPicture(chart);
    ASSERT_EQ(ExportRun().ExportStage, kStageIdle) << variant;
    const BitmapBytes bmp = ReadBitmap(folder.File("chart.bmp"));
    EXPECT_EQ(bmp.Width(), 100 * px + 3) << variant;
    EXPECT_EQ(bmp.Height(), 50 * px + 3) << variant;
    // One pixel in from the corner; the centre of cell (c, r).
    const auto centre = [&](int c, int r) { return bmp.Pixel(1 + px * (c - 1) + px / 2, 1 + px * (r - 1) + px / 2); };
    // Cell (3, 2) is centred on pixel (21, 13) at 8 pixels a cell and on (41, 25) at 16.
    EXPECT_EQ(centre(3, 2), 0x0000FFu) << variant;
    EXPECT_EQ(centre(100, 50), 0x00FF00u) << variant;
    EXPECT_EQ(centre(1, 1), 0xEEEEEEu) << variant;
    EXPECT_EQ(FolderNames(folder.Path()), std::vector<std::string>{"chart.bmp"}) << variant;
  }
}

}  // namespace
