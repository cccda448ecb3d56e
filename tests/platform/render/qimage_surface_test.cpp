#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "base/replacement/replacing_file_writer.h"
#include "drawing/drawing_primitives.h"
#include "drawing/render_test_support.h"
#include "kit/test_files.h"
#include "model/color_arithmetic.h"
#include "platform/render/font_family.h"
#include "platform/render/qimage_surface.h"
#include "services/settings.h"

namespace {

constexpr Color kRed = 0x0000FF;
constexpr Color kGreen = 0x00FF00;
constexpr Color kBlue = 0xFF0000;

class QImageSurfaceTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    PaletteEntry& e = pattern_.Palette[1];
    e.FillColor = kRed;
    e.LightEdgeColor = kGreen;
    e.DarkEdgeColor = kBlue;
    e.SymbolColor = 0;
    e.SymbolFont = "Arial";
    e.DisplaySymbolCode = 'X';
  }
  // The box around every pixel that is not white; empty when there is none.
  static QRect Ink(const QImageSurface& s) {
    QRect ink;
    for (int y = 0; y < s.Image().height(); ++y)
      for (int x = 0; x < s.Image().width(); ++x)
        if (s.PixelAt(x, y) != kWhite) ink |= QRect(x, y, 1, 1);
    return ink;
  }
  PatternModel pattern_;
};

TEST_F(QImageSurfaceTest, MeasuresInTwipsAtFifteenPerPixel) {
  QImageSurface s(40, 30);
  EXPECT_EQ(s.TwipsPerPixelX(), 15);
  EXPECT_EQ(s.Width(), 600);
  EXPECT_EQ(s.Height(), 450);
  EXPECT_EQ(s.PixelAt(0, 0), kWhite);
  EXPECT_EQ(s.PixelAt(40, 0), kNoColor);
  EXPECT_EQ(s.PixelAt(0, -1), kNoColor);
}

TEST_F(QImageSurfaceTest, StitchBoxPixelsIncludeBothCornersAndTheReliefEdges) {
  Setting().EmbossEffect[0] = 1;
  QImageSurface s(20, 20);
  DrawStitchBox(s, pattern_, 0, 0, 120, 120, 1);
  struct Probe {
    int x, y;
    Color want;
  } probes[] = {{0, 0, kRed},   {8, 8, kRed},    {4, 4, kRed},   {9, 4, kWhite}, {4, 9, kWhite},
                {4, 1, kGreen}, {1, 4, kGreen},  {4, 7, kBlue},  {7, 4, kBlue},  {0, 4, kRed}};
  for (const Probe& p : probes) EXPECT_EQ(s.PixelAt(p.x, p.y), p.want) << p.x << "," << p.y;
}

TEST_F(QImageSurfaceTest, BoxesAcceptCornersInAnyOrder) {
  QImageSurface s(20, 20);
  s.FilledBox(150, 150, 0, 0, kBlue);
  EXPECT_EQ(Ink(s), QRect(0, 0, 11, 11));
  s.SetFillStyle(kFillSolid);
  s.SetFillColor(kGreen);
  s.Box(285, 150, 165, 285, kRed);
  EXPECT_EQ(s.PixelAt(11, 10), kRed);
  EXPECT_EQ(s.PixelAt(19, 19), kRed);
  EXPECT_EQ(s.PixelAt(15, 15), kGreen);
  EXPECT_EQ(s.PixelAt(10, 15), kWhite);
}

TEST_F(QImageSurfaceTest, CrossAndEllipseLandWhereTheirTwipsSay) {
  QImageSurface s(40, 40);
  DrawStitchCross(s, 0, 0, 150, 150, kBlue);
  EXPECT_EQ(s.PixelAt(2, 2), kBlue);
  EXPECT_EQ(s.PixelAt(8, 2), kBlue);
  EXPECT_EQ(s.PixelAt(5, 1), kWhite);
  s.SetFillStyle(kFillSolid);
  s.SetFillColor(kGreen);
  s.Circle(450, 450, 150, kRed, 0.5f);  // 10 pixels across, 5 down
  EXPECT_EQ(s.PixelAt(30, 30), kGreen);
  EXPECT_EQ(s.PixelAt(37, 30), kGreen);
  EXPECT_EQ(s.PixelAt(30, 37), kWhite);
}

TEST_F(QImageSurfaceTest, XorPenDrawnTwiceLeavesThePictureAsItWas) {
  QImageSurface s(20, 20);
  s.SetDrawMode(kDrawXorPen);
  s.Line(0, 75, 285, 75, kRed);
  EXPECT_EQ(s.PixelAt(10, 5), 0xFFFF00);
  s.Line(0, 75, 285, 75, kRed);
  EXPECT_EQ(Ink(s), QRect());
}

TEST_F(QImageSurfaceTest, TextHasItsTopLeftAtTheCurrentPoint) {
  QImageSurface s(100, 60);
  ASSERT_TRUE(s.SetFontName("Arial"));
  s.SetFontSize(12);
  s.SetForeColor(0);
  s.SetCurrentPoint(150, 150);
  const float w = s.TextWidth("MH");
  const float h = s.TextHeight("MH");
  s.PrintText("MH");
  EXPECT_FLOAT_EQ(s.State().CurrentX, 150 + w);
  const QRect ink = Ink(s);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GE(ink.left(), 10);
  EXPECT_GE(ink.top(), 10);
  EXPECT_LE(ink.right(), 10 + std::ceil(w / 15));
  EXPECT_LE(ink.bottom(), 10 + std::ceil(h / 15));
  EXPECT_LE(ink.top(), 10 + h / 15 / 2);  // capitals start in the upper half of the line
}

