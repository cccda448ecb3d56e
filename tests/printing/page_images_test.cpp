// Page-image runs on the Qt page picture: the files written, decoded.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "model/color_arithmetic.h"
#include "platform/render/page_image_target.h"
#include "platform/render/qimage_surface.h"
#include "print_test_support.h"
#include "printing/page_decorations.h"
#include "printing/print_margins.h"
#include "printing/print_target.h"

namespace {

namespace fs = std::filesystem;

// Runs the print target with real Qt page pictures and reads the saved files back. The page-image
// mode must be set before a target begins, and the counter starts at 1 because it numbers the file
// that the next save writes.
class PageImages : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    AddA4Printer();
    SetPageImagePort(&port_);
    PrintPage().PrintToPageImages = true;
    PrintPage().PageCounter = 1;
  }
  void TearDown() override {
    PrintingTest::TearDown();
    SetPageImagePort(nullptr);
  }

  // A file that is missing or cannot be decoded gives a null image. The conversion gives all files
  // one pixel format, whatever depth they were saved with.
  static QImage Decoded(const std::string& path) {
    QImage image(QString::fromStdString(path), "BMP");
    return image.convertToFormat(QImage::Format_RGB32);
  }
  // Color keeps red in its low byte while QRgb keeps blue there, so the channels are taken apart
  // and put together again; comparing the raw values would swap red and blue.
  static Color At(const QImage& image, int x, int y) {
    const QRgb rgb = image.pixel(x, y);
    return MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
  }
  // A 1440-twip box of its own colour at a place of its own on each page.
  static void DrawPageBox(int page, Color colour) {
    // At 15 twips a pixel the box is 96 pixels square. On page 2 it covers x from 192 and y from
    // 96, so its middle is pixel 240, 144.
    const float left = 1440.0f * static_cast<float>(page);
    PrintTarget()->Surface().FilledBox(left, 1440, left + 1440, 2880, colour);
  }

  QImagePageImagePort port_;
};

constexpr Color kRed = 0x0000FF;
constexpr Color kGreen = 0x00FF00;
constexpr Color kBlue = 0xFF0000;

TEST_F(PageImages, TheTargetTakesThePrintersPage) {
  ASSERT_TRUE(BeginPrintTarget(0, 0));
  EXPECT_FLOAT_EQ(PrintPage().PageWidthTwips, 11906);
  EXPECT_FLOAT_EQ(PrintPage().PageHeightTwips, 16838);
  EXPECT_FLOAT_EQ(PrintPage().TargetTwipsPerPixelX, 15);
  EXPECT_FLOAT_EQ(PrintPage().TargetTwipsPerPixelY, 15);
  ASSERT_TRUE(SavePageImage());
  EndPrintTarget();
  EXPECT_EQ(PrintTarget(), nullptr);
  const QImage image = Decoded(PageImagePath(1));
  // 11906 / 15 is 793.7 and 16838 / 15 is 1122.5, so the part pixel at the edge still gets a whole
  // one.
  EXPECT_EQ(image.width(), 794);
  EXPECT_EQ(image.height(), 1123);
}

// NewPrintPage saves the page it leaves, clears the picture and moves the counter on. No new page
// follows the last one, so it needs its own SavePageImage before the run ends, and the status
// texts name pages 2 and 3 alone.
TEST_F(PageImages, ThreePagesGiveThreeFiles) {
  ASSERT_TRUE(BeginPrintTarget(0, 0));
  const Color colours[] = {kRed, kGreen, kBlue};
  for (int page = 1; page <= 3; ++page) {
    DrawPageBox(page, colours[page - 1]);
    if (page < 3) {
      ASSERT_TRUE(NewPrintPage());
    }
  }
  ASSERT_TRUE(SavePageImage());
  ASSERT_TRUE(EndPrintTarget());
  EXPECT_EQ(PrintPage().PageCounter, 3);
  EXPECT_EQ(window_.Statuses, (std::vector<std::string>{"Preparing page 2", "Preparing page 3"}));
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const std::string path = (folder_.Path() / ("Prn" + std::to_string(page) + ".bmp")).string();
    EXPECT_EQ(PageImagePath(page), path);
    const QImage image = Decoded(path);
    ASSERT_FALSE(image.isNull());
    for (int box = 1; box <= 3; ++box) {
      // The page's own box is there; the boxes of the other pages are not.
      EXPECT_EQ(At(image, box * 96 + 48, 144), box == page ? colours[box - 1] : kWhite);
    }
    EXPECT_EQ(At(image, 5, 5), kWhite);
  }
  EXPECT_FALSE(fs::exists(folder_.Path() / "Prn4.bmp"));
}

// SavePageImage leaves the counter alone, so NewPrintPage writes Prn1.bmp once more, now with the
// green box drawn in between. Page 2 has no file until it is saved itself.
TEST_F(PageImages, ANewPageRightAfterSavingSavesTheSamePageAgain) {
  ASSERT_TRUE(BeginPrintTarget(0, 0));
  DrawPageBox(1, kRed);
  ASSERT_TRUE(SavePageImage());
  DrawPageBox(2, kGreen);
  ASSERT_TRUE(NewPrintPage());
  const QImage first = Decoded(PageImagePath(1));
  EXPECT_EQ(At(first, 144, 144), kRed);
  EXPECT_EQ(At(first, 240, 144), kGreen);
  EXPECT_FALSE(fs::exists(PageImagePath(2)));
  EXPECT_EQ(PrintPage().PageCounter, 2);
}

