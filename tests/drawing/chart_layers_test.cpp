// The cells in each render mode, and the marks, back stitches, knots and
// beads placed in half cells.
#include <cmath>

#include "chart_fixture.h"
#include "drawing/chart_context.h"

namespace {

using ChartLayerTest = ChartTest;

StitchCell Quarters(int q0, int q1, int q2, int q3, int form = 0) {
  return StitchCell{static_cast<std::uint8_t>(q0), static_cast<std::uint8_t>(q1), static_cast<std::uint8_t>(q2),
                    static_cast<std::uint8_t>(q3), static_cast<std::uint8_t>(form)};
}

TEST(ChartDetailMask, FollowsTheHalfCell) {
  EXPECT_EQ(TriangleDetailMask(14.9f), 0);
  EXPECT_EQ(TriangleDetailMask(15), 1);
  EXPECT_EQ(TriangleDetailMask(29.9f), 1);
  EXPECT_EQ(TriangleDetailMask(60), 1 + 2 + 4);
  EXPECT_EQ(TriangleDetailMask(480), 63);
}

// A full cross, a three-quarter stitch, a falling half stitch and a mixed
// cell with a petite stitch (quarter 0) and a quarter (quarter 3).
ModelBuilder SmallChart() {
  ModelBuilder b = ChartTest::ChartOf(4, 1);
  b.Full(1, 1, 1);
  b.Cell(2, 1, Quarters(2, 2, 2, 0));
  b.Cell(3, 1, Quarters(3, 0, 0, 3));
  b.Cell(4, 1, Quarters(1, 0, 0, 2, 1));
  return b;
}

TEST_F(ChartLayerTest, EachRenderModeDrawsItsPartsOfTheCells) {
  struct Case {
    int mode;
    bool boxes, symbols;
    Color petite;
  };
  // Petite crosses take the line colour: FillColor, or SymbolColor in modes 2 and 6.
  const std::vector<Case> cases = {
      {0, true, false, 0x0100}, {1, true, true, 0x0100},  {2, false, true, 0x30001}, {3, true, false, 0x0100},
      {4, true, false, 0x0100}, {5, true, false, 0x0100}, {6, false, true, 0x30001},
  };
  for (const Case& c : cases) {
    SetRenderMode(c.mode);
    ModelBuilder b = SmallChart();
    RecordingSurface s;
    ASSERT_TRUE(DrawPattern(b.Model(), s, 400, 0, 0));
    const auto boxes = OpsOf(s, SurfaceOp::kFilledBox);
    const auto texts = OpsOf(s, SurfaceOp::kText);
    const auto lines = OpsOf(s, SurfaceOp::kLine);
    SCOPED_TRACE("render mode " + std::to_string(c.mode));
    EXPECT_EQ(!boxes.empty(), c.boxes);
    // Symbols: the full cell, the triangle, two quarter boxes and the quarter of the mixed cell.
    EXPECT_EQ(texts.size(), c.symbols ? 5u : 0u);
    // The petite cross: two diagonals in quarter 0 of cell 4, two pixels wide.
    ASSERT_GE(lines.size(), 2u);
    const RecordedOp& diagonal = lines[lines.size() - 2];
    EXPECT_EQ(diagonal.X1, 1200);
    EXPECT_EQ(diagonal.Y1, 0);
    EXPECT_EQ(diagonal.X2, 1400);
    EXPECT_EQ(diagonal.Y2, 200);
    EXPECT_EQ(diagonal.Colour, c.petite);
    EXPECT_EQ(diagonal.State.DrawWidth, 2);
  }
}

TEST_F(ChartLayerTest, CellPartsLandOnTheirQuarters) {
  ModelBuilder b = SmallChart();
  RecordingSurface s;
  ASSERT_TRUE(DrawPattern(b.Model(), s, 400, 0, 0));
  const auto boxes = OpsOf(s, SurfaceOp::kFilledBox);
  auto has_box = [&](float x1, float y1, float x2, float y2, Color c) {
    for (const RecordedOp& r : boxes)
      if (r.X1 == x1 && r.Y1 == y1 && r.X2 == x2 && r.Y2 == y2 && r.Colour == c) return true;
    return false;
  };
  EXPECT_TRUE(has_box(0, 0, 400, 400, 0x0100));       // full cross
  EXPECT_TRUE(has_box(400, 0, 600, 200, 0x0200));     // triangle of quarter 0: its first step
  EXPECT_TRUE(has_box(800, 0, 1000, 200, 0x0300));    // half stitch: quarter 0
  EXPECT_TRUE(has_box(1000, 200, 1200, 400, 0x0300)); // and quarter 3
  EXPECT_TRUE(has_box(1400, 200, 1600, 400, 0x0200)); // mixed cell: quarter box 3
  EXPECT_FALSE(has_box(1200, 0, 1400, 200, 0x0100));  // its petite quarter is a cross, not a box
}

// What one 40-twip cell at the origin draws, as "T" (triangle), "B" (quarter
// box) or "X" (petite cross), its quarter and its palette index.
std::string CellPieces(const RecordingSurface& s) {
  auto piece = [](char what, const RecordedOp& r) {
    const int quarter = (r.X1 == 0 ? 0 : 1) + (r.Y1 == 0 ? 0 : 2);
    return std::string(" ") + what + std::to_string(quarter) + ":" + std::to_string(r.Colour / 0x100);
  };
  std::string out;
  int cross_lines = 0;
  for (const RecordedOp& r : s.Ops()) {
    if (r.Op == SurfaceOp::kFilledBox) {
      out += piece('B', r);
    } else if (r.Op == SurfaceOp::kLine && r.Colour >= 0x50000) {
      // Relief edges: at this size only triangles get them, and a
      // triangle's first box starts at a corner of the cell.
      out[out.rfind(" B") + 1] = 'T';
    } else if (r.Op == SurfaceOp::kLine && cross_lines++ % 2 == 0) {
      out += piece('X', r);  // the first of the two diagonals
    }
  }
  return out.empty() ? out : out.substr(1);
}

TEST_F(ChartLayerTest, EachCellKindDrawsItsPieces) {
  struct Case {
    StitchCell cell;
    std::int16_t quarters_as_three_quarters;
    const char* pieces;
  };
  const Case cases[] = {
      {Quarters(1, 1, 1, 0), 0, "T0:1"},
      {Quarters(1, 1, 1, 2), 0, "T0:1 T3:2"},
      {Quarters(1, 1, 2, 1), 0, "T1:1 T2:2"},
      {Quarters(1, 2, 1, 1), 0, "T2:1 T1:2"},
      {Quarters(2, 1, 1, 1), 0, "T3:1 T0:2"},
      {Quarters(1, 0, 0, 1), 0, "B0:1 B3:1"},
      {Quarters(1, 2, 0, 1), 0, "B0:1 B3:1 B1:2"},
      {Quarters(1, 0, 2, 1), 0, "B0:1 B3:1 B2:2"},  // the only extra quarter is 2
      {Quarters(2, 1, 1, 0), 0, "B1:1 B2:1 B0:2"},
      {Quarters(0, 1, 1, 2), 0, "B1:1 B2:1 B3:2"},  // the only extra quarter is 3
      {Quarters(1, 0, 0, 2), 0, "T0:1 T3:2"},       // two colours on a diagonal
      {Quarters(0, 1, 2, 0), 0, "T1:1 T2:2"},
      {Quarters(1, 2, 0, 0), 0, "B0:1 B1:2"},
      {Quarters(0, 0, 1, 0), 0, "B2:1"},
      {Quarters(0, 0, 1, 0), 1, "T2:1"},
      {Quarters(1, 0, 0, 2, 9), 0, "X0:1 X3:2"},
      {Quarters(1, 0, 0, 2, 8), 0, "B0:1 X3:2"},
  };
  Setting().EmbossEffect[0] = 1;
  for (const Case& c : cases) {
    Setting().QuartersAsThreeQuarters[0] = c.quarters_as_three_quarters;
    ModelBuilder b = ChartOf(1, 1);
    b.Cell(1, 1, c.cell);
    RecordingSurface s;
    ASSERT_TRUE(DrawPattern(b.Model(), s, 40, 0, 0));
    EXPECT_EQ(CellPieces(s), c.pieces) << int{c.cell.TopLeft} << int{c.cell.TopRight} << int{c.cell.BottomLeft}
                                       << int{c.cell.BottomRight} << " form " << int{c.cell.FormFlags};
  }
}

TEST_F(ChartLayerTest, KnotAndBeadSizes) {
  struct Case {
    float cell;
    bool wide, grid;
    float r0;
  };
  const std::vector<Case> cases = {
      {40, false, false, 15}, {40, false, true, 18.75f}, {40, true, false, 18.75f}, {200, false, false, 50},
  };
  for (const Case& c : cases) {
    Setting().WideBackStitches[0] = c.wide;
    Setting().GridLines[0] = c.grid ? 1 : 0;
    ModelBuilder b = ChartOf(4, 4);
    b.Knot(2, 2, 1, 0).Knot(2, 2, 1, 1).Knot(2, 2, 1, 2).Knot(2, 2, 1, 3).Bead(2, 2, 1);
    RecordingSurface s;
    ASSERT_TRUE(DrawPattern(b.Model(), s, c.cell, 0, 0));
    const auto circles = OpsOf(s, SurfaceOp::kCircle);
    ASSERT_EQ(circles.size(), 5u);
    SCOPED_TRACE(c.cell);
    EXPECT_FLOAT_EQ(circles[0].Radius, c.r0);
    EXPECT_FLOAT_EQ(circles[1].Radius, 15);  // style 1 keeps its size at every zoom
    EXPECT_FLOAT_EQ(circles[2].Radius, 2 * c.r0);
    EXPECT_FLOAT_EQ(circles[2].Aspect, 2);
    EXPECT_FLOAT_EQ(circles[3].Radius, 2 * c.r0);
    EXPECT_FLOAT_EQ(circles[3].Aspect, 0.5f);
    EXPECT_FLOAT_EQ(circles[4].Radius, 1.5f * c.r0);
    EXPECT_FLOAT_EQ(circles[4].Aspect, 1.5f);
    EXPECT_FLOAT_EQ(circles[0].X1, c.cell);  // half cell 2
  }
}

TEST_F(ChartLayerTest, KnotFillFollowsStyleAndSymbols) {
  for (int mode : {0, 1}) {
    SetRenderMode(mode);
    ModelBuilder b = ChartOf(4, 4);
    b.Knot(2, 2, 1, 0).Knot(2, 2, 1, 2).Knot(2, 2, 1, 3);
    RecordingSurface s;
    ASSERT_TRUE(DrawPattern(b.Model(), s, 200, 0, 0));
    const auto circles = OpsOf(s, SurfaceOp::kCircle);
    ASSERT_EQ(circles.size(), 3u);
    EXPECT_EQ(circles[0].State.FillStyle, kFillSolid);
    EXPECT_EQ(circles[1].State.FillStyle, mode == 1 ? kFillSolid : kFillTransparent);
    EXPECT_EQ(circles[2].State.FillStyle, mode == 1 ? kFillSolid : kFillTransparent);
    EXPECT_EQ(circles[0].State.FillColor, 0x0100);
    // With symbols each knot gets its symbol in the half cell around it, in SymbolEdgeColor.
    const auto texts = OpsOf(s, SurfaceOp::kText);
    EXPECT_EQ(texts.size(), mode == 1 ? 3u : 0u);
    if (mode == 1) {
      EXPECT_EQ(texts[0].Colour, 0x40001);
    }
  }
}

TEST_F(ChartLayerTest, ReliefPasses) {
  struct Case {
    const char* name;
    int mode, emboss;
    bool wide;
    int passes;
  };
  const std::vector<Case> cases = {
      {"relief and wide lines", 0, 1, true, 2}, {"relief off", 0, 0, true, 1},
      {"render mode 2", 2, 1, true, 1},         {"thin lines", 0, 1, false, 1},
      {"render mode 6", 6, 1, true, 2},
  };
  for (const Case& c : cases) {
    SetRenderMode(c.mode);
    Setting().EmbossEffect[0] = static_cast<std::int16_t>(c.emboss);
    Setting().WideBackStitches[0] = c.wide;
    ModelBuilder b = ChartOf(4, 4);
    b.Back(0, 0, 2, 2, 1).Back(2, 2, 4, 2, 2).Knot(1, 1, 1, 0).Bead(3, 3, 2);
    RecordingSurface s;
    ASSERT_TRUE(DrawPattern(b.Model(), s, 40, 0, 0));
    SCOPED_TRACE(c.name);
    const auto lines = OpsOf(s, SurfaceOp::kLine);
    const auto circles = OpsOf(s, SurfaceOp::kCircle);
    ASSERT_EQ(lines.size(), 2u * c.passes);
    ASSERT_EQ(circles.size(), 2u * c.passes);
    const Color line1 = c.mode == 2 || c.mode == 6 ? 0x30001 : 0x0100;
    EXPECT_EQ(lines[0].Colour, line1);
    EXPECT_EQ(lines[0].State.DrawWidth, c.wide ? 3 : 1);
    if (c.passes == 2) {
      // Both passes of a stitch before the next stitch; the second thin and light.
      EXPECT_EQ(lines[1].Colour, 0x50001);
      EXPECT_EQ(lines[1].State.DrawWidth, 1);
      EXPECT_EQ(lines[2].X1, 40);
      EXPECT_FLOAT_EQ(circles[1].Radius, 0.7f * circles[0].Radius);
      EXPECT_EQ(circles[1].Colour, 0x50001);
      EXPECT_EQ(circles[1].State.FillColor, circles[0].Colour);  // filled with the first pass's colour
      EXPECT_FLOAT_EQ(circles[3].Radius, 0.7f * circles[2].Radius);
    }
  }
}

TEST_F(ChartLayerTest, ShapeMarks) {
  ModelBuilder b = ChartOf(10, 10);
  b.Mark(2, 2, 6, 4, 1).Mark(2, 2, 6, 4, 2).Mark(6, 2, 2, 10, 2).Mark(2, 2, 2, 8, 2).Mark(2, 4, 6, 4, 0);
  RecordingSurface s;
  ASSERT_TRUE(DrawPattern(b.Model(), s, 100, 1000, 0));
  const auto boxes = OpsOf(s, SurfaceOp::kBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].X1, 1100);
  EXPECT_EQ(boxes[0].Y2, 200);
  EXPECT_EQ(boxes[0].State.FillColor, 0xC0C0C0);
  const auto circles = OpsOf(s, SurfaceOp::kCircle);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_EQ(circles[0].X1, 1200);  // centre (4, 3) half cells
  EXPECT_EQ(circles[0].Y1, 150);
  EXPECT_EQ(circles[0].Radius, 100);  // the longer semi-axis
  EXPECT_FLOAT_EQ(circles[0].Aspect, 0.5f);
  EXPECT_EQ(circles[1].Radius, 200);  // upright
  EXPECT_FLOAT_EQ(circles[1].Aspect, 2);
  EXPECT_EQ(circles[1].Colour, 0);
  // Ellipses without width or height are the lines they are.
  const auto lines = OpsOf(s, SurfaceOp::kLine);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].X1, 1100);
  EXPECT_EQ(lines[0].Y2, 400);
  EXPECT_EQ(lines[1].Y1, lines[1].Y2);
}

