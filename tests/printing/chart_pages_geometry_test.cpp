/*
 * Checks the arithmetic that splits a chart into printed pages, without a printer or a picture.
 * Tests start from one set of Letter page inputs, change what they need and plan the layout:
 * stitches per page, pages across and down, cell size. A block is then asked for by page row and
 * page column, both counted from 1, and must be given the same inputs its layout was planned from.
 * Lengths are in twips, 1440 to the inch, until a block's rectangles turn them into pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "printing/chart_pages.h"

namespace {

// Letter paper, 8.5 by 11 inches, with half-inch margins; 2.4 twips a pixel is 1440 / 600, a 600
// dpi printer.
ChartPageInputs Letter() {
  ChartPageInputs in;
  in.PageWidthTwips = 12240;
  in.PageHeightTwips = 15840;
  in.LeftMarginTwips = in.TopMarginTwips = in.MarginTwips = 720;
  in.TargetTwipsPerPixelX = in.TargetTwipsPerPixelY = 2.4f;
  in.PrinterTwipsPerPixelX = in.PrinterTwipsPerPixelY = 2.4f;
  in.StitchesPerInch = 10;
  in.PatternWidth = 200;
  in.PatternHeight = 100;
  return in;
}

struct GeometryCase {
  const char* name;
  ChartPageInputs in;
  int across, down, columns, rows;
  float cell;
};

TEST(ChartPageGeometry, Table) {
  ChartPageInputs a4 = Letter();
  a4.PageWidthTwips = 11906;
  a4.PageHeightTwips = 16838;
  a4.MarginTwips = a4.TopMarginTwips = 849.6f;
  a4.LeftMarginTwips = 849.6f + 1440;  // notebook margin on the left
  ChartPageInputs dense = Letter();
  dense.StitchesPerInch = 999;
  // Page counts are the pattern size over the page capacity, rounded up: 200 / 69 gives 3 columns
  // and 100 / 94 gives 2 rows; on A4 200 / 55 gives 4.
  const GeometryCase cases[] = {
      {"Letter, half-inch margins, 600 dpi, 10 per inch", Letter(), 69, 94, 3, 2, 141.7f},
      {"A4, choice 4, notebook margin", a4, 55, 99, 4, 2, 140.796f},
      {"dense", dense, 6959, 9456, 1, 1, 1.4049f},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ChartPageLayout layout = PlanChartPages(c.in);
    EXPECT_EQ(layout.Across, c.across);
    EXPECT_EQ(layout.Down, c.down);
    EXPECT_EQ(layout.Columns, c.columns);
    EXPECT_EQ(layout.Rows, c.rows);
    EXPECT_NEAR(layout.CellTwips, c.cell, 0.01);
  }
}

TEST(ChartPageGeometry, BlocksAreCutEdgeToEdgeAndCentred) {
  ChartPageInputs in = Letter();
  const ChartPageLayout layout = PlanChartPages(in);
  // Page row 2, page column 3 starts after two pages of 69 columns and one of 94 rows, leaving 62
  // columns and 6 rows.
  const ChartBlock last = ChartBlockAt(in, layout, 2, 3);
  EXPECT_EQ(last.FirstColumn, 138);
  EXPECT_EQ(last.FirstRow, 94);
  EXPECT_EQ(last.Across, 200 - 138);
  EXPECT_EQ(last.Down, 6);
  EXPECT_FLOAT_EQ(last.WidthTwips, 62 * layout.CellTwips + 288 + 15);
  // Centred between the margins, in target pixels; the copy keeps its twips.
  const float x = 720 + (12240 - 1440 - last.WidthTwips) / 2;
  // With a cell of 141.7 twips the block is about 9088 wide, so its left edge is near 1576 twips,
  // or pixel 657. Positions round with nearbyint, sizes by adding a half and cutting.
  EXPECT_EQ(last.To.Left, static_cast<int>(std::nearbyint(x / 2.4f)));
  EXPECT_EQ(last.To.Width, static_cast<int>(last.WidthTwips / 2.4f + 0.5f));
  EXPECT_EQ(last.From.Width, static_cast<int>(last.WidthTwips / 15 + 0.5f));
  EXPECT_EQ(last.From.Left, 0);
}

TEST(ChartPageGeometry, NoStitchFitsAPageSmallerThanItsMargins) {
  ChartPageInputs in = Letter();
  // The two margins take 1440 of the 1500 twips; the 60 left are narrower than one cell.
  in.PageWidthTwips = 1500;
  EXPECT_FALSE(PlanChartPages(in).Fits());
  in = Letter();
  in.StitchesPerInch = 0;
  EXPECT_FALSE(PlanChartPages(in).Fits());
}

TEST(ChartPageGeometry, TheLocatorGoesWhereThereIsMoreRoomTiesLeft) {
  ChartPageInputs in = Letter();
  in.Locator = true;
  in.PreviewWidthTwips = 3000;
  in.PreviewHeightTwips = 1500;
  // A wide chart of one page row: a short block leaves room above.
  in.PatternWidth = 400;
  in.PatternHeight = 20;
  ChartPageLayout layout = PlanChartPages(in);
  ChartBlock block = ChartBlockAt(in, layout, 1, 1);
  EXPECT_EQ(block.Locator.Side, LocatorSide::kAbove);
  EXPECT_LE(block.Locator.Width, 2880.01f);
  EXPECT_NEAR(block.Locator.Scale, block.Locator.Height / 20, 1e-4);
  // The thumbnail starts 30 twips inside the margin: 750 / 2.4 is 312.5, which nearbyint takes to
  // the even 312.
  EXPECT_EQ(block.Locator.To.Left, static_cast<int>(std::nearbyint((720 + 30) / 2.4f)));
  EXPECT_EQ(block.Locator.From.Width, 200);
  // A tall narrow chart of one page column: room on the left.
  in.PatternWidth = 20;
  in.PatternHeight = 400;
  layout = PlanChartPages(in);
  block = ChartBlockAt(in, layout, 2, 1);
  EXPECT_EQ(block.Locator.Side, LocatorSide::kLeft);
  EXPECT_LE(block.Locator.Height, 2880.01f);
  // Page row 2 begins after 94 rows, so the mark moves down by 94 stitches at the locator's scale.
  EXPECT_FLOAT_EQ(block.Locator.Mark.Top, layout.LocatorTop + 94 * block.Locator.Scale);
  // Equal room both ways goes left.
  in.PatternWidth = in.PatternHeight = 200;
  in.PageWidthTwips = in.PageHeightTwips = 15840;
  in.StitchesPerInch = 20;
  layout = PlanChartPages(in);
  block = ChartBlockAt(in, layout, 1, 1);
  EXPECT_EQ(block.Locator.Side, LocatorSide::kLeft);
}

TEST(ChartPageGeometry, OnePageHasNoLocator) {
  ChartPageInputs in = Letter();
  in.Locator = true;
  // Ten by ten stitches fit one page, so the locator is left out although the inputs ask for it.
  in.PatternWidth = in.PatternHeight = 10;
  const ChartPageLayout layout = PlanChartPages(in);
  EXPECT_EQ(layout.Columns * layout.Rows, 1);
  EXPECT_EQ(ChartBlockAt(in, layout, 1, 1).Locator.Side, LocatorSide::kNone);
}

}  // namespace
