// The version 8 and 9 preview drawn on the platform's QImage pictures.
#include <gtest/gtest.h>

#include "formats/pcstitch/pcstitch_export.h"
#include "kit/model_builder.h"
#include "platform/render/qimage_picture_port.h"
#include "services/settings.h"

namespace {

// The colour of pixel (x, y) of a 24-bit bitmap stored bottom-up, 0x00BBGGRR.
Color BitmapPixel(const std::string& bmp, int x, int y) {
  const int height = 120;
  const std::size_t at = 54 + static_cast<std::size_t>(height - 1 - y) * 360 + static_cast<std::size_t>(x) * 3;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bmp.at(i)); };
  return static_cast<Color>(byte(at + 2) | byte(at + 1) << 8 | byte(at) << 16);
}

// One cell fills 1725 twips (115 pixels) centred in the 120-pixel square.
TEST(PCStitchPreviewQt, AOneCellChartFillsTheSquareButItsMargin) {
  QImagePicturePort port;
  SetPictureSurfacePort(&port);
  const Settings saved = Setting();
  Setting().RenderMode[0] = 4;  // the preview draws in mode 0 whatever the screen shows
  Setting().TransparentBackground[0] = false;
  PatternModel m = ModelBuilder().Chart(1, 1).AddColor(1, "DMC", "321", 0x2020C0).Full(1, 1, 1).Build();
  m.Palette[0].FillColor = 0x00FF00;
  const std::optional<std::string> bmp = DrawPCStitchPreview(m);
  SetPictureSurfacePort(nullptr);
  Setting() = saved;
  ASSERT_TRUE(bmp.has_value());
  ASSERT_EQ(bmp->size(), 54u + 360u * 120u);
  EXPECT_EQ(BitmapPixel(*bmp, 60, 60), 0x2020C0);
  EXPECT_EQ(BitmapPixel(*bmp, 10, 100), 0x2020C0);
  EXPECT_EQ(BitmapPixel(*bmp, 0, 0), 0x00FF00);
  EXPECT_EQ(BitmapPixel(*bmp, 1, 60), 0x00FF00);
  EXPECT_EQ(BitmapPixel(*bmp, 119, 119), 0x00FF00);
  EXPECT_EQ(BitmapPixel(*bmp, 60, 119), 0x00FF00);
}

}  // namespace
