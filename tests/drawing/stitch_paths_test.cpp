/*
 * Checks how embroidery and quilting records become lines on a surface: which record kinds draw,
 * move or are passed over, which colour and width a line gets, and how relief passes and stitch
 * marks are added. The fixture gives palette entries 1 and 2 distinct fill colours, so a wrong
 * choice of entry shows in the recorded stroke. Most tests call the path functions directly
 * through a chart context. The last one goes through DrawPattern to check that the path is part of
 * a whole picture.
 */
#include <gtest/gtest.h>

#include "drawing/chart_drawing.h"
#include "drawing/stitch_paths.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "paths_test_support.h"
#include "services/settings.h"

namespace {

constexpr SurfaceOp kLine = SurfaceOp::kLine;
constexpr Color kFill = 0x0000C0, kSymbol = 0x00C000, kLight = 0x8080FF, kDark = 0x000040;
constexpr Color kFill2 = 0xC00000;

class StitchPathsTest : public PathsTest {
 protected:
  void SetUp() override {
    PathsTest::SetUp();
    design_.IsEmbroideryPattern = true;
    for (int i : {1, 2}) {
      PaletteEntry& e = design_.Palette[i];
      e.FillColor = i == 1 ? kFill : kFill2;
      // The symbol and edge colours are shared by both entries and differ from the fills, so a
      // recorded colour tells which palette field was used.
      e.SymbolColor = kSymbol;
      e.LightEdgeColor = kLight;
      e.DarkEdgeColor = kDark;
    }
  }
  void Add(std::int16_t x, std::int16_t y, std::uint8_t kind = 0, std::uint8_t colour = 1) {
    design_.EmbroideryStitches.Add(PointStitch{x, y, colour, kind});
  }
  // Draws onto the shared surface without clearing it. A test that draws twice must clear the
  // recorded operations in between, or the earlier strokes are returned again.
  std::vector<Stroke> DrawEmbroidery(float half_cell = 10) {
    ChartContext ctx = PathContext(design_, surface_, half_cell);
    DrawEmbroideryPath(ctx);
    return LinesOf(surface_);
  }
  PatternModel design_;
  RecordingSurface surface_;
};

// A point maps to (100 + 10x, 200 + 10y). The jump to (10, 20) moves the pen to (200, 400), and
// the next stitch starts from there. The pen position left on the surface must match the last
// record.
TEST_F(StitchPathsTest, JumpsMoveThePenWithoutALine) {
  Add(0, 0);
  Add(10, 0);
  Add(10, 20, 1);
  Add(30, 20);
  const std::vector<Stroke> want = {{kLine, 100, 200, 200, 200, kFill}, {kLine, 200, 400, 400, 400, kFill}};
  EXPECT_EQ(DrawEmbroidery(), want);
  EXPECT_EQ(surface_.State().CurrentX, 400);
  EXPECT_EQ(surface_.State().CurrentY, 400);
}

TEST_F(StitchPathsTest, TrimAndLockRecordsArePassedOverAndTheNextStitchStartsAtThePen) {
  // Kind 9 stands for values outside the run 2 to 5, which must be passed over in the same way.
  for (std::uint8_t kind : {2, 3, 4, 5, 9}) {
    SCOPED_TRACE(testing::Message() << "kind " << int{kind});
    design_.EmbroideryStitches.Clear();
    surface_.Ops().clear();
    Add(0, 0);
    Add(10, 0);
    Add(20, 5, kind);  // somewhere else; the pen stays at (10, 0)
    Add(20, 0);        // same X as the passed-over record, still from the pen
    const std::vector<Stroke> want = {{kLine, 100, 200, 200, 200, kFill}, {kLine, 200, 200, 300, 200, kFill}};
    EXPECT_EQ(DrawEmbroidery(), want);
  }
}

// The first record has colour 2, but no line ends there, so that colour must not show in the first
// stroke.
TEST_F(StitchPathsTest, EachStitchTakesTheColourOfItsEndRecord) {
  Add(0, 0, 0, 2);
  Add(10, 0, 0, 1);
  Add(20, 0, 0, 2);
  const std::vector<Stroke> want = {{kLine, 100, 200, 200, 200, kFill}, {kLine, 200, 200, 300, 200, kFill2}};
  EXPECT_EQ(DrawEmbroidery(), want);
}

struct ReliefCase {
  bool wide;
  std::int16_t emboss;
  std::int16_t mode;
  std::vector<std::pair<std::int16_t, Color>> passes;  // width, colour
};

// Passes are listed in drawing order. The dark line of width 5 goes first, and the narrower fill
// and light lines go on top, leaving dark rims visible. Render mode 2 gives one wide line in the
// symbol colour even with relief on, and a narrow line ignores the relief setting.
TEST_F(StitchPathsTest, ReliefPassesOnlyOnWideLinesOutsideRenderModeTwo) {
  const ReliefCase cases[] = {
      {true, 1, 0, {{5, kDark}, {3, kFill}, {1, kLight}}},
      {true, 3, 6, {{5, kDark}, {3, kFill}, {1, kLight}}},
      {true, 1, 2, {{5, kSymbol}}},
      {true, 0, 0, {{5, kFill}}},
      {false, 1, 0, {{1, kFill}}},
  };
  for (const ReliefCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "wide " << c.wide << " emboss " << c.emboss << " mode " << c.mode);
    Setting().WideBackStitches[0] = c.wide;
    Setting().EmbossEffect[0] = c.emboss;
    Setting().RenderMode[0] = c.mode;
    design_.EmbroideryStitches.Clear();
    surface_.Ops().clear();
    Add(0, 0);
    Add(10, 0);
    DrawEmbroidery();
    // The count is asserted first because the loop below indexes the operations by pass number.
    ASSERT_EQ(surface_.Ops().size(), c.passes.size());
    for (std::size_t k = 0; k < c.passes.size(); ++k) {
      const RecordedOp& op = surface_.Ops()[k];
      EXPECT_EQ(op.State.DrawWidth, c.passes[k].first) << "pass " << k;
      EXPECT_EQ(op.Colour, c.passes[k].second) << "pass " << k;
      EXPECT_EQ(Stroke({op.Op, op.X1, op.Y1, op.X2, op.Y2, op.Colour}),
                Stroke({kLine, 100, 200, 200, 200, c.passes[k].second}));
    }
  }
}

