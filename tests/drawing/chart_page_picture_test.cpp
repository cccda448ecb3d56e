// Pages of a chart drawn on the QImage surface, each visiting only what
// reaches its picture, show pixel for pixel the same part of the picture of
// the whole chart: cells, back stitches, knots and beads over the page
// borders, marks, colour blocks and the grid.
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "drawing/grid_lines.h"
#include "drawing/output_page_scope.h"
#include "platform/render/qimage_surface.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 30;
constexpr int kAcross = 15;  // a page's cells
constexpr int kDown = 12;
constexpr float kCell = 150;  // 10 pixels, so pages fall on whole pixels
constexpr int kCellPixels = 10;
constexpr Color kBack = 0xFFFFFF;

// The block picture of cells across x down, with its 144-twip rim and one
// pixel: 20 pixels beside the cells.
int PicturePixels(int cells) { return cells * kCellPixels + 20; }

class ChartPagePictureTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    MainState().PreviewLayerPaths = {};
    MainState().OutputTarget = 1;
  }

  static ModelBuilder Chart() {
    ModelBuilder b = ChartOf(kWidth, kHeight, 3);
    for (int y = 1; y <= kHeight; ++y)
      for (int x = 1; x <= kWidth; ++x) {
        const auto c = static_cast<std::uint8_t>(1 + (x * 7 + y * 3) % 3);
        switch ((x + 3 * y) % 7) {
          case 0: break;  // fabric
          case 1: b.Cell(x, y, StitchCell{c, c, c, 0, 0}); break;
          case 2: b.Cell(x, y, StitchCell{c, 0, 0, c, 0}); break;
          case 3: b.Cell(x, y, StitchCell{0, c, 0, 0, 0}); break;
          case 4: b.Cell(x, y, StitchCell{c, 0, 0, static_cast<std::uint8_t>(0x3 & (c + 1)), 0x9}); break;
          default: b.Full(x, y, c); break;
        }
      }
    // Back stitches over page borders (columns 15 and 30, rows 12 and 24
    // end at half cells 30, 60 and 24, 48), plain and styled, one across
    // the whole chart.
    b.Back(0, 0, 2 * kWidth, 2 * kHeight, 1);
    b.Back(26, 10, 34, 14, 2);
    b.Back(20, 23, 40, 23, 3, 1);
    b.Back(58, 4, 58, 40, 1, 4);
    b.Back(10, 50, 70, 46, 2, 6);
    b.Back(56, 20, 64, 28, 3, 5);
    // Knots of every style and beads on and beside the borders.
    for (int s = 0; s <= 5; ++s) b.Knot(30, 4 + 6 * s, 1 + s % 3, s);
    b.Knot(60, 24, 2, 4).Bead(29, 24, 3).Bead(61, 47, 1);
    b.Mark(24, 20, 36, 28, 2).Mark(50, 40, 66, 52, 1);
    b.Block("b", 0x00FF00, 34, 2, 42, 10);  // within one page: a box cut by the picture's edge ends one pixel apart
    return b;
  }

  static void Draw(const PatternModel& model, QImageSurface& s, bool grid) {
    ASSERT_TRUE(DrawPattern(model, s, kCell, 144, 144));
    if (grid) DrawGridLines(s, model, kCell, 144, 144);
  }

  // Draws each page and compares its pixels, less `rim` pixels at every
  // edge, with the same part of the whole chart's picture.
  static void ExpectPagesMatchTheWhole(const PatternModel& model, bool grid, int rim) {
    QImageSurface whole(PicturePixels(kWidth), PicturePixels(kHeight), kBack);
    {
      OutputPageScope page;
      PrintPage().PageStitchesAcross = kWidth;
      PrintPage().PageStitchesDown = kHeight;
      Draw(model, whole, grid);
    }
    for (int first_row = 0; first_row < kHeight; first_row += kDown)
      for (int first_column = 0; first_column < kWidth; first_column += kAcross) {
        SCOPED_TRACE(testing::Message() << "page at column " << first_column << ", row " << first_row);
        const int across = std::min(kAcross, kWidth - first_column);
        const int down = std::min(kDown, kHeight - first_row);
        QImageSurface page(PicturePixels(across), PicturePixels(down), kBack);
        {
          OutputPageScope scope(static_cast<std::int16_t>(first_column), static_cast<std::int16_t>(first_row));
          PrintPage().PageStitchesAcross = static_cast<std::int16_t>(across);
          PrintPage().PageStitchesDown = static_cast<std::int16_t>(down);
          Draw(model, page, grid);
        }
        int differing = 0;
        for (int y = rim; y < PicturePixels(down) - rim; ++y)
          for (int x = rim; x < PicturePixels(across) - rim; ++x) {
            const Color want = whole.PixelAt(x + first_column * kCellPixels, y + first_row * kCellPixels);
            if (page.PixelAt(x, y) != want && ++differing <= 3)
              ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << page.PixelAt(x, y) << " not "
                            << want;
          }
        EXPECT_EQ(differing, 0);
      }
  }
};

TEST_F(ChartPagePictureTest, PagesShowThePartsOfTheWholePicture) {
  ModelBuilder b = Chart();
  ExpectPagesMatchTheWhole(b.Model(), false, 0);
}

TEST_F(ChartPagePictureTest, PagesWithReliefWideLinesAndGridShowThePartsOfTheWholePicture) {
  // Relief edges on the boxes and a second pass of the lines; the grid
  // every 5 stitches continues from page to page. The rim of a page is
  // blanked by the grid, so only the block and its first pixels are compared.
  Setting().EmbossEffect[1] = 1;
  Setting().WideBackStitches[1] = true;
  Setting().GridLines[1] = 5;
  ModelBuilder b = Chart();
  ExpectPagesMatchTheWhole(b.Model(), true, 10);
}

TEST_F(ChartPagePictureTest, PagesWithSymbolsShowThePartsOfTheWholePicture) {
  Setting().RenderMode[1] = 1;  // boxes and symbols
  ModelBuilder b = Chart();
  ExpectPagesMatchTheWhole(b.Model(), false, 0);
}

}  // namespace
