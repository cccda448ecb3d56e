// Board pages and the summary drawn on the Qt page picture, decoded from
// the saved page images.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>

#include "model/color_arithmetic.h"
#include "pixel_boards_test_support.h"
#include "platform/render/page_image_target.h"
#include "platform/render/qimage_picture_port.h"
#include "printing/pixel_boards.h"
#include "printing/pixel_boards_header.h"
#include "printing/pixel_boards_summary.h"

namespace {

class BoardImages : public BoardPagesTest {
 protected:
  void SetUp() override {
    BoardPagesTest::SetUp();
    SetPageImagePort(&qt_pages_);
    SetPictureSurfacePort(&qt_pictures_);
  }
  static QImage Page(int n) {
    return QImage(QString::fromStdString(PageImagePath(n)), "BMP").convertToFormat(QImage::Format_RGB32);
  }
  static Color At(const QImage& image, int x, int y) {
    const QRgb rgb = image.pixel(x, y);
    return MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
  }
  // The darkest grey level in the square of side 2r + 1 around (x, y).
  static int Darkest(const QImage& image, int x, int y, int r = 1) {
    int darkest = 255;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) darkest = std::min(darkest, qGray(image.pixel(x + dx, y + dy)));
    return darkest;
  }
  void WriteLogo(int width, int height, Qt::GlobalColor colour) {
    std::filesystem::create_directories(MainState().FlossFolder);
    QImage logo(width, height, QImage::Format_RGB32);
    logo.fill(colour);
    // Saved as PNG under the board logo's own name.
    ASSERT_TRUE(logo.save(QString::fromStdString(MainState().FlossFolder + "/" + kBoardLogoFile), "PNG"));
  }

  QImagePageImagePort qt_pages_;
  QImagePicturePort qt_pictures_;
};

TEST_F(BoardImages, EachSlotsMarkerSitsInItsCellInsideTheGreyFrame) {
  // Columns 1 to 4 of a 50 x 40 board in the four slots, on a wide page so
  // that the board is not turned: picture at (81, 195).
  Load(50, 40, [](int x, int) { return x <= 4 ? x : 0; }, {"1", "2", "3", "4"});
  Open(true);
  PrintPixelBoardPages();
  ASSERT_EQ(PrintPage().PrintErrorState, 0);
  const QImage page = Page(1);
  ASSERT_FALSE(page.isNull());
  const int x0 = 81, y0 = 195;
  // Row 10 of the board: cell top at 9 x 9.6 = 86.4 pixels, centre 91.
  const int cy = y0 + 91;
  EXPECT_EQ(At(page, x0 + 4, cy), kBlack);             // filled square, column 1
  EXPECT_EQ(At(page, x0 + 14, cy), kWhite);            // circle: white centre
  EXPECT_LT(Darkest(page, x0 + 18, cy), 128);          // and a black rim
  EXPECT_LT(Darkest(page, x0 + 24, cy), 64);           // cross: black centre
  const int base = y0 + 94;                              // triangle: black base
  EXPECT_LT(Darkest(page, x0 + 33, base), 128);
  EXPECT_NE(At(page, x0 + 33, y0 + 92), kBlack);        // hollow inside
  // Cells without colour stay white; the frame is grey.
  EXPECT_EQ(At(page, x0 + 200, cy), kWhite);
  EXPECT_EQ(At(page, x0, y0 + 200), MakeColor(128, 128, 128));
  EXPECT_EQ(At(page, x0 + 479, y0 + 200), MakeColor(128, 128, 128));
  EXPECT_EQ(At(page, x0 + 200, y0 + 383), MakeColor(128, 128, 128));
  // The strip below carries dark text, the page outside the picture is white.
  int dark = 0;
  for (int x = x0 + 8; x < x0 + 60; ++x)
    for (int y = y0 + 386; y < y0 + 404; ++y) dark += qGray(page.pixel(x, y)) < 100;
  EXPECT_GT(dark, 10);
  EXPECT_EQ(At(page, x0 - 5, y0 + 100), kWhite);
}

TEST_F(BoardImages, TheLogoIsReadByItsContentAndSetsTheSummarysFirstLine) {
  WriteLogo(40, 30, Qt::red);
  Load(50, 40, [](int, int) { return 1; }, {"1"});
  Open();
  PrintPixelBoardSummary();
  ASSERT_EQ(PrintPage().PrintErrorState, 0);
  const QImage page = Page(1);
  EXPECT_EQ(At(page, 24, 2), MakeColor(255, 0, 0));
  EXPECT_EQ(At(page, 63, 31), MakeColor(255, 0, 0));
  EXPECT_EQ(At(page, 64, 31), kWhite);
  EXPECT_FLOAT_EQ(PixelBoards().BoardLogoHeight, 450);
  EXPECT_FLOAT_EQ(PixelBoards().BoardLogoWidth, 600);
}

TEST_F(BoardImages, TheShippedLogoIsAPicture) {
  const std::filesystem::path logo = ProgramFolder() / "Floss" / kBoardLogoFile;
  ASSERT_TRUE(std::filesystem::exists(logo)) << logo;
  const QImage image(QString::fromStdString(logo.string()));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 69);  // the logo box's 1035 x 765 twips
  EXPECT_EQ(image.height(), 51);
}

}  // namespace