TEST_F(QImageSurfaceTest, FontsAreAskedForByFaceName) {
  QImageSurface s(10, 10);
  EXPECT_TRUE(s.FontAvailable("Arial"));
  EXPECT_TRUE(s.FontAvailable("MS Sans Serif"));
  EXPECT_FALSE(s.FontAvailable("No Such Face 42"));
  EXPECT_FALSE(s.SetFontName("No Such Face 42"));
  EXPECT_EQ(s.State().FontName, "Arial");
}

TEST_F(QImageSurfaceTest, MissingSymbolFaceIsDrawnInArial) {
  pattern_.Palette[1].SymbolFont = "No Such Symbols";
  QImageSurface s(40, 40);
  BeginSymbolFont(s, 600, 600);
  DrawSymbol(pattern_, 0, 0, 1, 1, 3);
  EndSymbolFont();
  EXPECT_TRUE(Primitives().SymbolFontFallback);
  const QRect ink = Ink(s);
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_NEAR(ink.center().x(), 20, 2);  // centred in the 40-pixel cell
  EXPECT_NEAR(ink.center().y(), 20, 3);
}

TEST_F(QImageSurfaceTest, FabricPictureTilesTheWholeSurface) {
  TempFolder folder;
  QImage tile(2, 3, QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) tile.setPixel(x, y, qRgb(10 * x, 20 * y, 99));
  const std::string path = folder.File("fabric.png");
  ASSERT_TRUE(tile.save(QString::fromStdString(path)));
  QImageSurface s(7, 8);
  TileFabricPicture(s, path, kRopSourceCopy);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(s.PixelAt(x, y), MakeColor(10 * (x % 2), 20 * (y % 3), 99)) << x << "," << y;

  QImageSurface untouched(7, 8);
  TileFabricPicture(untouched, folder.File("missing.png"), kRopSourceCopy);
  const std::string not_a_picture = folder.File("text.bmp");
  ASSERT_TRUE(WriteFileReplacing(not_a_picture, "not a picture"));
  TileFabricPicture(untouched, not_a_picture, kRopSourceCopy);
  EXPECT_EQ(Ink(untouched), QRect());
}

TEST_F(QImageSurfaceTest, SavesTheImageAsAWindowsBitmap) {
  TempFolder folder;
  QImageSurface s(12, 9);
  s.FilledBox(15, 15, 45, 30, kRed);
  const std::string path = folder.File("chart.bmp");
  ASSERT_TRUE(s.SavePicture(path));
  EXPECT_EQ(ReadWholeFile(path).substr(0, 2), "BM");
  QImage back(QString::fromStdString(path));
  ASSERT_EQ(back.size(), QSize(12, 9));
  EXPECT_EQ(back.pixel(2, 1), qRgb(255, 0, 0));
  EXPECT_EQ(back.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_FALSE(s.SavePicture(folder.File("no/such/folder/chart.bmp")));
}

// Text is shaped once for drawing and advancing: the pixels and the advance
// must stay those of a plain QPainter text and of the text's measure.
TEST_F(QImageSurfaceTest, TextDrawsAndAdvancesAsMeasured) {
  const char* const texts[] = {"",
                               "MH",
                               "Start in the middle of the fabric and work each colour in rows; ",
                               "AVATAR Type 'quoted' \"WAVE\" fi ffl",
                               "trailing blanks   ",
                               "a\tb\tc",
                               "\xC3\x84\xC3\x96\xC3\x9C \xC3\x9F\xC3\xA7\xC3\xA9 \xE2\x9C\x93 \xE4\xB8\xAD\xE6\x96\x87"};
  for (const bool underline : {false, true}) {
    for (const char* text : texts) {
      SCOPED_TRACE(std::string(text) + (underline ? " underlined" : ""));
      QImageSurface s(700, 40);
      ASSERT_TRUE(s.SetFontName("Arial"));
      s.SetFontSize(8);
      s.State().FontUnderline = underline;
      s.SetForeColor(0);
      s.SetCurrentPoint(150, 150);
      const float w = s.TextWidth(text);
      s.PrintText(text);
      EXPECT_FLOAT_EQ(s.State().CurrentX, 150 + w);

      QImage expected(700, 40, QImage::Format_RGB32);
      expected.setDotsPerMeterX(s.Image().dotsPerMeterX());
      expected.setDotsPerMeterY(s.Image().dotsPerMeterY());
      expected.fill(Qt::white);
      QFont font(ResolveFontFamily("Arial"));
      font.setPointSizeF(8);
      font.setUnderline(underline);
      QPainter painter(&expected);
      painter.setPen(Qt::black);
      painter.setFont(font);
      const QPointF baseline(10, 10 + QFontMetricsF(font, &expected).ascent());
      painter.drawText(baseline, QString::fromUtf8(text));
      painter.end();
      EXPECT_TRUE(s.Image() == expected);
    }
  }
}

}  // namespace
