// The preview drawn on the platform's QImage pictures.
#include <gtest/gtest.h>

#include "formats/crossstitchpro/xspro_writer.h"
#include "kit/model_builder.h"
#include "platform/render/qimage_picture_port.h"
#include "services/settings.h"

namespace {

// Pixels are stored column by column, 100 to a column, with 4 little-endian bytes each from offset
// 45: (50, 50) starts at 45 + 4 x 5050 = 20245.
std::uint32_t PreviewPixel(const std::string& bytes, int x, int y) {
  const std::size_t at = 45 + 4 * static_cast<std::size_t>(x * 100 + y);
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  return v;
}

TEST(XSProPreviewQt, OneColourChartFillsTheMiddle) {
  QImagePicturePort port;
  SetPictureSurfacePort(&port);
  const Settings saved = Setting();
  Setting().RenderMode[0] = 4;  // the preview draws in mode 0 whatever the screen shows
  PatternModel m = ModelBuilder().Chart(10, 10).AddColor(1, "DMC", "321", 0x2020C0).Build();
  for (int x = 1; x <= 10; ++x)
    for (int y = 1; y <= 10; ++y) m.Grid.At(x, y) = StitchCell{1, 1, 1, 1, 0};
  // The cells were put straight into the grid, so the colour's usage flag is set by hand.
  m.Palette[1].UsageFlags = kUsedByCells;
  m.Palette[0].FillColor = 0x00FF00;
  const std::string bytes = EncodeXSPro(m);
  // The port is a local object known to the drawing code by its address, so it is taken out before
  // it goes out of scope.
  SetPictureSurfacePort(nullptr);
  Setting() = saved;
  EXPECT_EQ(PreviewPixel(bytes, 50, 50), 0x2020C0u);
  // Outside the chart: the background.
  EXPECT_EQ(PreviewPixel(bytes, 0, 0), 0x00FF00u);
  EXPECT_EQ(PreviewPixel(bytes, 99, 99), 0x00FF00u);
}

}  // namespace