// The factors are 0.1666 and 0.3333, not exact sixths and thirds. For a run of 1000 that is 166.6,
// while a true sixth gives 166.667, which is outside the 0.01 tolerance of the stroke comparison.
// Each inner line is shortened by the same amount at both ends, and a thin dark line over the full
// length closes the sequence.
TEST_F(StitchPathsTest, EnhancedReliefShortensTheInnerLinesByDecimalFactors) {
  Setting().EmbossEnhanced[0] = true;
  Setting().WideBackStitches[0] = true;
  Setting().EmbossEffect[0] = 2;
  Add(0, 0);
  Add(100, 50);  // d = (1000, 500)
  const std::vector<Stroke> want = {
      {kLine, 100, 200, 1100, 700, kDark},
      {kLine, 100 + 166.6f, 200 + 83.3f, 1100 - 166.6f, 700 - 83.3f, kFill},
      {kLine, 100 + 333.3f, 200 + 166.65f, 1100 - 333.3f, 700 - 166.65f, kLight},
      {kLine, 100, 200, 1100, 700, kDark},
  };
  EXPECT_EQ(DrawEmbroidery(), want);
  const std::vector<RecordedOp>& ops = surface_.Ops();
  EXPECT_EQ(ops[0].State.DrawWidth, 5);
  EXPECT_EQ(ops[2].State.DrawWidth, 5);
  EXPECT_EQ(ops[3].State.DrawWidth, 1);

  // Without relief passes the enhanced line is one pixel in the line colour.
  Setting().EmbossEffect[0] = 0;
  surface_.Ops().clear();
  EXPECT_EQ(DrawEmbroidery(), (std::vector<Stroke>{{kLine, 100, 200, 1100, 700, kFill}}));
  EXPECT_EQ(surface_.Ops()[0].State.DrawWidth, 1);
}

TEST_F(StitchPathsTest, QuiltingScalesMicrometresAndSewsInTheFirstPaletteEntry) {
  design_.IsEmbroideryPattern = false;
  design_.IsQuiltPattern = true;
  design_.QuiltPoints.Add(QuiltPoint{0, 0, 0});
  design_.QuiltPoints.Add(QuiltPoint{1000, 0, 0});
  design_.QuiltPoints.Add(QuiltPoint{1000, 500, 1});   // jump
  design_.QuiltPoints.Add(QuiltPoint{4000, 4000, 7});  // passed over
  design_.QuiltPoints.Add(QuiltPoint{2000, 500, 0});
  ChartContext ctx = PathContext(design_, surface_, 10);  // 0.2 twips per micrometre
  DrawQuiltPath(ctx);
  const std::vector<Stroke> want = {{kLine, 100, 200, 300, 200, kFill}, {kLine, 300, 300, 500, 300, kFill}};
  EXPECT_EQ(LinesOf(surface_), want);
}

