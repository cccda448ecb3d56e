/*
 * Replays what a RecordingSurface stored to check the borders, progress bar and focus cue that the
 * control drawing code produces. The fixture replaces four system colours before each test and
 * resets them afterwards, so expected colours do not depend on the machine. Border tests expand
 * the recorded lines into pixels with LinePixels and look single pixels up with ColourAt. The
 * other tests compare the recorded operations, or the computed rectangles, directly. Several tests
 * set a pen state first and read it back last, to prove that drawing restores it.
 */
#include "drawing/control_drawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "drawing/recording_surface.h"
#include "drawing/system_colors.h"
#include "model/color_arithmetic.h"

namespace {

// The four values differ from each other, so a pixel's colour alone tells which system colour drew
// it.
constexpr Color kControlLight = 0x0A0A0A;
constexpr Color kDarkShadow = 0x0B0B0B;
constexpr Color kHighlight = 0x0C0C0C;
constexpr Color kShadow = 0x0D0D0D;

class ControlDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSysColor(system_color::k3DLight, kControlLight);
    SetSysColor(system_color::k3DDarkShadow, kDarkShadow);
    SetSysColor(system_color::kButtonHighlight, kHighlight);
    SetSysColor(system_color::kButtonShadow, kShadow);
  }
  void TearDown() override { ResetSysColors(); }
};

// The colour of each pixel the recorded lines cover (axis-aligned lines).
struct Pixel {
  int x, y;
  Color colour;
};
std::vector<Pixel> LinePixels(const RecordingSurface& surface) {
  std::vector<Pixel> out;
  for (const RecordedOp& op : surface.Ops()) {
    if (op.Op != SurfaceOp::kLine) continue;
    // Recorded coordinates are in units of 15 to the pixel, so 135 becomes pixel 9.
    const int x1 = static_cast<int>(op.X1 / 15), y1 = static_cast<int>(op.Y1 / 15);
    const int x2 = static_cast<int>(op.X2 / 15), y2 = static_cast<int>(op.Y2 / 15);
    const int dx = x2 > x1 ? 1 : x2 < x1 ? -1 : 0, dy = y2 > y1 ? 1 : y2 < y1 ? -1 : 0;
    // Both end points count, because the exit test comes after the push; a line of zero length
    // gives one pixel. A slanted line with unequal spans would never meet both end conditions at
    // once and would loop forever.
    for (int x = x1, y = y1;; x += dx, y += dy) {
      out.push_back({x, y, op.Colour});
      EXPECT_EQ(op.State.ForeColor, op.Colour);
      EXPECT_EQ(op.State.DrawWidth, 1);
      if (x == x2 && y == y2) break;
    }
  }
  return out;
}

// Returns kNoColor for a pixel that no line touched, which lets a test assert that an area stayed
// empty.
Color ColourAt(const std::vector<Pixel>& pixels, int x, int y) {
  Color found = kNoColor;
  for (const Pixel& p : pixels)
    if (p.x == x && p.y == y) found = p.colour;  // a later line draws over
  return found;
}

TEST_F(ControlDrawingTest, SunkenBorderOfATenPixelBox) {
  RecordingSurface surface(150, 150);
  // Colour and width differ from what the border lines use, so the last two checks fail if either
  // is not put back.
  surface.SetForeColor(0x123456);
  surface.SetDrawWidth(3);
  Draw3DBorder(surface, {0, 0, 9, 9}, kBorderSunken);
  // A 10 by 10 outline has 4 x 9 = 36 pixels and the 8 by 8 one inside it 4 x 7 = 28. A corner
  // drawn twice would raise the total above 64.
  const std::vector<Pixel> pixels = LinePixels(surface);
  // Outer ring: top and left in shadow, bottom and right in highlight.
  EXPECT_EQ(ColourAt(pixels, 5, 0), kShadow);
  EXPECT_EQ(ColourAt(pixels, 0, 5), kShadow);
  EXPECT_EQ(ColourAt(pixels, 0, 0), kShadow);
  EXPECT_EQ(ColourAt(pixels, 0, 9), kHighlight);  // the corner ends the left edge undrawn
  EXPECT_EQ(ColourAt(pixels, 5, 9), kHighlight);
  EXPECT_EQ(ColourAt(pixels, 9, 5), kHighlight);
  EXPECT_EQ(ColourAt(pixels, 9, 0), kShadow);  // the top edge starts there
  // Inner ring: dark shadow and light.
  EXPECT_EQ(ColourAt(pixels, 5, 1), kDarkShadow);
  EXPECT_EQ(ColourAt(pixels, 1, 5), kDarkShadow);
  EXPECT_EQ(ColourAt(pixels, 5, 8), kControlLight);
  EXPECT_EQ(ColourAt(pixels, 8, 5), kControlLight);
  EXPECT_EQ(ColourAt(pixels, 5, 5), kNoColor);
  // Every pixel of both rings once per segment, none beyond the box.
  EXPECT_EQ(pixels.size(), 36u + 28u);
  for (const Pixel& p : pixels) {
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, 9);
  }
  EXPECT_EQ(surface.ForeColor(), 0x123456);
  EXPECT_EQ(surface.State().DrawWidth, 3);
}

