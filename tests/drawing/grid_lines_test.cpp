/*
 * Runs DrawGridLines over a recording surface and compares the recorded strokes with positions
 * worked out by hand, along with the colour and spacing helpers it relies on. The grid code takes
 * its choices from global settings and page state, so each test sets those before drawing, and the
 * PathsTest base clears them between tests. Positions and CountOf filter the recorded operations
 * by kind and pen width. The numbers follow one scheme: origin 144 plus stitches times cell size,
 * all in twips.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "drawing/chart_drawing.h"
#include "drawing/grid_lines.h"
#include "model/color_arithmetic.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "paths_test_support.h"
#include "services/settings.h"

namespace {

constexpr SurfaceOp kGridLineOp = SurfaceOp::kLine;

class GridLinesTest : public PathsTest {
 protected:
  void SetUp() override {
    PathsTest::SetUp();
    // Neither 23 nor 12 is a multiple of ten, so the closing line at the pattern's edge stays
    // distinct from the regular lines.
    pattern_.PatternWidth = 23;
    pattern_.PatternHeight = 12;
    pattern_.Palette[0].FillColor = 0xF0F0F0;
  }
  // Positions of the vertical (x) or horizontal (y) grid lines drawn in the
  // pen width of the grid, in drawing order.
  static std::vector<float> Positions(const RecordingSurface& s, bool vertical) {
    std::vector<float> out;
    for (const RecordedOp& op : s.Ops()) {
      // The width test keeps out the centre marks, which are also lines but three pixels wide.
      if (op.Op != kGridLineOp || op.State.DrawWidth != 1) continue;
      if (vertical && op.X1 == op.X2) out.push_back(op.X1);
      if (!vertical && op.Y1 == op.Y2) out.push_back(op.Y1);
    }
    return out;
  }
  // A width of 0 counts operations of any pen width.
  static int CountOf(const RecordingSurface& s, SurfaceOp kind, std::int16_t width = 0) {
    return static_cast<int>(std::count_if(s.Ops().begin(), s.Ops().end(), [&](const RecordedOp& op) {
      return op.Op == kind && (width == 0 || op.State.DrawWidth == width);
    }));
  }
  PatternModel pattern_;
};

TEST_F(GridLinesTest, ScreenGridRunsEveryTenStitchesWithALineAtTheLastColumnAndCentreMarks) {
  Setting().GridLines[0] = 10;
  RecordingSurface s;
  // Ten stitches of 100 twips put lines at 144, 1144 and 2144, and the last column closes at 144 +
  // 23 x 100 = 2444. Rows close at 144 + 12 x 100 = 1344.
  DrawGridLines(s, pattern_, 100, 144, 144);
  EXPECT_EQ(Positions(s, true), (std::vector<float>{144, 1144, 2144, 2444}));
  EXPECT_EQ(Positions(s, false), (std::vector<float>{144, 1144, 1344}));
  const Color grid = GridLineColor(pattern_);
  const std::vector<Stroke> lines = LinesOf(s);
  // The line spans the 15000 high surface less a 144 margin at both ends; it does not stop at the
  // last row of the pattern.
  EXPECT_EQ(lines.front(), (Stroke{kGridLineOp, 144, 144, 144, 144 + 15000 - 288, grid}));
  // Centre marks, three pixels wide, at the middle column (1294) and row (744).
  const std::vector<Stroke> marks(lines.end() - 4, lines.end());
  // The middle is half the pattern's extent: 144 + 2300 / 2 = 1294, which falls inside a cell
  // because 23 is odd, and 144 + 1200 / 2 = 744. Each mark is 54 long and stays within the margin,
  // clear of the grid. The marks are drawn last, hence the slice from the end.
  EXPECT_EQ(marks, (std::vector<Stroke>{{kGridLineOp, 45, 744, 99, 744, grid},
                                         {kGridLineOp, 14940, 744, 14886, 744, grid},
                                         {kGridLineOp, 1294, 45, 1294, 99, grid},
                                         {kGridLineOp, 1294, 14940, 1294, 14886, grid}}));
  EXPECT_EQ(CountOf(s, kGridLineOp, 3), 4);
  EXPECT_EQ(CountOf(s, SurfaceOp::kFilledBox), 0);  // margins only on output pages
  EXPECT_EQ(s.State().DrawWidth, 1);
}

TEST_F(GridLinesTest, ScreenLeavesOutGridsFinerThanSixtyTwips) {
  Setting().GridLines[0] = 10;
  RecordingSurface s;
  // Ten stitches of 5 twips are 50 twips apart, under the limit, and then even the outline and
  // centre marks are left out.
  DrawGridLines(s, pattern_, 5, 144, 144);
  EXPECT_TRUE(s.Ops().empty());
  EXPECT_FALSE(ChartDrawing().PreviewDrawing);
}

TEST_F(GridLinesTest, OutputPagesUseTheDeviceResolution) {
  PrintPage().DrawingOutputPage = true;
  PrintPage().PageStitchesAcross = 23;
  PrintPage().PageStitchesDown = 12;
  // 600 dots per inch: 2.4 twips per device pixel.
  Setting().GridLines[0] = 10;
  RecordingSurface fine(12000, 12000, 2.4f);
  // The same 50 twips that the screen leaves out are about 20.8 device pixels here, so the grid is
  // drawn. Its closing line is at 144 + 23 x 5 = 259.
  DrawGridLines(fine, pattern_, 5, 144, 144);
  EXPECT_EQ(Positions(fine, true), (std::vector<float>{144, 194, 244, 259}));
  EXPECT_EQ(CountOf(fine, SurfaceOp::kFilledBox), 4);

  // One stitch of 15 twips is 6.25 device pixels: only the outline.
  Setting().GridLines[0] = 1;
  RecordingSurface outline(12000, 12000, 2.4f);
  DrawGridLines(outline, pattern_, 15, 144, 144);
  // Length of the outline's sides: the surface less a 144 margin at both ends.
  const float e = 12000 - 288;
  const std::vector<Stroke> lines = LinesOf(outline);
  const Color grid = GridLineColor(pattern_);
  ASSERT_EQ(lines.size(), 8u);  // outline and centre marks
  // The outline is one closed path from the top left corner: down, right, up and back left.
  EXPECT_EQ(std::vector<Stroke>(lines.begin(), lines.begin() + 4),
            (std::vector<Stroke>{{kGridLineOp, 144, 144, 144, 144 + e, grid},
                                 {kGridLineOp, 144, 144 + e, 144 + e, 144 + e, grid},
                                 {kGridLineOp, 144 + e, 144 + e, 144 + e, 144, grid},
                                 {kGridLineOp, 144 + e, 144, 144, 144, grid}}));
}

TEST_F(GridLinesTest, NoGridOnAnOutputPageOnlyClearsTheMargins) {
  PrintPage().DrawingOutputPage = true;
  RecordingSurface s(12000, 9000, 15);
  // The margins must be filled with the surface's own background, so a recognisable colour is set
  // first.
  s.State().BackColor = 0x123456;
  DrawGridLines(s, pattern_, 100, 144, 144);
  // The near strips end at 114, short of the origin at 144. The far ones start at the page edge
  // and reach 129 inwards, to 12000 - 129 = 11871 and 9000 - 129 = 8871.
  EXPECT_EQ(Strokes(s), (std::vector<Stroke>{{SurfaceOp::kFilledBox, 0, 0, 12000, 114, 0x123456},
                                             {SurfaceOp::kFilledBox, 0, 9000, 12000, 8871, 0x123456},
                                             {SurfaceOp::kFilledBox, 0, 0, 114, 9000, 0x123456},
                                             {SurfaceOp::kFilledBox, 12000, 0, 11871, 9000, 0x123456}}));
}

TEST_F(GridLinesTest, PagesContinueTheGridOfTheWholePattern) {
  pattern_.PatternWidth = 60;
  pattern_.PatternHeight = 40;
  PrintPage().DrawingOutputPage = true;
  PrintPage().PageFirstColumn = 20;
  PrintPage().PageStitchesAcross = 20;
  PrintPage().PageFirstRow = 10;
  PrintPage().PageStitchesDown = 10;
  Setting().GridLines[0] = 10;
  RecordingSurface s(3000, 3000, 15);
  DrawGridLines(s, pattern_, 100, 144, 144);
  // Counted from the pattern's first column and row; the lines of the pages
  // before (at -1856 and -856) are stepped over without being drawn.
  EXPECT_EQ(Positions(s, true), (std::vector<float>{144, 1144, 2144, 2144}));
  // The page's 20 columns and 10 rows end exactly on a grid line, so the regular line and the
  // closing line coincide. That is why 2144 and 1144 appear twice.
  EXPECT_EQ(Positions(s, false), (std::vector<float>{144, 1144, 1144}));
  // Horizontal lines reach the symmetric right margin of the page.
  const std::vector<Stroke> lines = LinesOf(s);
  const auto row = std::find_if(lines.begin(), lines.end(), [](const Stroke& l) { return l.Y1 == 144 && l.Y2 == 144; });
  // Stops the test before the iterator is dereferenced when no such line exists.
  ASSERT_NE(row, lines.end());
  EXPECT_FLOAT_EQ(row->X2, 3000 - 144);
}

// One background situation: base is the colour the grid should be derived from, which need not be
// the fabric, and tint the direction it should move.
struct ColourCase {
  const char* what;
  Color fabric;
  bool embroidery;
  bool output;
  bool transparent_print;
  Color base;
  std::int16_t tint;
};

TEST_F(GridLinesTest, GridIsDarkerOnLightBackgroundsAndLighterOnDarkOnes) {
  const ColourCase cases[] = {
      {"light fabric", 0xF0F0F0, false, false, false, 0xF0F0F0, kTintMuchDarker},
      {"dark fabric", 0x202020, false, false, false, 0x202020, kTintMuchLighter},
      {"embroidery on screen", 0x202020, true, false, false, 0x909090, kTintMuchDarker},
      {"dark fabric printed", 0x202020, true, true, false, 0x202020, kTintMuchLighter},
      {"transparent print", 0x202020, false, true, true, 0xFFFFFF, kTintMuchDarker},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.what);
    // These settings persist from one case to the next, so every case assigns all four.
    pattern_.Palette[0].FillColor = c.fabric;
    pattern_.IsEmbroideryPattern = c.embroidery;
    PrintPage().DrawingOutputPage = c.output;
    Setting().TransparentBackground[1] = c.transparent_print;
    const Color grid = GridLineColor(pattern_);
    EXPECT_EQ(grid, TintColor(c.base, c.tint));
    // The equality above would also hold if TintColor moved the wrong way, so the direction is
    // checked separately by luminance.
    const int luminance_base = ColorChannel(kChannelLuminance, RedOf(c.base), GreenOf(c.base), BlueOf(c.base));
    const int luminance_grid = ColorChannel(kChannelLuminance, RedOf(grid), GreenOf(grid), BlueOf(grid));
    if (c.tint == kTintMuchDarker)
      EXPECT_LT(luminance_grid, luminance_base);
    else
      EXPECT_GT(luminance_grid, luminance_base);
  }
  // A transparent screen background takes the button face or the texture.
  PrintPage().DrawingOutputPage = false;
  // Slot 0 applies to the screen and slot 1, used in the loop, to output pages.
  Setting().TransparentBackground[0] = true;
  MainState().ButtonFaceColor = 0x404040;
  EXPECT_EQ(GridLineColor(pattern_), TintColor(0x404040, kTintMuchLighter));
  // Naming a background image makes the texture's average colour win over the button face, which
  // is still set.
  Setting().BckImage = "Wood.jpg";
  MainState().TextureAverageColor = 0xE0E0E0;
  EXPECT_EQ(GridLineColor(pattern_), TintColor(0xE0E0E0, kTintMuchDarker));
}

TEST_F(GridLinesTest, DashedLinesAreDottedAndTheSurfaceStateComesBack) {
  Setting().GridLines[0] = 5;
  Setting().DashedGridLines[0] = true;
  RecordingSurface s;
  // Width and style both differ from what the grid uses, so a missing restore would show.
  s.SetDrawWidth(2);
  s.SetDrawStyle(kLineDash);
  DrawGridLines(s, pattern_, 100, 144, 144);
  ASSERT_FALSE(s.Ops().empty());
  EXPECT_EQ(s.Ops().front().State.DrawStyle, kLineDot);
  EXPECT_EQ(s.State().DrawStyle, kLineDash);
  EXPECT_EQ(s.State().DrawWidth, 2);
  EXPECT_FALSE(ChartDrawing().PreviewDrawing);
}

TEST_F(GridLinesTest, InchAndCentimetreGridsFallBetweenCellBorders) {
  // Negative choices are physical lengths converted to stitches by the fabric count per inch: half
  // an inch of 14 is 7, a whole inch 14, and a centimetre of 254 is 254 / 2.54 = 100. A positive
  // choice is a plain stitch count and gives 0 here.
  EXPECT_FLOAT_EQ(GridSpacing(-1, 14), 7);
  EXPECT_FLOAT_EQ(GridSpacing(-2, 14), 14);
  EXPECT_FLOAT_EQ(GridSpacing(-3, 254), 100);
  EXPECT_FLOAT_EQ(GridSpacing(7, 14), 0);
  pattern_.FabricCountX = 254;
  pattern_.FabricCountY = 254;
  pattern_.PatternWidth = 250;
  Setting().GridLines[0] = -3;  // every centimetre of 0.1 mm cells
  RecordingSurface s;
  // At one twip per cell the lines are 100 twips apart, and the edge closes at 144 + 250 = 394.
  DrawGridLines(s, pattern_, 1, 144, 144);
  EXPECT_EQ(Positions(s, true), (std::vector<float>{144, 244, 344, 394}));
}

}  // namespace
