// The full-screen view's geometry and caption, without a window.
#include "mainwindow/full_screen_view.h"

#include <gtest/gtest.h>

#include "services/language_texts.h"

namespace {

TEST(FullScreenView, AChartOnAWorkArea) {
  // The margins leave 15360 - 315 = 15045 by 11040 - 540 = 10500 twips. The cell takes the smaller
  // of (15045 - 288) / 100 = 147.57 and (10500 - 288) / 50 = 204.24, so here the width decides.
  const FullScreenGeometry g = FullScreenGeometryOf({0, 0, 15360, 11040}, 100, 50, 15, 15);
  EXPECT_FLOAT_EQ(g.UsableWidth, 15045);
  EXPECT_FLOAT_EQ(g.UsableHeight, 10500);
  EXPECT_NEAR(g.CellSize, 147.57f, 1e-3);
  // The box is the cells plus 288 + 15: 14757 + 303 = 15060 wide, and 7378.5 + 303 = 7681.5,
  // rounded to 7682, high.
  EXPECT_EQ(g.BoxWidth, 15060);
  EXPECT_EQ(g.BoxHeight, 7682);
  EXPECT_FLOAT_EQ(g.BoxLeft, 112.5f);
  EXPECT_FLOAT_EQ(g.BoxTop, 1679);
  EXPECT_FLOAT_EQ(g.ButtonLeft, 15075);
  EXPECT_FLOAT_EQ(g.ButtonTop, 60);
  EXPECT_FLOAT_EQ(g.CopyrightTop, 10815);
}

TEST(FullScreenView, ALargeScreenKeepsTheBoxWhole) {
  // 3840 x 2160 pixels: a wide chart's box is far beyond 32,767 twips.
  const FullScreenGeometry g = FullScreenGeometryOf({0, 0, 3840 * 15, 2160 * 15}, 400, 20, 15, 15);
  EXPECT_NEAR(g.CellSize, (57600.0f - 315 - 288) / 400, 1e-3);
  EXPECT_EQ(g.BoxWidth, 57600 - 315 - 288 + 288 + 15);
  // The width is 57300 here, more than a signed 16-bit integer can hold.
  EXPECT_GT(g.BoxWidth, 32767);
  EXPECT_NEAR(g.BoxLeft, (57285.0f - static_cast<float>(g.BoxWidth)) * 0.5f + 120, 1e-3);
}

TEST(FullScreenView, AWorkAreaOffTheOrigin) {
  // The rectangle holds edges, not sizes: 15960 - 600 = 15360 wide, as in the first case, so the
  // box keeps its width.
  const FullScreenGeometry g = FullScreenGeometryOf({600, 450, 15960, 11490}, 100, 50, 15, 15);
  EXPECT_FLOAT_EQ(g.Left, 600);
  EXPECT_FLOAT_EQ(g.Top, 450);
  EXPECT_EQ(g.BoxWidth, 15060);
}

TEST(FullScreenView, CaptionByTarget) {
  Languages().LanguageTexts = ParseLanguageFile("7001\n[%1]\n");
  EXPECT_EQ(FullScreenCaption(0, "Rose", "/p/rose.pat", "100 x 50"), "Rose - 100 x 50");
  EXPECT_EQ(FullScreenCaption(0, "", "/p/rose.pat", "100 x 50"), "[rose.pat] - 100 x 50");
  // For target 1 the passed text already carries the title, so adding it would show it twice.
  EXPECT_EQ(FullScreenCaption(1, "Rose", "/p/rose.pat", "Rose, 100 x 50"), "Rose, 100 x 50");
  Languages() = LanguageTextState{};
}

TEST(FullScreenView, NotWhileSewingOrPrinting) {
  EXPECT_FALSE(FullScreenMayOpen(true, false));
  EXPECT_FALSE(FullScreenMayOpen(false, true));
  EXPECT_TRUE(FullScreenMayOpen(false, false));
}

}  // namespace