TEST_F(ControlDrawingTest, RaisedAndEtchedColours) {
  struct Case {
    std::int16_t style;
    Color outer_top, outer_bottom, inner_top, inner_bottom;
  };
  for (const Case& c : {Case{kBorderRaised, kControlLight, kDarkShadow, kHighlight, kShadow},
                        Case{kBorderEtched, kShadow, kHighlight, kHighlight, kShadow}}) {
    RecordingSurface surface(300, 300);
    // Corners are inclusive: the outer ring lies on 2 and 12, the inner one on 3 and 11. The last
    // probe, at x = 11, reads the inner right edge, which shares its colour with the inner bottom.
    Draw3DBorder(surface, {2, 2, 12, 12}, c.style);
    const std::vector<Pixel> pixels = LinePixels(surface);
    EXPECT_EQ(ColourAt(pixels, 6, 2), c.outer_top);
    EXPECT_EQ(ColourAt(pixels, 6, 12), c.outer_bottom);
    EXPECT_EQ(ColourAt(pixels, 6, 3), c.inner_top);
    EXPECT_EQ(ColourAt(pixels, 11, 6), c.inner_bottom);
  }
  RecordingSurface surface;
  // Style 4 must record nothing at all, not fall back to some default border.
  Draw3DBorder(surface, {0, 0, 9, 9}, 4);
  EXPECT_TRUE(surface.Ops().empty());
}

TEST_F(ControlDrawingTest, SunkenBorderRectangle) {
  // The result holds inclusive pixel corners, as Draw3DBorder takes them: 3000 / 15 = 200 pixels,
  // so the last column is 199.
  const LongRect r = SunkenBorderRect(3000, 307, 15, 15);
  EXPECT_EQ(r.Left, 0);
  EXPECT_EQ(r.Top, 0);
  EXPECT_EQ(r.Right, 199);
  EXPECT_EQ(r.Bottom, 19);  // 20.47 + 0.5 -> 20, less one
}

TEST_F(ControlDrawingTest, ProgressBar) {
  EXPECT_EQ(ProgressPercent(0.004f), 0);
  EXPECT_EQ(ProgressPercent(0.5f), 50);
  EXPECT_EQ(ProgressPercent(1.0f), 100);

  RecordingSurface surface(3000, 300);
  surface.SetForeColor(0x800000);  // dark blue: white text
  // The order of the two operations matters: the bar is filled first and the text drawn over it.
  DrawProgressBar(surface, 0.5f);
  ASSERT_EQ(surface.Ops().size(), 2u);
  const RecordedOp& bar = surface.Ops()[0];
  EXPECT_EQ(bar.Op, SurfaceOp::kFilledBox);
  EXPECT_FLOAT_EQ(bar.X1, 0);
  EXPECT_FLOAT_EQ(bar.X2, 1500);
  EXPECT_FLOAT_EQ(bar.Y2, 300);
  EXPECT_EQ(bar.Colour, 0x800000);
  const RecordedOp& text = surface.Ops()[1];
  EXPECT_EQ(text.Op, SurfaceOp::kText);
  EXPECT_EQ(text.Text, "50%");
  // The text is centred in the filled part, 1500 wide at one half, and not in the whole 3000 of
  // the box.
  EXPECT_FLOAT_EQ(text.X1, (1500 - surface.TextWidth("50%")) * 0.5f);
  EXPECT_FLOAT_EQ(text.Y1, 15);
  EXPECT_EQ(text.State.ForeColor, kWhite);
  EXPECT_EQ(surface.ForeColor(), 0x800000);

  RecordingSurface full(3000, 300);
  full.SetForeColor(0xC0FFFF);  // light: black text
  DrawProgressBar(full, 1.0f);
  EXPECT_EQ(full.Ops()[1].Text, "100%");
  EXPECT_EQ(full.Ops()[1].State.ForeColor, kBlack);
  EXPECT_FLOAT_EQ(full.Ops()[0].X2, 3000);

  // A bar narrower than its text starts the text left of the box.
  RecordingSurface narrow(3000, 300);
  // The bar is only 3000 x 0.01 = 30 wide, so half of bar width minus text width is negative.
  DrawProgressBar(narrow, 0.01f);
  EXPECT_LT(narrow.Ops()[1].X1, 0);
}

TEST_F(ControlDrawingTest, FocusCue) {
  // The first pair is the text position and the second its size: pixel (100, 20) and 80 by 13. Two
  // pixels are added on each side, so left is 100 - 2 = 98 and right 182.
  const LongRect r = FocusCueRect(1500, 300, 1200, 195, 15, 15);
  EXPECT_EQ(r.Left, 98);
  EXPECT_EQ(r.Right, 98 + 80 + 4);
  EXPECT_EQ(r.Top, 18);
  EXPECT_EQ(r.Bottom, 18 + 13 + 4);

  RecordingSurface surface;
  surface.SetDrawStyle(kLineSolid);
  DrawFocusRectangle(surface, r);
  ASSERT_EQ(surface.Ops().size(), 1u);
  const RecordedOp& box = surface.Ops()[0];
  EXPECT_EQ(box.Op, SurfaceOp::kBox);
  EXPECT_FLOAT_EQ(box.X1, 98 * 15);
  // Right is exclusive here, unlike in SunkenBorderRect, so the box ends on pixel 181.
  EXPECT_FLOAT_EQ(box.X2, (r.Right - 1) * 15);
  EXPECT_EQ(box.State.DrawStyle, kLineDot);
  // With an XOR pen, drawing the same rectangle a second time removes it.
  EXPECT_EQ(box.State.DrawMode, kDrawXorPen);
  EXPECT_EQ(surface.State().DrawStyle, kLineSolid);
  EXPECT_EQ(surface.State().DrawMode, kDrawCopyPen);
}

}  // namespace