// The same calls drive a printer: SavePageImage reports success without writing, so callers need
// not ask which mode is on. 2.4 twips a pixel is 600 dots an inch.
TEST_F(PageImages, PrinterModeWritesNoFile) {
  PrintPage().PrintToPageImages = false;
  ASSERT_TRUE(BeginPrintTarget(0, 0));
  EXPECT_FLOAT_EQ(PrintPage().TargetTwipsPerPixelX, 2.4f);
  DrawPageBox(1, kRed);
  EXPECT_TRUE(SavePageImage());
  ASSERT_TRUE(NewPrintPage());
  ASSERT_TRUE(EndPrintTarget());
  EXPECT_EQ(window_.Statuses, (std::vector<std::string>{"Printing page 2"}));
  EXPECT_EQ(printers_.LastDocument.PagesStarted, 2);
  EXPECT_TRUE(printers_.LastDocument.Ended);
  EXPECT_TRUE(fs::is_empty(folder_.Path()));
}

TEST_F(PageImages, AQuestionMarkInTheFolderStays) {
  const fs::path odd = folder_.Path() / "work?folder";
  fs::create_directory(odd);
  MainState().InstanceTempFolder = odd.string();
  ASSERT_TRUE(BeginPrintTarget(0, 0));
  ASSERT_TRUE(SavePageImage());
  EndPrintTarget();
  EXPECT_TRUE(fs::exists(odd / "Prn1.bmp"));
}

// A size of 0, 0 means the printer's page; here 1500 by 3000 twips at 15 a pixel give 100 by 200.
TEST_F(PageImages, AGivenSizeOverridesThePrinters) {
  ASSERT_TRUE(BeginPrintTarget(1500, 3000));
  ASSERT_TRUE(SavePageImage());
  EndPrintTarget();
  const QImage image = Decoded(PageImagePath(1));
  EXPECT_EQ(image.width(), 100);
  EXPECT_EQ(image.height(), 200);
}

// The blue quarter, 20 pixels square, is stretched to 40 by 40 at 100, 200 and so covers x from
// 100 to 139. The probes at 99 and 141 lie just outside; red there would mean that more than the
// source rectangle was copied.
TEST_F(PageImages, AStretchCopyKeepsTheTwipsSize) {
  ASSERT_TRUE(BeginPrintTarget(0, 0));
  QImageSurface picture(40, 40, kRed);
  picture.FilledBox(300, 300, 599, 599, kBlue);  // pixels 20..39 of each side
  PrintTarget()->StretchCopy(picture, {20, 20, 20, 20}, {100, 200, 40, 40});
  ASSERT_TRUE(SavePageImage());
  EndPrintTarget();
  const QImage image = Decoded(PageImagePath(1));
  EXPECT_EQ(At(image, 120, 220), kBlue);
  EXPECT_EQ(At(image, 99, 220), kWhite);
  EXPECT_EQ(At(image, 141, 220), kWhite);
}

TEST_F(PageImages, ACancelledRunKeepsNoTarget) {
  ASSERT_TRUE(BeginPrintTarget(0, 0));
  CancelPrintTarget();
  EXPECT_EQ(PrintTarget(), nullptr);
  EXPECT_TRUE(SavePageImage());  // nothing to save, nothing written
  EXPECT_FALSE(fs::exists(PageImagePath(1)));
}

// With 0, 0 the size must come from the current printer. When there is none, beginning fails and
// leaves no target behind, so callers have to test the result before drawing.
TEST_F(PageImages, WithoutAPrinterNoPageImageOfThePrintersSize) {
  printers_.Current = -1;
  EXPECT_FALSE(BeginPrintTarget(0, 0));
  EXPECT_EQ(PrintTarget(), nullptr);
}

// The title is one blank and not empty, since an empty one would print the file name. Pixel 100 on
// the top line lies outside the title's band and stays black, pixel 397 lies under it and is
// white, and 20, 20 shows that the border does not fill the page.
TEST_F(PageImages, DecorationsOnAPageImage) {
  Setting().PrMargin = 4;
  Setting().PrExtMrg = 0;
  SetupPrintMargins();
  Setting().PrintFlags = 0x40;
  Pattern().PatternTitle = " ";  // a title of blanks: its band alone on the line
  ASSERT_TRUE(BeginPrintTarget(0, 0));
  DrawPageDecorations();
  ASSERT_TRUE(SavePageImage());
  EndPrintTarget();
  const QImage image = Decoded(PageImagePath(1));
  // The border's top line lies at 849.6 twips, pixel 57; under the title it is
  // blanked by the white band.
  EXPECT_EQ(At(image, 100, 57), 0);
  EXPECT_EQ(At(image, 57, 500), 0);
  EXPECT_EQ(At(image, 794 / 2, 57), kWhite);
  EXPECT_EQ(At(image, 20, 20), kWhite);
}

}  // namespace
