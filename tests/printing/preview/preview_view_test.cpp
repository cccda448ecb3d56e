// The preview's layout, page tags and paging.
#include "printing/preview/preview_view.h"

#include <gtest/gtest.h>

namespace {

// A 1920 x 1040 pixel work area at 15 twips per pixel.
const PreviewFrame kFrame = MakePreviewFrame(28800, 15600);

// The button column takes the right 1650 twips. The page area is 300 less than the space left of
// it, 27150 - 300, and 300 less than the full height, 15600 - 300. The glass base is 0.15 of the
// area's height.
TEST(PreviewFrameTest, ButtonColumnPageAreaAndGlassBase) {
  EXPECT_FLOAT_EQ(kFrame.ButtonColumnLeft, 27150);
  EXPECT_FLOAT_EQ(kFrame.PageAreaWidth, 26850);
  EXPECT_FLOAT_EQ(kFrame.PageAreaHeight, 15300);
  EXPECT_FLOAT_EQ(kFrame.GlassBaseSize, 2295);
}

// One page size in twips with the number of pages shown together. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits or underscores.
struct LayoutCase {
  const char* name;
  float page_width, page_height;
  std::int16_t per_view;
};

class PreviewLayoutTest : public testing::TestWithParam<LayoutCase> {};

// Every picture lies in the page area, at most real size, 150 twips apart.
TEST_P(PreviewLayoutTest, PicturesFitTheAreaAndKeepTheirGap) {
  const LayoutCase c = GetParam();
  const PreviewLayout l = LayoutPreview(kFrame.PageAreaWidth, kFrame.PageAreaHeight, c.page_width, c.page_height,
                                        c.per_view);
  EXPECT_LE(l.Scale, 1.0f);
  EXPECT_FLOAT_EQ(l.PictureWidth, c.page_width * l.Scale);
  EXPECT_FLOAT_EQ(l.PictureHeight, c.page_height * l.Scale);
  // The page area starts 150 twips from the left and top, so its middle is half its size plus 150:
  // 13425 + 150 = 13575 across.
  const float cx = kFrame.PageAreaWidth / 2 + 150, cy = kFrame.PageAreaHeight / 2 + 150;
  for (int i = 0; i < c.per_view; ++i) {
    const TwipsRect& r = l.Places[i];
    // Half a twip is allowed for float rounding.
    EXPECT_GE(r.Left, 150 - 0.5f) << i;
    EXPECT_GE(r.Top, 150 - 0.5f) << i;
    EXPECT_LE(r.Left + r.Width, kFrame.PageAreaWidth + 150 + 0.5f) << i;
    EXPECT_LE(r.Top + r.Height, kFrame.PageAreaHeight + 150 + 0.5f) << i;
  }
  const TwipsRect& a = l.Places[0];
  // Bound for a single page too, but its values are checked only when two or more pages are shown.
  const TwipsRect& b = l.Places[1];
  if (c.per_view == 1) {
    EXPECT_FLOAT_EQ(a.Left + a.Width / 2, cx);
    EXPECT_FLOAT_EQ(a.Top + a.Height / 2, cy);
  } else if (c.per_view == 2 && c.page_height > c.page_width) {  // side by side
    // Each picture keeps 75 twips from the middle line, which makes up the gap of 150.
    EXPECT_FLOAT_EQ(a.Left + a.Width, cx - 75);
    EXPECT_FLOAT_EQ(b.Left, cx + 75);
    EXPECT_FLOAT_EQ(a.Top, b.Top);
  } else if (c.per_view == 2) {  // one above the other
    // Square pages come here as well, because their height is not greater than their width.
    EXPECT_FLOAT_EQ(a.Top + a.Height, cy - 75);
    EXPECT_FLOAT_EQ(b.Top, cy + 75);
    EXPECT_FLOAT_EQ(a.Left, b.Left);
  } else {
    // Four places run row by row: top left, top right, bottom left, bottom right.
    EXPECT_FLOAT_EQ(b.Left, cx + 75);
    EXPECT_FLOAT_EQ(l.Places[2].Top, cy + 75);
    EXPECT_FLOAT_EQ(l.Places[3].Left, cx + 75);
    EXPECT_FLOAT_EQ(l.Places[3].Top, cy + 75);
    EXPECT_FLOAT_EQ(a.Left + a.Width, cx - 75);
    EXPECT_FLOAT_EQ(a.Top + a.Height, cy - 75);
  }
}

// The portrait size is A4, 11906 x 16838 twips, rounded up to whole pixels of 15 twips: 794 x
// 1123.
INSTANTIATE_TEST_SUITE_P(
    Pages, PreviewLayoutTest,
    testing::Values(LayoutCase{"portrait1", 11910, 16845, 1}, LayoutCase{"landscape1", 16845, 11910, 1},
                    LayoutCase{"square1", 12000, 12000, 1}, LayoutCase{"portrait2", 11910, 16845, 2},
                    LayoutCase{"landscape2", 16845, 11910, 2}, LayoutCase{"square2", 12000, 12000, 2},
                    LayoutCase{"portrait4", 11910, 16845, 4}, LayoutCase{"landscape4", 16845, 11910, 4},
                    LayoutCase{"square4", 12000, 12000, 4}),
    [](const testing::TestParamInfo<LayoutCase>& param_info) { return std::string(param_info.param.name); });

TEST(PreviewLayoutTest, FillsTheLimitingSide) {
  // One portrait page fills the height; two landscape pages stack to fill it.
  PreviewLayout l = LayoutPreview(26850, 15300, 11910, 16845, 1);
  // Height is the limit: 15300 / 16845 gives a scale of about 0.91, and the width of about 10817
  // leaves plenty of room.
  EXPECT_FLOAT_EQ(l.PictureHeight, 15300);
  EXPECT_FLOAT_EQ(l.Places[0].Top, 150);
  l = LayoutPreview(26850, 15300, 16845, 11910, 2);
  // Two stacked pages share the height left after the gap: (15300 - 150) / 2 = 7575 each.
  EXPECT_FLOAT_EQ(l.PictureHeight, (15300 - 150) / 2.0f);
}

TEST(PreviewLayoutTest, SmallPageShowsAtRealSizeCentred) {
  // The area could hold this page at 7.65 times its size, but the scale stops at 1.
  const PreviewLayout l = LayoutPreview(26850, 15300, 3000, 2000, 1);
  EXPECT_FLOAT_EQ(l.Scale, 1);
  EXPECT_FLOAT_EQ(l.Places[0].Width, 3000);
  EXPECT_FLOAT_EQ(l.Places[0].Left, 26850 / 2.0f + 150 - 1500);
  EXPECT_FLOAT_EQ(l.Places[0].Top, 15300 / 2.0f + 150 - 1000);
}

// A tag keeps 60 twips from a right or bottom edge but touches a left or top edge: x is 1000 - 100
// - 60 = 840 or 0, and y is 2000 - 50 - 60 = 1890 or 0.
TEST(PreviewLabelTest, TagsSitInTheCornersFacingTheMiddle) {
  const float w = 1000, h = 2000, tw = 100, th = 50;
  struct Case {
    int picture;
    std::int16_t per_view;
    bool landscape;
    float x, y;
  };
  // The orientation matters for two pages: the second picture's tag is at the bottom left when
  // they stand side by side and at the top right when they are stacked.
  const Case cases[] = {
      {1, 1, false, w - tw - 60, h - th - 60},  // bottom right
      {1, 2, false, w - tw - 60, h - th - 60},  // side by side: bottom, facing sides
      {2, 2, false, 0, h - th - 60},
      {1, 2, true, w - tw - 60, h - th - 60},  // stacked: right, facing edges
      {2, 2, true, w - tw - 60, 0},
      {1, 4, false, w - tw - 60, h - th - 60},
      {2, 4, false, 0, h - th - 60},
      {3, 4, false, w - tw - 60, 0},
      {4, 4, false, 0, 0},
  };
  for (const Case& c : cases) {
    const TwipsPoint p = PageLabelCorner(c.picture, c.per_view, c.landscape, w, h, tw, th);
    EXPECT_FLOAT_EQ(p.X, c.x) << c.picture << "/" << c.per_view;
    EXPECT_FLOAT_EQ(p.Y, c.y) << c.picture << "/" << c.per_view;
  }
  EXPECT_FALSE(PagesHaveLabels(1));
  EXPECT_TRUE(PagesHaveLabels(2));
}

TEST(PreviewPagingTest, OnePageDisablesEveryPagingButton) {
  EXPECT_EQ(ReducePagesPerView(2, 1), 1);
  EXPECT_EQ(ReducePagesPerView(4, 1), 1);
  const PagingButtons b = PagingButtonStates(1, 1, 1);
  EXPECT_FALSE(b.OnePage || b.TwoPages || b.FourPages || b.Previous || b.Next);
}

// Four a view needs more than three pages, so the stored 4 drops to 2. The views are then pages 1
// and 2, and page 3 alone.
TEST(PreviewPagingTest, ThreePagesWithFourStoredShowTwoAView) {
  const std::int16_t per_view = ReducePagesPerView(4, 3);
  EXPECT_EQ(per_view, 2);
  PagingButtons b = PagingButtonStates(3, 1, per_view);
  EXPECT_TRUE(b.OnePage && b.TwoPages && b.Next);
  EXPECT_FALSE(b.FourPages || b.Previous);
  const std::int16_t second = NextFirstPage(1, per_view, 3);
  EXPECT_EQ(second, 3);
  EXPECT_EQ(ShownPage(1, second, per_view, 3), 3);
  // 0 means that the place stays empty.
  EXPECT_EQ(ShownPage(2, second, per_view, 3), 0);
  b = PagingButtonStates(3, second, per_view);
  EXPECT_FALSE(b.Next);
  EXPECT_TRUE(b.Previous);
  // On the last view the next first page is the current one, so paging cannot run past the end.
  EXPECT_EQ(NextFirstPage(second, per_view, 3), second);
}

// Paging moves by a full view, 1 + 4 = 5, and back again to 1. From page 1 going back stays at 1
// rather than reaching -3.
TEST(PreviewPagingTest, FivePagesAtFourAView) {
  EXPECT_EQ(ReducePagesPerView(4, 5), 4);
  const std::int16_t next = NextFirstPage(1, 4, 5);
  EXPECT_EQ(next, 5);
  EXPECT_EQ(ShownPage(1, next, 4, 5), 5);
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(ShownPage(i, next, 4, 5), 0);
  EXPECT_EQ(PreviousFirstPage(next, 4), 1);
  EXPECT_EQ(PreviousFirstPage(1, 4), 1);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(ShownPage(i, 1, 4, 5), i);
}

// 3 is not an offered view, so it falls to 1 even with nine pages, whereas 4 with only two pages
// falls to 2.
TEST(PreviewPagingTest, OddStoredValuesCountAsOnePage) {
  EXPECT_EQ(ReducePagesPerView(0, 9), 1);
  EXPECT_EQ(ReducePagesPerView(3, 9), 1);
  EXPECT_EQ(ReducePagesPerView(4, 2), 2);
}

}  // namespace