// Jumps and points are picked out of the raw operations because a Stroke carries neither the line
// style nor the fill state.
TEST_F(StitchPathsTest, MarksShowJumpsDottedFromTheMiddleAndEveryStitchPoint) {
  Setting().ShowStitchMarks[0] = 3;
  Add(10, 10, 1);  // a first jump comes from the middle of the picture
  Add(20, 10);
  Add(20, 30, 1);
  std::vector<RecordedOp> jumps, points;
  DrawEmbroidery();
  for (const RecordedOp& op : surface_.Ops()) {
    if (op.Op == kLine && op.State.DrawStyle == kLineDot) jumps.push_back(op);
    if (op.Op == SurfaceOp::kCircle) points.push_back(op);
  }
  // The first jump has no previous record and starts at (7500, 7500). The second starts at the pen
  // left by the stitch, (300, 300).
  ASSERT_EQ(jumps.size(), 2u);
  EXPECT_EQ(Stroke({kLine, jumps[0].X1, jumps[0].Y1, jumps[0].X2, jumps[0].Y2, jumps[0].Colour}),
            Stroke({kLine, 7500, 7500, 200, 300, 0}));
  EXPECT_EQ(Stroke({kLine, jumps[1].X1, jumps[1].Y1, jumps[1].X2, jumps[1].Y2, jumps[1].Colour}),
            Stroke({kLine, 300, 300, 300, 500, 0}));
  ASSERT_EQ(points.size(), 3u);  // record 1 included
  EXPECT_EQ(points[0].X1, 200);
  EXPECT_EQ(points[0].Radius, 22);  // 22.5 at 15 twips per pixel, halves to even
  EXPECT_EQ(points[0].State.FillStyle, kFillSolid);
  EXPECT_EQ(points[0].State.FillColor, 0xFFFFFF);
  // The dotted style must not leak into whatever is drawn after the path.
  EXPECT_EQ(surface_.State().DrawStyle, kLineSolid);
}

// A single record has no start point for a line, so its circle is the only operation.
TEST_F(StitchPathsTest, OneRecordDrawsOnlyItsMarkAndNoRecordsDrawNothing) {
  Setting().ShowStitchMarks[0] = 1;
  Add(5, 5);
  DrawEmbroidery();
  ASSERT_EQ(surface_.Ops().size(), 1u);
  EXPECT_EQ(surface_.Ops()[0].Op, SurfaceOp::kCircle);

  design_.EmbroideryStitches.Clear();
  surface_.Ops().clear();
  DrawEmbroidery();
  EXPECT_TRUE(surface_.Ops().empty());
}

// The cell size passed is 20 and a stitch unit covers half a cell, so x = 10 becomes 144 + 100 =
// 244. The jump to (10, 10) leaves a gap between the two lines.
TEST_F(StitchPathsTest, DrawPatternDrawsThePathAsItsLineLayer) {
  PrintPage().SuppressDrawProgress = true;
  Add(0, 0);
  Add(10, 0);
  Add(10, 10, 1);
  Add(0, 10);
  RecordingSurface picture;
  ASSERT_TRUE(DrawPattern(design_, picture, 20, 144, 144));
  EXPECT_EQ(LinesOf(picture), (std::vector<Stroke>{{kLine, 144, 144, 244, 144, kFill},
                                                    {kLine, 244, 244, 144, 244, kFill}}));

  // A design without records draws nothing and does not fail.
  PatternModel empty;
  empty.IsEmbroideryPattern = true;
  RecordingSurface blank;
  EXPECT_TRUE(DrawPattern(empty, blank, 20, 144, 144));
  EXPECT_TRUE(LinesOf(blank).empty());
  empty.IsEmbroideryPattern = false;
  empty.IsQuiltPattern = true;
  EXPECT_TRUE(DrawPattern(empty, blank, 20, 144, 144));
  EXPECT_TRUE(LinesOf(blank).empty());
}

}  // namespace
