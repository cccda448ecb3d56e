/*
 * Checks the line patterns drawn for each style number, pen width and cell size. A table gives the
 * end points and the exact strokes expected in order, and each case runs on a fresh recording
 * surface. A second test covers a line too long to be broken into pattern pieces.
 */
#include <gtest/gtest.h>

#include "drawing/drawing_primitives.h"
#include "render_test_support.h"

namespace {

constexpr Color kC = 0x4080C0;
constexpr SurfaceOp kStyledLineOp = SurfaceOp::kLine;
constexpr SurfaceOp kDot = SurfaceOp::kDot;

Stroke L(float x1, float y1, float x2, float y2) { return {kStyledLineOp, x1, y1, x2, y2, kC}; }
// A dot is recorded with both corners at the same point.
Stroke D(float x, float y) { return {kDot, x, y, x, y, kC}; }

struct LineCase {
  const char* name;
  float cell;
  std::int16_t pen;
  std::uint8_t style;
  float x1, y1, x2, y2;
  std::vector<Stroke> want;
};

class StyledLineTest : public DrawingTest {};

// With a pen of 1, dashes are 45 long and start every 90. On a line of 100 the second dash would
// end at 135, so it is left out, not shortened. Small cells and styles without a pattern give one
// plain line. Patterns start at the left or upper end whichever way the line is given. The
// diagonal has length 100 and direction (0.6, 0.8), so its dash of 45 ends at (27, 36).
TEST_F(StyledLineTest, EachStyleDrawsItsPattern) {
  const LineCase cases[] = {
      {"small cell dashed", 44, 1, 1, 0, 0, 200, 0, {L(0, 0, 200, 0)}},
      {"small cell wavy", 40, 1, 5, 0, 0, 200, 0, {L(0, 0, 200, 0)}},
      {"small cell ticks", 30, 2, 4, 0, 0, 200, 0, {L(0, 0, 200, 0)}},
      {"solid", 100, 1, 0, 0, 0, 200, 0, {L(0, 0, 200, 0)}},
      {"style 7 solid", 100, 1, 7, 0, 0, 200, 0, {L(0, 0, 200, 0)}},
      {"style 31 solid", 100, 2, 31, 0, 0, 200, 0, {L(0, 0, 200, 0)}},
      {"dashed 100: one dash", 100, 1, 1, 0, 0, 100, 0, {L(0, 0, 45, 0)}},
      {"dashed wide pen", 100, 2, 1, 0, 0, 200, 0, {L(0, 0, 60, 0), L(120, 0, 180, 0)}},
      {"dotted", 100, 1, 2, 0, 0, 100, 0, {D(0, 0), D(45, 0), D(90, 0)}},
      {"dotted wide pen", 100, 2, 2, 0, 0, 160, 0, {D(0, 0), D(75, 0), D(150, 0)}},
      {"dash and dot", 100, 1, 3, 0, 0, 200, 0, {L(0, 0, 45, 0), D(60, 0), L(90, 0, 135, 0), D(150, 0)}},
      {"dash and dot wide pen: dashes", 100, 2, 3, 0, 0, 200, 0, {L(0, 0, 60, 0), L(120, 0, 180, 0)}},
      {"ticks", 100, 1, 4, 0, 0, 100, 0,
       {L(0, 0, 100, 0), L(0, 40, 0, -40), L(50, 40, 50, -40), L(100, 40, 100, -40)}},
      {"wavy", 100, 1, 5, 0, 0, 30, 0, {L(0, 0, 10, -25), L(10, -25, 20, 12), L(20, 12, 30, 0)}},
      {"dashes with ticks start with a gap", 100, 1, 6, 0, 0, 200, 0, {L(60, 0, 120, 0), L(90, 30, 90, -30)}},
      {"right to left from the left end", 100, 1, 1, 100, 50, 0, 50, {L(0, 50, 45, 50)}},
      {"bottom to top from the upper end", 100, 1, 1, 70, 100, 70, 0, {L(70, 0, 70, 45)}},
      {"vertical ticks use the normal (-1, 0)", 100, 1, 4, 0, 0, 0, 50,
       {L(0, 0, 0, 50), L(-40, 0, 40, 0), L(-40, 50, 40, 50)}},
      {"diagonal dashes", 100, 1, 1, 0, 0, 60, 80, {L(0, 0, 27, 36)}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSurface s;
    // The pen width must be set before the call, since the pattern's lengths depend on it.
    s.SetDrawWidth(c.pen);
    DrawStyledLine(s, c.cell, c.x1, c.y1, c.x2, c.y2, kC, c.style);
    EXPECT_EQ(Strokes(s), c.want);
  }
}

// At one dash every 90 twips this line would need over three million dashes. Styles 1 to 6 are the
// ones with patterns in the table above, and all of them must fall back to a single operation.
TEST_F(StyledLineTest, AVeryLongLineIsDrawnSolid) {
  for (std::uint8_t style = 1; style <= 6; ++style) {
    RecordingSurface s;
    DrawStyledLine(s, 100, 0, 0, 3.0e8f, 0, kC, style);
    ASSERT_EQ(s.Ops().size(), 1u) << int(style);
  }
}

}  // namespace
