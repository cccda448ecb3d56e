// A page of a large chart visits only the cells, lines and grid lines that
// can reach its picture, so that a printout of many pages costs about one
// picture of the chart.
#include <gtest/gtest.h>

#include <algorithm>

#include "chart_fixture.h"
#include "drawing/grid_lines.h"
#include "drawing/output_page_scope.h"

namespace {

class ChartClippingTest : public ChartTest {
 protected:
  // A 300 x 300 chart of full crosses, a page of 20 x 20 cells starting at
  // column and row 151, and its block picture of 150 twips a cell.
  static constexpr int kCells = 300;
  static constexpr int kFirst = 150;
  static constexpr int kAcross = 20;
  static constexpr float kCell = 150;
  static constexpr float kSide = kAcross * kCell + 288 + 15;

  ModelBuilder Chart() {
    ModelBuilder b = ChartOf(kCells, kCells);
    for (int y = 1; y <= kCells; ++y)
      for (int x = 1; x <= kCells; ++x) b.Full(x, y, 1 + (x + y) % 3);
    return b;
  }
  static void DrawPage(const PatternModel& model, RecordingSurface& s, bool grid) {
    OutputPageScope page(kFirst, kFirst);
    PrintPage().PageStitchesAcross = kAcross;
    PrintPage().PageStitchesDown = kAcross;
    ASSERT_TRUE(DrawPattern(model, s, kCell, 144, 144));
    if (grid) DrawGridLines(s, model, kCell, 144, 144);
  }
  // Whether an op lies within `slack` twips of the picture.
  static bool Near(const RecordedOp& op, float slack) {
    return std::max(op.X1, op.X2) >= -slack && std::min(op.X1, op.X2) <= kSide + slack &&
           std::max(op.Y1, op.Y2) >= -slack && std::min(op.Y1, op.Y2) <= kSide + slack;
  }
};

TEST_F(ChartClippingTest, APageDrawsOnlyTheCellsNearItsPicture) {
  ModelBuilder b = Chart();
  RecordingSurface s(kSide, kSide);
  DrawPage(b.Model(), s, false);
  const auto boxes = OpsOf(s, SurfaceOp::kFilledBox);
  // Its own 20 x 20 cells and the rim's, not the 90,000 of the chart.
  EXPECT_GE(boxes.size(), 22u * 22u);
  EXPECT_LE(boxes.size(), 30u * 30u);
  for (const RecordedOp& box : boxes) {
    EXPECT_GE(std::max(box.X1, box.X2), -4 * kCell);
    EXPECT_LE(std::min(box.X1, box.X2), kSide + 4 * kCell);
    EXPECT_GE(std::max(box.Y1, box.Y2), -4 * kCell);
    EXPECT_LE(std::min(box.Y1, box.Y2), kSide + 4 * kCell);
  }
  // The first cell of the page lies at the origin, cell 1 of the chart far
  // to the left and above, not drawn.
  const auto at_origin = std::count_if(boxes.begin(), boxes.end(),
                                       [](const RecordedOp& r) { return r.X1 == 144 && r.Y1 == 144; });
  EXPECT_EQ(at_origin, 1);
}

TEST_F(ChartClippingTest, LinesKnotsAndBeadsAreDrawnWhenTheyCanReachThePicture) {
  ModelBuilder b = Chart();
  const int h = 2 * kFirst;  // the page's first half cell
  b.Back(10, 10, 12, 12, 1);                    // far above and to the left: left out
  b.Back(h + 2, h + 2, h + 4, h + 6, 2);        // on the page
  b.Back(0, h + 10, 2 * kCells, h + 11, 3);     // across the whole chart, through the page
  b.Back(h - 6, h + 4, h + 2, h + 4, 1, 1);     // styled, over the page's left border
  b.Knot(20, 20, 1).Knot(h + 8, h + 8, 2);      // far; on the page
  b.Bead(2 * kCells, 2 * kCells, 1).Bead(h + 40, h + 2, 3);  // far; on the page
  RecordingSurface s(kSide, kSide);
  DrawPage(b.Model(), s, false);
  // Everything drawn after the cells: the line layer.
  std::vector<RecordedOp> lines, circles;
  for (const RecordedOp& r : s.Ops()) {
    if (r.Op == SurfaceOp::kLine) lines.push_back(r);
    if (r.Op == SurfaceOp::kCircle) circles.push_back(r);
  }
  ASSERT_GE(lines.size(), 3u);
  for (const RecordedOp& line : lines) EXPECT_TRUE(Near(line, kCell * 20)) << line.X1 << "," << line.Y1;
  // The stitch through the page starts far to its left.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const RecordedOp& r) { return r.X1 < -10000; }));
  // The styled stitch's dashes start left of the picture and reach into it.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const RecordedOp& r) { return r.X1 < 0 && r.Y1 > 144; }));
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_FLOAT_EQ(circles[0].X1, 144 + 4 * kCell);  // the knot
  EXPECT_FLOAT_EQ(circles[1].X1, 144 + 20 * kCell);  // the bead
}

TEST_F(ChartClippingTest, APageDrawsOnlyTheGridLinesNearItsPicture) {
  MainState().OutputTarget = 1;
  Setting().GridLines[1] = 1;
  ModelBuilder b = ChartOf(kCells, kCells);
  RecordingSurface s(kSide, kSide);
  DrawPage(b.Model(), s, true);
  std::vector<RecordedOp> vertical, horizontal;
  for (const RecordedOp& r : OpsOf(s, SurfaceOp::kLine)) {
    if (r.State.DrawWidth != 1) continue;  // the centre marks
    if (r.X1 == r.X2) vertical.push_back(r);
    if (r.Y1 == r.Y2) horizontal.push_back(r);
  }
  // A line on every cell edge of the page, counted from the chart's first
  // column and row: the page's 21 edges and a few beyond, not 171.
  EXPECT_GE(vertical.size(), 21u);
  EXPECT_LE(vertical.size(), 30u);
  EXPECT_GE(horizontal.size(), 21u);
  EXPECT_LE(horizontal.size(), 30u);
  EXPECT_TRUE(std::any_of(vertical.begin(), vertical.end(), [](const RecordedOp& r) { return r.X1 == 144; }));
  EXPECT_TRUE(std::any_of(horizontal.begin(), horizontal.end(),
                          [](const RecordedOp& r) { return r.Y1 == 144 + kAcross * kCell; }));
}

TEST_F(ChartClippingTest, AMachineDesignPageDrawsOnlyTheStitchesNearItsPicture) {
  ModelBuilder b;
  b.Embroidery(kCells, kCells);
  Colour(b, 1);
  const int h = 2 * kFirst;  // the page's first half cell
  b.Stitch(10, 10, 1).Stitch(20, 20, 1);             // far: left out
  b.Stitch(h - 2, h - 2, 1).Stitch(h + 20, h + 20, 1);  // into the page, then on it
  b.Stitch(2 * h, 2 * h, 1, 1).Stitch(2 * h + 10, 2 * h + 10, 1);  // a jump away, and a far stitch
  RecordingSurface s(kSide, kSide);
  DrawPage(b.Model(), s, false);
  const auto lines = OpsOf(s, SurfaceOp::kLine);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0].X1, 144 + (20 - h) * kCell / 2);  // from far away into the page
  EXPECT_FLOAT_EQ(lines[0].X2, 144 - kCell);
  EXPECT_FLOAT_EQ(lines[1].X2, 144 + 10 * kCell);
}

}  // namespace
