/*
 * Checks which size a chart can be sewn at, and when it is refused, without converting it. A cell
 * measures 20 units times the size index, and coordinates must stay within 32,767. The tests place
 * content just below and just above that limit, then do the same for the limit on thread blocks.
 */
#include "formats/embroidery/conversion/conversion_fit.h"

#include <gtest/gtest.h>

#include "kit/model_builder.h"

namespace {

ConversionOptions Size(int size_index, int style = 0) {
  ConversionOptions options;
  options.SizeIndex = size_index;
  options.CrossStyle = style;
  return options;
}

// One row with a single cross, so the chart's side and its farthest sewn point can be varied
// separately.
PatternModel Row(int width, int cross_column) {
  ModelBuilder b;
  b.Chart(width, 1).AddColor(1, "DMC", "310", 0).Full(cross_column, 1, 1);
  return b.Build();
}

TEST(ConversionFitTest, TheLargerSideLowersTheSize) {
  // 300 cells at size 10: 32767 / 120 < 300 <= 32767 / 100.
  EXPECT_EQ(CheckConversionFit(Row(300, 1), Size(10)).SizeIndex, 5);
  // 1638 * 20 = 32,760 is the widest chart that fits at size 1. One more column makes 32,780,
  // which is refused with size index 0.
  EXPECT_EQ(CheckConversionFit(Row(1638, 1), Size(10)).SizeIndex, 1);
  const ConversionFit fit = CheckConversionFit(Row(1639, 1), Size(10));
  EXPECT_EQ(fit.Refusal, ConversionRefusal::kTooLarge);
  EXPECT_EQ(fit.SizeIndex, 0);
  // A size below 1 is raised to 1.
  EXPECT_EQ(CheckConversionFit(Row(20, 1), Size(0)).SizeIndex, 1);
}

TEST(ConversionFitTest, TheFarthestPointLowersTheSizeFurther) {
  // 327 cells pass the side test at size 5, but a cross in the last column
  // reaches 328 cells = 32,800 units.
  EXPECT_EQ(CheckConversionFit(Row(327, 1), Size(5)).SizeIndex, 5);
  // A cross in column 326 ends at 327 * 100 = 32,700 and still fits.
  EXPECT_EQ(CheckConversionFit(Row(327, 326), Size(5)).SizeIndex, 5);
  EXPECT_EQ(CheckConversionFit(Row(327, 327), Size(5)).SizeIndex, 4);
  // A user shape may reach half a cell further.
  EXPECT_EQ(CheckConversionFit(Row(545, 545), Size(3)).SizeIndex, 3);
  // The cross ends at 546 * 60 = 32,760, but half a cell more makes 32,790, so style 5 drops to
  // size 2.
  EXPECT_EQ(CheckConversionFit(Row(545, 545), Size(3, 5)).SizeIndex, 2);
}

TEST(ConversionFitTest, BackStitchesAndKnotsCountWithTheirReach) {
  ModelBuilder b;
  b.Chart(327, 1).AddColor(1, "DMC", "310", 0);
  PatternModel plain = b.Build();
  EXPECT_EQ(CheckConversionFit(plain, Size(5)).SizeIndex, 5);
  // Copying the builder keeps b bare, so each case has one item. This line ends at (654 + 2) * 50
  // = 32,800 units.
  PatternModel line = ModelBuilder(b).Back(600, 2, 654, 2, 1).Build();
  EXPECT_EQ(CheckConversionFit(line, Size(5)).SizeIndex, 4);
  PatternModel knot = ModelBuilder(b).Knot(652, 1, 1).Build();
  EXPECT_EQ(CheckConversionFit(knot, Size(5)).SizeIndex, 5);  // 654.4 half cells
  knot = ModelBuilder(b).Knot(653, 1, 1).Build();
  // A knot reaches 0.4 half cells past its centre: 655.4 * 50 = 32,770, just over the limit.
  EXPECT_EQ(CheckConversionFit(knot, Size(5)).SizeIndex, 4);
  // Content no size can hold: a back stitch far beyond the chart.
  PatternModel far = ModelBuilder(b).Back(0, 0, 32000, 0, 1).Build();
  EXPECT_EQ(CheckConversionFit(far, Size(5)).Refusal, ConversionRefusal::kTooLarge);
}

TEST(ConversionFitTest, AtMost255ThreadBlocks) {
  ModelBuilder b;
  b.Chart(200, 2);
  // 85 colours with cells, back stitches and a knot give 85 * 3 = 255 blocks.
  for (int c = 1; c <= 85; ++c) b.AddColor(c, "DMC", std::to_string(c), 0).Full(c, 1, c).Back(0, 0, 2, 2, c).Knot(1, 1, c);
  ConversionFit fit = CheckConversionFit(b.Build(), Size(1));
  EXPECT_EQ(fit.Refusal, ConversionRefusal::kNone);
  EXPECT_EQ(fit.BlockCount, 255);
  b.AddColor(86, "DMC", "86", 0).Full(86, 1, 86);
  fit = CheckConversionFit(b.Build(), Size(1));
  EXPECT_EQ(fit.Refusal, ConversionRefusal::kTooManyBlocks);
  // The count is reported in full even when the chart is refused.
  EXPECT_EQ(fit.BlockCount, 256);
}

TEST(ConversionFitTest, AnEmptyChartFits) {
  ModelBuilder b;
  b.Chart(10, 10);
  const ConversionFit fit = CheckConversionFit(b.Build(), Size(7));
  EXPECT_EQ(fit.Refusal, ConversionRefusal::kNone);
  EXPECT_EQ(fit.SizeIndex, 7);
  EXPECT_EQ(fit.BlockCount, 0);
}

}  // namespace
