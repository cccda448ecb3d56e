#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/quilting/quilt_txt_reader.h"
#include "quilt_test_support.h"

namespace {

using Points = std::vector<PathPoint>;

class QuiltTxtReader : public QuiltReaderTest {
 protected:
  bool ReadTxt(const std::string& bytes) { return Read(ReadQuiltTxtContent, bytes); }
};

std::string Prose(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "This line is prose, not a point.\r\n";
  return text;
}

TEST_F(QuiltTxtReader, ReadsPointsInInches) {
  ASSERT_TRUE(ReadTxt(TextLines({"0 0", "1.5 2", "-0.5   1"})));
  EXPECT_EQ(PathPoints(pattern_), (Points{{12700, 50800}, {50800, 0}, {0, 25400}}));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 4);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  EXPECT_EQ(pattern_.PatternWidth, 508);
}

TEST_F(QuiltTxtReader, OnlyTwoDecimalFieldsAreAPoint) {
  const std::pair<const char*, bool> cases[] = {
      {"1.5 2", true},   {"  1.5 2  ", true}, {"1.5 2 3", false}, {"1,5 2", false}, {"x 2", false},
      {"1.5", false},    {"1.5.1 2", false}, {"-1 -2", true},    {"1- 2", false}, {"1e2 2", false},
  };
  for (auto [line, point] : cases) {
    ASSERT_TRUE(ReadTxt(TextLines({"0 0", "2 3", line})));
    EXPECT_EQ(pattern_.QuiltPointCount(), point ? 3 : 2) << line;
  }
}

TEST_F(QuiltTxtReader, ProseIsRefusedWithin21Lines) {
  // A point in line 21 is still found; one in line 22 is never read.
  EXPECT_TRUE(ReadTxt(Prose(20) + TextLines({"0 0", "1 1"})));
  EXPECT_FALSE(ReadTxt(Prose(21) + TextLines({"0 0", "1 1"})));
  EXPECT_FALSE(ReadScanOnly(ReadQuiltTxtContent, Prose(21) + TextLines({"0 0", "1 1"})));
  EXPECT_FALSE(ReadTxt(Prose(5)));
  // A long text costs no more than its first 21 lines.
  const std::string book = Prose(1000);
  ResetPattern(pattern_);
  PatternFile file(pattern_, book);
  EXPECT_FALSE(ReadQuiltTxtContent(pattern_, file));
  EXPECT_EQ(file.Reader().Position(), static_cast<std::int64_t>(Prose(21).size()) + 1);
}

TEST_F(QuiltTxtReader, CircularRepeatTurnsTheFilesPointsAboutTheOrigin) {
  ASSERT_TRUE(ReadTxt(TextLines({"CR 4", "0 0", "1 0", "1 1", "0 1", "0 0"})));
  ASSERT_EQ(pattern_.QuiltPointCount(), 17);  // 5 + 3 x 4
  // Before the normalisation the square runs from (0, 0) to (25400, -25400);
  // the copies turn it by 90, 180 and 270 degrees into the other quadrants,
  // so the design is two inches a side and its origin moved by one inch.
  EXPECT_EQ(pattern_.PatternWidth, 508);
  EXPECT_EQ(pattern_.PatternHeight, 508);
  const std::vector<PathPoint> points = PathPoints(pattern_);
  auto near = [](const PathPoint& p, int x, int y) { return std::abs(p.x - x) <= 1 && std::abs(p.y - y) <= 1; };
  EXPECT_TRUE(near(points[0], 25400, 25400));  // the start, not repeated
  EXPECT_TRUE(near(points[1], 50800, 25400));  // (1, 0) inch
  EXPECT_TRUE(near(points[5], 25400, 50800));  // (1, 0) inch turned by a quarter
  EXPECT_TRUE(near(points[9], 0, 25400));      // by a half
  EXPECT_TRUE(near(points[13], 25400, 0));     // by three quarters
  EXPECT_TRUE(near(points[16], 25400, 25400));
}

TEST_F(QuiltTxtReader, RepeatNeedsMoreThanTwoPoints) {
  ASSERT_TRUE(ReadTxt(TextLines({"cr 4", "0 0", "1 1"})));
  EXPECT_EQ(pattern_.QuiltPointCount(), 2);
  ASSERT_TRUE(ReadTxt(TextLines({"CR 1", "0 0", "1 1", "2 0"})));
  EXPECT_EQ(pattern_.QuiltPointCount(), 3);
  ASSERT_TRUE(ReadTxt(TextLines({"CR -3", "0 0", "1 1", "2 0"})));
  EXPECT_EQ(pattern_.QuiltPointCount(), 3);
}

