#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/quilting/qli_reader.h"
#include "quilt_test_support.h"

namespace {

using Points = std::vector<PathPoint>;

class QliReader : public QuiltReaderTest {
 protected:
  bool ReadQli(std::initializer_list<std::string_view> lines) {
    std::string file = "#CAD2DMC\r\n";
    return Read(ReadQliContent, file + TextLines(lines));
  }
  // The points before the normalisation, from a path that starts at the
  // origin and whose extents reach down and left of it by `margin`.
  std::vector<PathPoint> Raw(int margin_x, int margin_y) {
    std::vector<PathPoint> points = PathPoints(pattern_);
    for (PathPoint& p : points) {
      p.x -= margin_x;
      p.y -= margin_y;
    }
    return points;
  }
};

TEST_F(QliReader, AQuarterCircleInTenDegreeSteps) {
  // Radius 1000 thousandths is 25.4 mm: a step of 10 degrees, k = 9.
  ASSERT_TRUE(ReadQli({"VP 1000,0", "CR 1000,0,90"}));
  ASSERT_EQ(pattern_.QuiltPointCount(), 12);
  // The design spans X 0..1 inch and Y 0..1 inch up; the file's origin is
  // then at (0, 25400) of the model.
  const std::vector<PathPoint> points = Raw(0, 25400);
  for (int j = 0; j <= 9; ++j) {
    const double angle = j * 9 * M_PI / 180;
    EXPECT_NEAR(points[j + 1].x, 25400 * std::cos(angle), 1.5) << j;
    EXPECT_NEAR(points[j + 1].y, -25400 * std::sin(angle), 1.5) << j;
  }
  EXPECT_EQ(points[0], points[1]);  // the arc's start repeats the current point
  EXPECT_NEAR(points[11].x, 0, 1);
  EXPECT_EQ(points[11].y, -25400);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 6);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
}

TEST_F(QliReader, ASweepBelowOneStepAddsOnlyTheEnd) {
  ASSERT_TRUE(ReadQli({"VP 1000,0", "CR 1000,0,5", "VP 0,0"}));
  ASSERT_EQ(pattern_.QuiltPointCount(), 3);
  const std::vector<PathPoint> points = Raw(0, 2214);
  EXPECT_NEAR(points[1].x, 25400 * std::cos(5 * M_PI / 180), 1);
  EXPECT_NEAR(points[1].y, -25400 * std::sin(5 * M_PI / 180), 1);
}

TEST_F(QliReader, NegativeSweepsRunClockwise) {
  ASSERT_TRUE(ReadQli({"VP 0,1000", "CR 1000,90,-90"}));
  ASSERT_EQ(pattern_.QuiltPointCount(), 12);
  const std::vector<PathPoint> points = Raw(0, 25400);
  EXPECT_NEAR(points[2].x, 25400 * std::cos(81 * M_PI / 180), 1.5);
  EXPECT_NEAR(points[11].x, 25400, 1);
  EXPECT_NEAR(points[11].y, 0, 1);
}

TEST_F(QliReader, VectorEndMovesTheBase) {
  // Half an inch, again at VE, then an inch from the origin.
  ASSERT_TRUE(ReadQli({"VP 0,0", "VP 500,0", "VE", "VP 500,0", "vp 0,-500"}));
  EXPECT_EQ(PathPoints(pattern_), (Points{{0, 0}, {12700, 0}, {12700, 0}, {25400, 0}, {12700, 12700}}));
}

TEST_F(QliReader, NeedleOffMakesJumps) {
  ASSERT_TRUE(ReadQli({"VP 0,0", "NO NEEDLE OFF", "VP 100,100", "VP 200,0", "no needle on", "VP 300,100"}));
  EXPECT_EQ(PathPoints(pattern_),
            (Points{{0, 2540}, {2540, 0, true}, {5080, 2540, true}, {7620, 0}}));
  EXPECT_EQ(pattern_.QuiltJumpCount, 2);
}

TEST_F(QliReader, InformationLinesAndOthers) {
  ASSERT_TRUE(ReadQli({"CS", "VMXY", "NO INFO   made by hand", "  no info second  ", "VP 0,0", "VP 100,100",
                       "BGS", "AMS", "EN", "CR"}));
  EXPECT_EQ(pattern_.PatternNotes, "\r\nmade by hand\r\nsecond");
  EXPECT_EQ(pattern_.QuiltPointCount(), 2);
}

TEST_F(QliReader, RecognisesTheExactFirstLine) {
  EXPECT_FALSE(Read(ReadQliContent, TextLines({"#CAD2DMC ", "VP 0,0", "VP 100,100"})));
  EXPECT_FALSE(Read(ReadQliContent, TextLines({"#cad2dmc", "VP 0,0", "VP 100,100"})));
  EXPECT_TRUE(ReadScanOnly(ReadQliContent, TextLines({"#CAD2DMC", "VP 0,0", "VP 100,100"})));
  EXPECT_TRUE(ReadSizeOnly(ReadQliContent, TextLines({"#CAD2DMC", "VP 0,0", "VP 100,100"})));
  EXPECT_EQ(pattern_.QuiltPointCount(), 0);
}

TEST_F(QliReader, BadArcsFail) {
  const char* arcs[] = {"CR 0,0,90", "CR -1000,0,90", "CR 0.1,0,90", "CR 1e9,0,90", "CR 1000,0", "CR 1000"};
  for (const char* arc : arcs) EXPECT_FALSE(ReadQli({"VP 0,0", "VP 100,100", arc})) << arc;
  EXPECT_FALSE(ReadQli({"VP 100"}));
}

TEST_F(QliReader, HugeSweepsFailWithinTheCap) {
  // A million turns in steps of 20 degrees would be 18 million points.
  EXPECT_FALSE(ReadQli({"VP 10,0", "CR 10,0,360000000"}));
  EXPECT_EQ(pattern_.QuiltPointCount(), 1);  // refused before any chord
  EXPECT_FALSE(ReadQli({"VP 10,0", "CR 10,0,1e300"}));
  EXPECT_FALSE(ReadQli({"VP 10,0", "CR 10,0,1e999"}));
  // Many turns within the cap are drawn: 100 turns in 20-degree steps.
  ASSERT_TRUE(ReadQli({"VP 10,0", "CR 10,0,36000"}));
  EXPECT_EQ(pattern_.QuiltPointCount(), 1 + 1801 + 1);
}

}  // namespace
