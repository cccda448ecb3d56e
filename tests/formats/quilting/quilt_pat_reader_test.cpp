#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/quilting/quilt_normalisation.h"
#include "formats/quilting/quilt_pat_reader.h"
#include "quilt_test_support.h"

namespace {

using Points = std::vector<PathPoint>;

class QuiltPatReader : public QuiltReaderTest {
 protected:
  bool ReadPat(std::initializer_list<std::string_view> lines) { return Read(ReadQuiltPatContent, TextLines(lines)); }
};

// Whether a point lies on the circle of radius r inches around the centre
// (in the model's micrometres) at the angle in degrees, within 2 micrometres.
::testing::AssertionResult OnCircle(const PathPoint& p, PathPoint origin, double r, double degrees) {
  const double angle = degrees * M_PI / 180;
  const double x = origin.x + 25400 * r * std::cos(angle);
  const double y = origin.y - 25400 * r * std::sin(angle);
  if (std::abs(p.x - x) <= 2 && std::abs(p.y - y) <= 2) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << p << " is not at " << degrees << " degrees (" << x << ", " << y << ")";
}

TEST_F(QuiltPatReader, StraightMovesAndCommentsThatRepeatThem) {
  ASSERT_TRUE(ReadPat({"N10G00X0.0Y0.0", "N20G01X1.0Y0.0", "(flower)", "N30G01X1.0Y1.0"}));
  EXPECT_EQ(PathPoints(pattern_), (Points{{0, 25400}, {25400, 25400}, {25400, 25400}, {25400, 0}}));
  EXPECT_EQ(pattern_.PatternNotes, "\r\nflower");
  EXPECT_EQ(pattern_.LoadedFormatVariant, 8);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  EXPECT_EQ(pattern_.QuiltJumpCount, 0);  // G00 is sewn too
}

TEST_F(QuiltPatReader, CounterClockwiseArcInTenDegreeSteps) {
  ASSERT_TRUE(ReadPat({"N10G00X0.0Y0.0", "N20G01X1.0Y0.0", "N30G03X0.0Y1.0I0.0J0.0"}));
  const std::vector<PathPoint> points = PathPoints(pattern_);
  ASSERT_EQ(points.size(), 2u + 10 + 1);
  const PathPoint origin{0, 25400};
  for (int k = 0; k < 10; ++k) EXPECT_TRUE(OnCircle(points[2 + k], origin, 1, 9 * k)) << k;
  EXPECT_EQ(points[12], (PathPoint{0, 0}));
}

TEST_F(QuiltPatReader, ClockwiseArcTheLongWayRound) {
  ASSERT_TRUE(ReadPat({"N10G00X1.0Y0.0", "N20G02X0.0Y1.0I0.0J0.0"}));
  const std::vector<PathPoint> points = PathPoints(pattern_);
  ASSERT_EQ(points.size(), 1u + 28 + 1);
  // The start is (1, 0) inch from the centre.
  const PathPoint origin{points[0].x - 25400, points[0].y};
  const double step = 270.0 / 28;
  for (int k = 0; k < 28; ++k) EXPECT_TRUE(OnCircle(points[1 + k], origin, 1, -step * k)) << k;
  EXPECT_TRUE(OnCircle(points[29], origin, 1, 90));
}

TEST_F(QuiltPatReader, SweepsFollowTheDirectionOfTheEnds) {
  // Straight below the centre to 350 degrees, counter-clockwise: 80 degrees
  // in chords of at most 10.
  ASSERT_TRUE(ReadPat({"N10G00X0.0Y-1.0", "N20G03X0.9848078Y-0.1736482I0.0J0.0", "N30G01X0.0Y0.0"}));
  const std::vector<PathPoint> points = PathPoints(pattern_);
  const PathPoint centre = points.back();
  const int chords = static_cast<int>(points.size()) - 3;
  EXPECT_GE(chords, 8);
  for (int k = 0; k < chords; ++k) EXPECT_TRUE(OnCircle(points[1 + k], centre, 1, 270 + 80.0 * k / chords)) << k;
  EXPECT_TRUE(OnCircle(points[1 + chords], centre, 1, 350));
  // An arc that ends where it starts sweeps nothing.
  ASSERT_TRUE(ReadPat({"N10G00X1.0Y0.0", "N20G03X1.0Y0.0I0.0J0.0", "N30G01X0.0Y1.0"}));
  EXPECT_EQ(PathPoints(pattern_), (Points{{25400, 25400}, {25400, 25400}, {25400, 25400}, {0, 0}}));
}

TEST_F(QuiltPatReader, MotionsEndAtAnMCommand) {
  ASSERT_TRUE(ReadPat({"N10G00X0.0Y0.0", "N20G01X1.0Y1.0", "N40M30", "(end one)", "(end two)", ""}));
  EXPECT_EQ(pattern_.QuiltPointCount(), 2);
  EXPECT_EQ(pattern_.PatternNotes, "\r\nend one\r\nend two");
  ASSERT_TRUE(ReadPat({"N10G00X0.0Y0.0", "N20G01X1.0Y1.0", "N30M02", "N40G01X2.0Y2.0"}));
  EXPECT_EQ(pattern_.QuiltPointCount(), 3);
}

TEST_F(QuiltPatReader, AMissingXIsZeroAndAMissingYFails) {
  ASSERT_TRUE(ReadPat({"N10G00X1.0Y0.0", "N50G01Y2.0"}));
  EXPECT_EQ(PathPoints(pattern_), (Points{{25400, 50800}, {0, 0}}));
  EXPECT_FALSE(ReadPat({"N10G00X1.0Y0.0", "N50G01X2.0"}));
  EXPECT_FALSE(ReadPat({"N10G00X1.0Y0.0", "N50G"}));
  // The values are cut from the end in the order J, I, Y: a Y after the J
  // belongs to the J's value and is no Y.
  EXPECT_FALSE(ReadPat({"N10G00X1.0Y0.0", "N20G01X2.0J0.5Y1.0"}));
  ASSERT_TRUE(ReadPat({"N10G00X1.0Y0.0", "N20G01X2.0Y1.0J0.5I9.0", "N30G1X5.0Y3.0"}));
  // "G1X" reads as G code 1 and leaves "5.0Y3.0": X is ".0", the rest
  // without its first character.
  EXPECT_EQ(PathPoints(pattern_), (Points{{25400, 76200}, {50800, 50800}, {0, 0}}));
}

TEST_F(QuiltPatReader, LineNumbersOfTwoToFourDigits) {
  ASSERT_TRUE(ReadPat({"N10G00X0.0Y0.0", "N100G01X1.0Y0.0", "N1000G01X1.0Y1.0", "N10000G01X2.0Y2.0"}));
  // The five-digit line is no command: it repeats the move before it.
  EXPECT_EQ(pattern_.QuiltPointCount(), 4);
  EXPECT_EQ(pattern_.PatternWidth, 254);
  EXPECT_FALSE(ReadPat({"N1G00X0.0Y0.0", "N10G01X1.0Y1.0"}));
  EXPECT_FALSE(ReadPat({"n10G00X0.0Y0.0", "N10G01X1.0Y1.0"}));
  EXPECT_FALSE(ReadPat({"G00X0.0Y0.0", "N10G01X1.0Y1.0"}));
  EXPECT_TRUE(ReadScanOnly(ReadQuiltPatContent, TextLines({"N10M02"})));
  EXPECT_TRUE(ReadSizeOnly(ReadQuiltPatContent, TextLines({"N10G01X1.0Y1.0", "N20G01X2.0Y2.0"})));
  EXPECT_EQ(pattern_.QuiltPointCount(), 0);
  EXPECT_FALSE(ReadScanOnly(ReadQuiltPatContent, std::string("\xFF\xFF\x00\xA7\xE5\xFD\x05\xF5", 8)));
}

TEST_F(QuiltPatReader, BadArcsFail) {
  EXPECT_FALSE(ReadPat({"N10G00X0.0Y0.0", "N20G03X0.0Y0.0I0.0J0.0"}));     // radius 0
  EXPECT_FALSE(ReadPat({"N10G00X0.0Y0.0", "N20G03X0.0Y1e6I0.0J0.0"}));     // beyond the table
  EXPECT_FALSE(ReadPat({"N10G00X0.0Y0.0", "N20G03X0.0Y1e999I0.0J0.0"}));  // not a number
}

TEST_F(QuiltPatReader, RepeatedMotionsFailWithinTheCap) {
  // Every line repeats the last motion: an arc whose end is its start, two
  // points a line, so a file of line feeds asks for twice as many points as
  // it has bytes.
  std::string file = TextLines({"N10G00X1.0Y0.0", "N20G03X0.0Y1.0I0.0J0.0"});
  file.append(kMaxQuiltPoints / 2, '\n');
  EXPECT_FALSE(Read(ReadQuiltPatContent, file));
  EXPECT_EQ(pattern_.QuiltPointCount(), kMaxQuiltPoints);
}

TEST(VectorAngle, QuadrantsAndAxes) {
  const float pi = 3.1415925f;
  EXPECT_EQ(VectorAngle(0, 0), 1.5707963f);
  EXPECT_EQ(VectorAngle(0, 2), 1.5707963f);
  EXPECT_EQ(VectorAngle(0, -2), 4.712389f);
  EXPECT_EQ(VectorAngle(3, 0), 0.0f);
  EXPECT_EQ(VectorAngle(-3, 0), pi);
  const float t = static_cast<float>(std::atan(0.5));
  EXPECT_FLOAT_EQ(VectorAngle(2, 1), t);
  EXPECT_FLOAT_EQ(VectorAngle(-2, 1), pi - t);
  EXPECT_FLOAT_EQ(VectorAngle(-2, -1), pi + t);
  EXPECT_FLOAT_EQ(VectorAngle(2, -1), 6.283185f - t);
  for (float dx : {-5.0f, -0.1f, 0.0f, 0.1f, 5.0f}) {
    for (float dy : {-5.0f, -0.1f, 0.0f, 0.1f, 5.0f}) {
      EXPECT_GE(VectorAngle(dx, dy), 0.0f);
      EXPECT_LT(VectorAngle(dx, dy), 6.283185f);
    }
  }
}

}  // namespace
