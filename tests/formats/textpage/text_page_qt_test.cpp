// The text page drawn by Qt off screen: a white A4 page in whole pixels with
// the text in its first line band.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>
#include <string>

#include "formats/textpage/text_page_reader.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "platform/render/qimage_picture_port.h"

namespace {

bool IsDark(QRgb pixel) { return qGray(pixel) < 128; }

TEST(TextPageQt, AWhitePageWithTheTextAtItsTop) {
  TempFolder work;
  MainState() = MainWindowState{};
  MainState().InstanceTempFolder = work.Path().string();
  QImagePicturePort port;
  SetPictureSurfacePort(&port);
  PatternModel pattern;
  ResetPattern(pattern);
  const std::string text = "The quick brown fox jumps over the lazy dog. HHHH MMMM WWWW\r\n";
  const bool read = ReadPatternBytes(pattern, text, RenderTextPageContent);
  SetPictureSurfacePort(nullptr);
  ASSERT_TRUE(read);

  const QImage page(QString::fromStdString(pattern.TempPictureFilePath));
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page.width(), 794);
  EXPECT_EQ(page.height(), 1123);

  // The first line lies 720 twips (48 pixels) from the top and the left;
  // 12 pt Arial is under 25 pixels high at 96 dpi.
  int dark_in_band = 0;
  int dark_elsewhere = 0;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (!IsDark(page.pixel(x, y))) continue;
      if (y >= 48 && y < 48 + 25 && x >= 48) {
        ++dark_in_band;
      } else {
        ++dark_elsewhere;
      }
    }
  }
  EXPECT_GT(dark_in_band, 200);
  EXPECT_EQ(dark_elsewhere, 0);
  EXPECT_EQ(page.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(page.pixel(793, 1122), qRgb(255, 255, 255));
  MainState() = MainWindowState{};
}

}  // namespace
