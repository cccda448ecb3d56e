// The magnifying glass: levels, geometry, caption and clicks.
#include "printing/preview/preview_glass.h"

#include <gtest/gtest.h>

namespace {

// Builds a page shown at 0.8 of its real size, so the 10000 twip picture stands for 12500 real
// twips. The pointer counts from the picture's corner, while PictureLeft and PictureTop place that
// corner in the view.
GlassInput Input(float x, float y, std::int16_t magnification = 3, std::int16_t size = 1, bool caption = true) {
  GlassInput in;
  in.PointerX = x;
  in.PointerY = y;
  in.PictureWidth = 10000;
  in.PictureHeight = 14000;
  in.PictureLeft = 500;
  in.PictureTop = 300;
  in.PreviewScale = 0.8f;
  in.GlassBaseSize = 2000;
  in.Magnification = magnification;
  in.Size = size;
  in.Caption = caption;
  return in;
}

// At zoom 2 the 3750 twip glass shows 1875 real twips, which cover 1500 on the picture. The centre
// is therefore held at least 750 from the edge, and the region starts at pixel 0.
TEST(GlassTest, AtTheTopLeftCornerTheRegionStaysInsideThePage) {
  const GlassGeometry g = ComputeGlass(Input(0, 0));
  EXPECT_FLOAT_EQ(g.Zoom, 2);
  EXPECT_EQ(g.Side, 3750);  // 2000 x 0.5 x 3 x 1.25
  EXPECT_FLOAT_EQ(g.CentreX, 750);  // 0.8 x 1875 / 2
  EXPECT_FLOAT_EQ(g.CentreY, 750);
  EXPECT_FLOAT_EQ(g.Left, 500 + 750 - 1875);  // the glass reaches past the picture
  EXPECT_LT(g.Left, 500);
  EXPECT_EQ(g.PixelWidth, 250);
  EXPECT_EQ(g.SourceLeft, 0);
  EXPECT_EQ(g.SourceTop, 0);
  // 3750 twips are 250 pixels at 15 twips each, and zoom 2 halves that to 125 source pixels.
  EXPECT_EQ(g.SourceWidth, 125);
  // The caption strip adds 225 twips to the height; without a caption the glass is square.
  EXPECT_FLOAT_EQ(g.Height, 3750 + 225);
}

TEST(GlassTest, AtTheBottomRightCornerTheRegionEndsAtThePageEdge) {
  const GlassGeometry g = ComputeGlass(Input(10000, 14000));
  // The same 750 is kept from the far edges: 10000 - 750 and 14000 - 750.
  EXPECT_FLOAT_EQ(g.CentreX, 9250);
  EXPECT_FLOAT_EQ(g.CentreY, 13250);
  const float page_pixels_wide = 10000 / 0.8f / 15, page_pixels_high = 14000 / 0.8f / 15;
  // Within the page, give or take the pixel the whole-pixel rounding adds.
  EXPECT_LE(g.SourceLeft + g.SourceWidth, page_pixels_wide + 1);
  EXPECT_LE(g.SourceTop + g.SourceHeight, page_pixels_high + 1);
  // The lower bound catches a region that stops short of the edge, which the upper bounds alone
  // would accept.
  EXPECT_GT(g.SourceLeft + g.SourceWidth, page_pixels_wide - 2);
  EXPECT_GT(g.Left + g.Width, 500 + 10000);  // past the picture's right edge
}

// A magnification step adds 625 twips, a quarter of the 2500 at level 1. A size step adds 500, a
// fifth of it.
TEST(GlassTest, SidePerLevel) {
  const int by_magnification[] = {2500, 3125, 3750, 4375, 5000};
  for (int level = 1; level <= 5; ++level)
    EXPECT_EQ(ComputeGlass(Input(5000, 5000, static_cast<std::int16_t>(level), 1, false)).Side,
              by_magnification[level - 1]);
  const int by_size[] = {2500, 3000, 3500, 4000};
  for (int level = 1; level <= 4; ++level) {
    const GlassGeometry g = ComputeGlass(Input(5000, 5000, 1, static_cast<std::int16_t>(level), false));
    EXPECT_EQ(g.Side, by_size[level - 1]);
    EXPECT_FLOAT_EQ(g.Height, static_cast<float>(g.Side));
    EXPECT_TRUE(g.CaptionText.empty());
  }
}

TEST(GlassTest, LevelsBelowOneAreReadAsOne) {
  EXPECT_EQ(ClampGlassMagnification(0), 1);
  EXPECT_EQ(ClampGlassMagnification(9), 5);
  EXPECT_EQ(ClampGlassSize(0), 1);
  EXPECT_EQ(ClampGlassSize(-3), 1);
  EXPECT_EQ(ClampGlassSize(7), 4);
  // ComputeGlass limits the levels itself, so 0 and 0 give the glass of level 1.
  const GlassGeometry g = ComputeGlass(Input(5000, 5000, 0, 0, false));
  EXPECT_FLOAT_EQ(g.Zoom, 1);
  EXPECT_EQ(g.Side, 2500);
}

TEST(GlassTest, Caption) {
  // 3456 twips are 2.4 inches of glass; divided by zoom 2 that is 1.2 inches of page, or 3.048 cm,
  // shown as 3. The two escaped bytes are the UTF-8 multiplication sign.
  EXPECT_EQ(GlassCaption(2, 3456), "2\xC3\x97  1.2\"  (3 cm)");
  EXPECT_EQ(GlassCaption(1.5f, 2160), "1.5\xC3\x97  1\"  (2.5 cm)");
}

// A left click steps up and a right click steps down, both wrapping round. Shift or Alt moves the
// size instead of the magnification, and Ctrl alone flips the caption with either button.
TEST(GlassClickTest, StepsAndToggles) {
  GlassSettings s{1, 1, true};
  for (int expected : {2, 3, 4, 5, 1}) {
    s = ApplyGlassClick(s, kLeftButton, 0);
    EXPECT_EQ(s.Magnification, expected);
  }
  EXPECT_EQ(ApplyGlassClick({1, 1, true}, kRightButton, 0).Magnification, 5);
  EXPECT_EQ(ApplyGlassClick({4, 1, true}, kRightButton, 0).Magnification, 3);
  s = GlassSettings{1, 1, true};
  for (int expected : {2, 3, 4, 1}) {
    s = ApplyGlassClick(s, kLeftButton, kShiftBit);
    EXPECT_EQ(s.Size, expected);
    EXPECT_EQ(s.Magnification, 1);
  }
  EXPECT_EQ(ApplyGlassClick({1, 2, true}, kLeftButton, kAltBit).Size, 3);
  // With Shift and Ctrl together the size step wins.
  EXPECT_EQ(ApplyGlassClick({1, 2, true}, kLeftButton, kShiftBit | kCtrlBit).Size, 3);
  EXPECT_EQ(ApplyGlassClick({1, 1, true}, kRightButton, kShiftBit).Size, 4);
  for (int button : {kLeftButton, kRightButton}) {
    const GlassSettings t = ApplyGlassClick({3, 2, true}, button, kCtrlBit);
    EXPECT_FALSE(t.Caption);
    EXPECT_EQ(t.Magnification, 3);
    EXPECT_EQ(t.Size, 2);
  }
  const GlassSettings middle = ApplyGlassClick({3, 2, true}, 4, 0);
  EXPECT_EQ(middle.Magnification, 3);
  EXPECT_EQ(middle.Size, 2);
  // Stepping back from a stored 0 stays in range.
  EXPECT_EQ(ApplyGlassClick({0, 0, true}, kRightButton, 0).Magnification, 5);
  EXPECT_EQ(ApplyGlassClick({0, 0, true}, kRightButton, kShiftBit).Size, 4);
}

}  // namespace