TEST_F(QuiltTxtReader, RotationTurnsClockwiseInTheFilesAxes) {
  ASSERT_TRUE(ReadTxt(TextLines({"RO 90", "1 0", "0 0", "0 1"})));
  // (1, 0) inch turns to (0, -1): the cosine of the single-precision angle
  // lies just above 0, and the added half lifts X to 1 micrometre.
  EXPECT_EQ(PathPoints(pattern_), (Points{{1, 25400}, {0, 0}, {25400, 0}}));
  ASSERT_TRUE(ReadTxt(TextLines({"RO 90", "1 0", "RO 0", "1 0", "2 1"})));
  // A later RO line replaces the rotation: raw (1, 25400), (25400, 0) and
  // (50800, -25400), moved by the smallest X and Y.
  EXPECT_EQ(PathPoints(pattern_), (Points{{0, 50800}, {25399, 25400}, {50799, 0}}));
}

TEST_F(QuiltTxtReader, JumpPositionDropsAFirstPointButKeepsItsMargin) {
  ASSERT_TRUE(ReadTxt(TextLines({"5 5", "JUMP POSITION", "0 0", "1 1"})));
  EXPECT_EQ(PathPoints(pattern_), (Points{{0, 127000}, {25400, 101600}}));
  EXPECT_EQ(pattern_.PatternWidth, 1270);
  ASSERT_TRUE(ReadTxt(TextLines({"jump position", "0 0", "1 1", "Jump Position", "2 2"})));
  EXPECT_EQ(pattern_.QuiltPointCount(), 3);
}

TEST_F(QuiltTxtReader, CommentsAndIgnoredKeywords) {
  ASSERT_TRUE(ReadTxt(TextLines({"\"Designed for 12 inch blocks", "aw 100", "AL 100", "RR 3 4", "SEGMENT 1 2",
                                 "0 0", "  \"second", "1 1"})));
  EXPECT_EQ(pattern_.PatternNotes, "\r\nDesigned for 12 inch blocks\r\nsecond");
  EXPECT_EQ(pattern_.QuiltPointCount(), 2);
}

// Two points settle the answer: only a single first point is ever taken
// back, so the path can no longer become empty.
TEST_F(QuiltTxtReader, TheSizeOnlyModesStopOnceThePathCannotEmptyAndDoNoMore) {
  const std::string file = Prose(3) + TextLines({"CR 4", "0 0", "1 0", "1 1"});
  EXPECT_TRUE(ReadSizeOnly(ReadQuiltTxtContent, file));
  EXPECT_EQ(pattern_.QuiltPointCount(), 2);  // no further point, no repeat
  EXPECT_EQ(pattern_.PatternWidth, 0);       // no normalisation
  EXPECT_TRUE(ReadScanOnly(ReadQuiltTxtContent, file));
  EXPECT_FALSE(ReadSizeOnly(ReadQuiltTxtContent, Prose(3)));
  EXPECT_FALSE(ReadSizeOnly(ReadQuiltTxtContent, TextLines({"5 5", "JUMP POSITION"})));
  EXPECT_TRUE(ReadSizeOnly(ReadQuiltTxtContent, TextLines({"5 5", "JUMP POSITION", "1 1"})));
}

TEST_F(QuiltTxtReader, HugeRepeatsFailWithinTheCap) {
  const std::string square = TextLines({"0 0", "1 0", "1 1", "0 1", "0 0"});
  // Refused before a single copy is made.
  EXPECT_FALSE(ReadTxt("CR 2000000000\r\n" + square));
  EXPECT_EQ(pattern_.QuiltPointCount(), 5);
  EXPECT_FALSE(ReadTxt("CR 99999999999\r\n" + square));  // beyond 32 bits
  EXPECT_EQ(pattern_.QuiltPointCount(), 0);
  // Within the cap the repeat is made; the design is then small enough too.
  ASSERT_TRUE(ReadTxt("CR 1000\r\n" + square));
  EXPECT_EQ(pattern_.QuiltPointCount(), 5 + 999 * 4);
}

TEST_F(QuiltTxtReader, CoordinatesBeyondTheRangeFail) {
  EXPECT_FALSE(ReadTxt(TextLines({"0 0", "100000 1"})));
  EXPECT_FALSE(ReadTxt(TextLines({"0 0", "1000 1"})));  // 2540 mm: beyond 16 bits of tenths
}

}  // namespace
