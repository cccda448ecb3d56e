// Floss palette pages as page images on the Qt page picture: the real key's
// swatches where the layout puts them.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "drawing/colour_key.h"
#include "model/export_state.h"
#include "page_routine_support.h"
#include "platform/render/page_image_target.h"
#include "platform/render/qimage_picture_port.h"
#include "print_test_support.h"
#include "printing/palette_pages.h"
#include "printing/print_margins.h"
#include "printing/print_target.h"

namespace {

class PalettePageImages : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    // The pattern and the colour key are shared by the whole program, so copies are kept here and
    // put back in TearDown for the tests that follow.
    saved_pattern_ = Pattern();
    saved_key_ = ColorKey();
    FakePrinter& printer = AddA4Printer("Letter");
    printer.PaperCodes = {1};
    printer.PaperCode = 1;
    SetPageImagePort(&page_images_);
    SetPictureSurfacePort(&pictures_);
    MainState().OutputTarget = 1;
    Setting().PrMargin = 3;  // half an inch
    Setting().PrExtMrg = 0;
    Setting().PrintFlags = 0;
    // Has to follow the margin settings above, since the layout reads the margins worked out here
    // and not the settings.
    SetupPrintMargins();
    PrintPage().PrintToPageImages = true;
    PrintPage().PageCounter = 1;
  }
  void TearDown() override {
    // Both ports point at members of this fixture, so they are unset before those members are
    // destroyed.
    SetPictureSurfacePort(nullptr);
    SetPageImagePort(nullptr);
    Pattern() = saved_pattern_;
    ColorKey() = saved_key_;
    PrintingTest::TearDown();
  }

  static QImage Page(int n) {
    // A missing or unreadable file gives a null image, which the test rules out before it samples
    // pixels. RGB32 gives the pixels one known format.
    return QImage(QString::fromStdString(PageImagePath(n)), "BMP").convertToFormat(QImage::Format_RGB32);
  }
  // The swatch colour of the row at column c (0-based) and row r (1-based).
  static Color Swatch(const QImage& image, int c, int r) {
    // Twips, 15 to a pixel: margin 720, inset 360, 5040 a column, then about the middle of a
    // swatch box 310 wide and 960 high. Column 0, row 1 gives x = 1230 and y = 1860, so pixel (82,
    // 124).
    const float x = 720 + 360 + static_cast<float>(c) * 5040 + 150;
    const float y = 720 + 360 + 300 + static_cast<float>(r - 1) * 1020 + 480;
    const QRgb rgb = image.pixel(static_cast<int>(x / 15), static_cast<int>(y / 15));
    return MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
  }

  QImagePageImagePort page_images_;
  QImagePicturePort pictures_;
  PatternModel saved_pattern_;
  ColorKeyState saved_key_;
};

TEST_F(PalettePageImages, ThirtyEntriesOnTwoLetterPages) {
  Pattern() = ChartWithColours(30);
  BuildLegendList(Pattern());
  ASSERT_TRUE(BeginPrintTarget(0, 0));
  PrintFlossPalettePages();
  EndPrintTarget();
  EXPECT_EQ(PrintPage().PrintErrorState, 0);
  // The counter started at 1 and stops on the last page printed, not one past it.
  EXPECT_EQ(PrintPage().PageCounter, 2);
  const QImage first = Page(1), second = Page(2);
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  // 12240 twips / 15 = 816 pixels.
  EXPECT_EQ(first.width(), 816);
  EXPECT_EQ(Swatch(first, 0, 1), SwatchColour(1));
  EXPECT_EQ(Swatch(first, 0, 13), SwatchColour(13));
  // Entries run down a column before moving right: 13 rows put entry 14 at the top of the second
  // column and entry 27 on the next page.
  EXPECT_EQ(Swatch(first, 1, 1), SwatchColour(14));
  EXPECT_EQ(Swatch(first, 1, 13), SwatchColour(26));
  // The last page: 2 + 2, nothing below.
  EXPECT_EQ(Swatch(second, 0, 1), SwatchColour(27));
  EXPECT_EQ(Swatch(second, 0, 2), SwatchColour(28));
  EXPECT_EQ(Swatch(second, 1, 1), SwatchColour(29));
  EXPECT_EQ(Swatch(second, 1, 2), SwatchColour(30));
  EXPECT_EQ(Swatch(second, 0, 3), 0xFFFFFF);
  EXPECT_EQ(Swatch(second, 1, 3), 0xFFFFFF);
  EXPECT_FALSE(std::filesystem::exists(PageImagePath(3)));
}

}  // namespace