TEST_F(ChartLayerTest, MarkCentresAreWholeTwips) {
  struct Case {
    float cell, x_origin, y_origin;
    float x, y;
  };
  const Case cases[] = {
      // Far outside 16 bits, as on a large picture at a large zoom.
      {100, 100000, 50001, 100100, 50101},
      // 4 x 16.65 x 0.5 + 0.2 is 33.5 in single precision: halves go to even.
      {33.3f, 0.2f, 0.2f, 34, 34},
  };
  for (const Case& c : cases) {
    ModelBuilder b = ChartOf(2, 2);
    b.Mark(0, 0, 4, 4, 2);
    RecordingSurface s(200000, 100000);
    ASSERT_TRUE(DrawPattern(b.Model(), s, c.cell, c.x_origin, c.y_origin));
    const auto circles = OpsOf(s, SurfaceOp::kCircle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].X1, c.x) << c.cell;
    EXPECT_EQ(circles[0].Y1, c.y) << c.cell;
  }
}

TEST_F(ChartLayerTest, ColourBlocksCoverTheCellsInTheirOwnColour) {
  ModelBuilder b = ChartOf(2, 2);
  b.Full(1, 1, 1).Block("b", 0x00FF00, 0, 0, 2, 2);
  b.Model().ColorBlocks[1].DisplayColor = 0x00FF00;
  RecordingSurface s;
  ASSERT_TRUE(DrawPattern(b.Model(), s, 100, 0, 0));
  const auto boxes = OpsOf(s, SurfaceOp::kBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Colour, 0x00FF00);
  EXPECT_EQ(boxes[0].State.FillColor, 0xC0C0C0);
  EXPECT_EQ(boxes[0].State.FillStyle, kFillSolid);
  EXPECT_EQ(boxes[0].X2, 100);
}

}  // namespace
