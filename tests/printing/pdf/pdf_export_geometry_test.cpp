// The page geometry of the PDF export: page by kind, orientation, cell size
// and every place the writer gets, against figures worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "printing/pdf/pdf_export_geometry.h"

namespace {

// One chart per row with its page and image. A 0 in cell, image_w_cm, image_x_cm or image_y_cm
// means the figure is not given and its check is skipped; image_h_cm has no such escape, so each
// row must state it.
struct ChartCase {
  const char* what;
  std::int16_t kind;
  int width;
  int height;
  bool landscape;
  float paper_w_pt;  // the page as the writer writes it
  float paper_h_pt;
  float cell;  // twips
  float image_w_cm;
  float image_h_cm;
  float image_x_cm;  // top-left corner
  float image_y_cm;
};

constexpr float kPointsPerCm = 72 / 2.54f;

// The first row by hand: 27.7 usable cm are 15703.9 twips, less 303 leaves 15400.9, and 150 rows
// give 102.6729 each. The width is then 100 x 102.6729 + 303 = 10570.3 twips or 18.645 cm, which
// centred on 21 cm starts at 1.178.
const ChartCase kCharts[] = {
    {"100 x 150 on A4: the height decides", 1, 100, 150, false, 595.276f, 841.89f, 102.6729f, 18.645f, 27.7f, 1.178f,
     28.7f},
    {"150 x 100 on A4 lies on a landscape page", 1, 150, 100, true, 841.89f, 595.276f, 102.6729f, 27.7f, 18.645f, 1.0f,
     19.822f},
    {"one cell on A4: the usable width decides", 1, 1, 1, false, 595.276f, 841.89f, 10468.654f, 19.0f, 19.0f, 1.0f,
     24.35f},
    {"a square chart stays portrait", 1, 80, 80, false, 595.276f, 841.89f, 130.8582f, 19.0f, 19.0f, 1.0f, 24.35f},
    {"one cell wider than high turns the page", 1, 81, 80, true, 841.89f, 595.276f, 0, 0, 19.0f, 0, 0},
    {"100 x 150 on A3", 2, 100, 150, false, 841.89f, 1190.551f, 0, 0, 40.0f, 0, 41.0f},
};

TEST(PdfExportGeometry, ChartPagesTable) {
  for (const ChartCase& c : kCharts) {
    SCOPED_TRACE(c.what);
    const PdfExportGeometry g = PdfExportLayout(c.kind, c.width, c.height);
    ASSERT_TRUE(g.Valid);
    EXPECT_EQ(g.Landscape, c.landscape);
    EXPECT_NEAR(g.PaperWidthCm() * kPointsPerCm, c.paper_w_pt, 0.01);
    EXPECT_NEAR(g.PaperHeightCm() * kPointsPerCm, c.paper_h_pt, 0.01);
    if (c.cell != 0) {
      EXPECT_NEAR(g.CellSize, c.cell, 0.01);
    }
    // Y counts up from the bottom edge to the image's top: for the first row (29.7 + 27.7) / 2 =
    // 28.7.
    const PdfPlace image = CentredImagePlace(g, g.ImageWidthTwips, g.ImageHeightTwips);
    if (c.image_w_cm != 0) {
      EXPECT_NEAR(image.Width, c.image_w_cm, 0.001);
    }
    EXPECT_NEAR(image.Height, c.image_h_cm, 0.001);
    if (c.image_x_cm != 0) {
      EXPECT_NEAR(image.X, c.image_x_cm, 0.001);
    }
    if (c.image_y_cm != 0) {
      EXPECT_NEAR(image.Y, c.image_y_cm, 0.001);
    }
    // The image always stays inside the 1 cm margins.
    EXPECT_GE(image.X, 1 - 1e-4);
    // The 1e-4 allows for float rounding, as an image that fills the usable width ends exactly on
    // the margin.
    EXPECT_LE(image.X + image.Width, g.PaperWidthCm() - 1 + 1e-4);
    EXPECT_LE(image.Y, g.PaperHeightCm() - 1 + 1e-4);
    EXPECT_GE(image.Y - image.Height, 1 - 1e-4);
  }
}

TEST(PdfExportGeometry, CellSizeOfTheWorkedExample) {
  const PdfExportGeometry g = PdfExportLayout(kPdfExportA4, 100, 150);
  // From the width alone the cell would be larger.
  EXPECT_NEAR((19 * kTwipsPerCm - 303) / 100, 104.69f, 0.01);
  // The smaller of the two candidate cells must win: 104.69 would make the image 150 x 104.69 +
  // 303 twips high, about 28.2 cm, past the usable 27.7.
  EXPECT_NEAR(g.CellSize, 102.67f, 0.01);
  EXPECT_NEAR(g.ImageWidthTwips, 100 * g.CellSize + 303, 1e-3);
}

TEST(PdfExportGeometry, OneCellSitsFiveCentimetresBelowTheTop) {
  const PdfExportGeometry g = PdfExportLayout(kPdfExportA4, 1, 1);
  const PdfPlace image = CentredImagePlace(g, g.ImageWidthTwips, g.ImageHeightTwips);
  // The image is a 19 cm square, so centring leaves (29.7 - 19) / 2 = 5.35 cm above it.
  EXPECT_NEAR(g.PaperHeightCm() - image.Y, 5.35f, 0.001);
  EXPECT_NEAR(image.X, 1.0f, 0.001);
}

// The title sits at half the page width, 0.9 cm below the top; the label 1 cm in from the right
// edge. Landscape A3 is 42 cm wide, hence 21 and 41, but 29.7 cm high like portrait A4, so the
// title's Y stays 28.8.
TEST(PdfExportGeometry, TitleAndLabelPlaces) {
  const PdfExportGeometry portrait = PdfExportLayout(kPdfExportA4, 100, 150);
  EXPECT_NEAR(TitlePlace(portrait).X, 10.5f, 0.001);
  EXPECT_NEAR(TitlePlace(portrait).Y, 28.8f, 0.001);
  EXPECT_NEAR(LabelPlace(portrait).X, 20.0f, 0.001);
  EXPECT_NEAR(LabelPlace(portrait).Y, 0.75f, 0.001);
  const PdfExportGeometry landscape = PdfExportLayout(kPdfExportA3, 150, 100);
  EXPECT_NEAR(TitlePlace(landscape).X, 21.0f, 0.001);
  EXPECT_NEAR(TitlePlace(landscape).Y, 28.8f, 0.001);
  EXPECT_NEAR(LabelPlace(landscape).X, 41.0f, 0.001);
}

TEST(PdfExportGeometry, PagesOfARunKeepTheRunsSize) {
  // A landscape A4 run: its page is written as it is, never turned.
  const PdfExportGeometry g = PdfExportLayout(kPdfExportPages, 0, 0, 16838, 11906);
  ASSERT_TRUE(g.Valid);
  EXPECT_FALSE(g.Landscape);
  EXPECT_NEAR(g.PageWidthCm, 16838 / kTwipsPerCm, 1e-4);
  EXPECT_NEAR(g.PageHeightCm, 11906 / kTwipsPerCm, 1e-4);
  EXPECT_NEAR(g.PaperWidthCm(), g.PageWidthCm, 1e-4);
  EXPECT_NEAR(g.PaperHeightCm(), g.PageHeightCm, 1e-4);
}

TEST(PdfExportGeometry, RefusedKindsAndSizes) {
  // NaN compares false with any number, so a size test written as w <= 0 alone would let it pass.
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  struct Refused {
    const char* what;
    std::int16_t kind;
    int width;
    int height;
    float run_w;
    float run_h;
  };
  const Refused cases[] = {
      {"no width", 1, 0, 150, 0, 0},      {"no height", 2, 100, 0, 0, 0},
      {"negative width", 1, -5, 10, 0, 0}, {"kind 3 has no page", 3, 100, 150, 0, 0},
      {"kind -1", -1, 100, 150, 0, 0},    {"a run without a page size", 0, 0, 0, 0, 11906},
      {"a run of NaN", 0, 0, 0, nan, 11906},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(PdfExportLayout(c.kind, c.width, c.height, c.run_w, c.run_h).Valid);
  }
}

TEST(PdfExportGeometry, TheLargestChartStillFitsThePage) {
  // 32767 is the largest value of the 16-bit pattern size. The cell shrinks to 10468.654 / 32767,
  // about 0.32 twips, but must stay above zero.
  const PdfExportGeometry g = PdfExportLayout(kPdfExportA4, 32767, 32767);
  ASSERT_TRUE(g.Valid);
  EXPECT_GT(g.CellSize, 0);
  EXPECT_LE(g.ImageWidthTwips, 19 * kTwipsPerCm + 0.5f);
  // At 15 twips a pixel, 10771.65 twips are 718.1 pixels, far fewer than the cells.
  EXPECT_EQ(PicturePixels(g.ImageWidthTwips, 15), 718);
}

}  // namespace
