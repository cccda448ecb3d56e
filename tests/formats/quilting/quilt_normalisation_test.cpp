/*
 * Checks the shared steps that turn the numbers of a quilting file into a finished design. Inches
 * become 64-bit micrometres with Y turned downward, AppendQuiltPoint collects the points and
 * widens the extents, and NormalizeQuiltDesign then moves the path to the origin and sets size,
 * grid and thread. The model and its extents belong together and must be reset together before a
 * new path. The later tests take the text helpers and the arc steps by themselves, without a
 * model.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "base/numbers.h"
#include "model/record_limits.h"
#include "formats/quilting/quilt_arcs.h"
#include "formats/quilting/quilt_normalisation.h"
#include "formats/quilting/quilt_text_lines.h"
#include "quilt_test_support.h"

namespace {

class QuiltNormalisation : public ::testing::Test {
 protected:
  // Resets the model only. A test that starts a second path calls this by hand and must also clear
  // extents_, or the old bounds would widen the new design.
  void SetUp() override { ResetPattern(pattern_); }
  void Add(int x, int y, bool jump = false) { AppendQuiltPoint(pattern_, extents_, x, y, jump); }
  PatternModel pattern_;
  QuiltExtents extents_;
};

TEST_F(QuiltNormalisation, OneInchByHalfAnInchIs254By127) {
  Add(InchesToMicrometresX(0), InchesToMicrometresY(0));
  // Half an inch up is Y -12700 here, so the extents run from -12700 to 0 and the move to the
  // origin adds 12700 to both points.
  Add(InchesToMicrometresX(1), InchesToMicrometresY(0.5));
  NormalizeQuiltDesign(pattern_, extents_);
  EXPECT_EQ(pattern_.PatternWidth, 254);
  EXPECT_EQ(pattern_.PatternHeight, 127);
  EXPECT_EQ(pattern_.FabricCountX, 254);
  EXPECT_EQ(pattern_.FabricCountY, 254);
  EXPECT_TRUE(pattern_.Grid.IsVirtual());
  EXPECT_EQ(pattern_.Grid.Width(), 254);
  EXPECT_EQ(pattern_.Grid.Height(), 127);
  // Y grows downward: the point half an inch up is the top of the design.
  EXPECT_EQ(PathPoints(pattern_), (std::vector<PathPoint>{{0, 12700}, {25400, 0}}));
  EXPECT_TRUE(IsPatternSizeValid(pattern_));
}

TEST_F(QuiltNormalisation, SizesRoundHalfATenthUp) {
  // Spans in micrometres against sizes in tenths of a millimetre. 149 is 1.49 tenths and gives 1,
  // while 150 gives 2; 3276749 is 32767.49 tenths, the longest span that still rounds to 32767.
  const std::pair<int, int> cases[] = {{149, 1}, {150, 2}, {49, 0}, {50, 1}, {3276749, 32767}};
  for (auto [span, size] : cases) {
    SetUp();
    extents_ = {};
    Add(0, 0);
    Add(span, span);
    NormalizeQuiltDesign(pattern_, extents_);
    EXPECT_EQ(pattern_.PatternWidth, size) << span;
    EXPECT_EQ(pattern_.PatternHeight, size) << span;
  }
}

TEST_F(QuiltNormalisation, SidesBeyond16BitsFail) {
  Add(0, 0);
  // 32767.5 tenths round up to 32768, one more than a signed 16-bit side holds.
  Add(3276750, 10);  // 32768 tenths
  EXPECT_THROW(NormalizeQuiltDesign(pattern_, extents_), std::overflow_error);
  // Points are held from the first one in 32 bits: one farther from it is
  // of a design wider than the program reads, wherever the two lie.
  SetUp();
  extents_ = {};
  Add(-2'000'000'000, 0);
  try {
    // The points are 4,000,000,000 micrometres apart, beyond the 2,147,483,647 of a signed 32-bit
    // offset, so the append itself throws before any normalisation.
    AppendQuiltPoint(pattern_, extents_, 2'000'000'000, 10);
    ADD_FAILURE() << "a point 4 km from the first was held";
  } catch (const std::overflow_error& e) {
    // The exception has to be two things at once: an std::overflow_error for ordinary handlers and
    // a ReadLimitMark that tells which limit was met. The cast goes across from one base to the
    // other.
    const auto* mark = dynamic_cast<const ReadLimitMark*>(&e);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->Limit, ReadLimit::kDesignSide);
  }
}

TEST_F(QuiltNormalisation, AnEmptyPathFails) {
  EXPECT_THROW(NormalizeQuiltDesign(pattern_, extents_), std::overflow_error);
  EXPECT_FALSE(extents_.HasPoint);
}

TEST_F(QuiltNormalisation, TheExtentsStartFromTheFirstPointWhereverItLies) {
  const std::int64_t far = std::int64_t{5} << 40;  // 5,500 km
  // Both signs are needed, and Y takes the opposite one: extents that started from 0 would stretch
  // to the origin on one side or the other and give a far larger design.
  for (const std::int64_t x0 : {far, -far, std::int64_t{1'000'000'001}}) {
    SetUp();
    extents_ = {};
    AppendQuiltPoint(pattern_, extents_, x0 + 500, -x0);
    AppendQuiltPoint(pattern_, extents_, x0 + 149, -x0 + 3000, true);
    AppendQuiltPoint(pattern_, extents_, x0 + 2000, -x0 + 1000);
    EXPECT_EQ(extents_.MinX, x0 + 149);
    EXPECT_EQ(extents_.MaxY, -x0 + 3000);
    NormalizeQuiltDesign(pattern_, extents_);
    // The second point has the smallest X, x0 + 149, so 500 becomes 351 and 2000 becomes 1851. The
    // width, 18.51 tenths, then rounds to 19.
    EXPECT_EQ(PathPoints(pattern_), (std::vector<PathPoint>{{351, 0}, {0, 3000, true}, {1851, 1000}}));
    EXPECT_EQ(pattern_.PatternWidth, 19);
    EXPECT_EQ(pattern_.PatternHeight, 30);
  }
}

TEST_F(QuiltNormalisation, InchesBecomeMicrometresWithHalvesToEven) {
  // Half a micrometre is added before rounding to the nearest whole, which sends ties to the even
  // neighbour. For Y the sign is turned first, so 1 inch gives -25400 + 0.5 = -25399.5 and then
  // -25400.
  EXPECT_EQ(InchesToMicrometresX(0.001), 26);  // 25.4 + 0.5
  EXPECT_EQ(InchesToMicrometresX(1), 25400);   // 25400.5 goes to the even neighbour
  EXPECT_EQ(InchesToMicrometresY(-1), 25400);
  EXPECT_EQ(InchesToMicrometresY(1), -25400);  // -25399.5
  EXPECT_EQ(InchesToMicrometresX(0.005), 128);  // 127.5
  EXPECT_EQ(InchesToMicrometresX(-0.001), -25);
  // 64 bits: a point kilometres out keeps its place.
  EXPECT_EQ(InchesToMicrometresX(100000), 2'540'000'000);
  EXPECT_EQ(InchesToMicrometresY(100000.001), -2'540'000'025);
  // One more than the largest signed 32-bit value, so the result needs the 64-bit type.
  EXPECT_EQ(RoundToMicrometres(2147483647.5), 2147483648);
  // 1e15 inches are 2.54e19 micrometres, beyond the 9.22e18 or so that 64 bits hold. NaN is
  // refused with the same exception.
  EXPECT_THROW(InchesToMicrometresX(1e15), std::overflow_error);
  EXPECT_THROW(InchesToMicrometresY(1e300), std::overflow_error);
  EXPECT_THROW(InchesToMicrometresX(std::nan("")), std::overflow_error);
}

TEST_F(QuiltNormalisation, NegativeCoordinatesMoveToTheOriginAndTheExtentsStay) {
  Add(-5000, -7000);
  Add(-3000, -9000, true);
  Add(-4000, -8000);
  const QuiltExtents before = extents_;
  NormalizeQuiltDesign(pattern_, extents_);
  // The smallest X, -5000, and the smallest Y, -9000, are subtracted from each point; the jump
  // flag stays with its point.
  EXPECT_EQ(PathPoints(pattern_), (std::vector<PathPoint>{{0, 2000}, {2000, 0, true}, {1000, 1000}}));
  // The extents keep the file's own coordinates, so after the move they no longer describe the
  // points in the model.
  EXPECT_EQ(extents_.MinX, before.MinX);
  EXPECT_EQ(extents_.MaxX, -3000);
  EXPECT_EQ(extents_.MinY, -9000);
  EXPECT_EQ(extents_.MaxY, -7000);
  EXPECT_EQ(pattern_.PatternWidth, 20);
  EXPECT_EQ(pattern_.PatternHeight, 20);
}

TEST_F(QuiltNormalisation, TheOneThreadIsDmc310) {
  Add(0, 0);
  Add(1000, 1000);
  NormalizeQuiltDesign(pattern_, extents_);
  EXPECT_EQ(pattern_.ColorCount, 1);
  // The thread stands at index 1, and the entry after it is left as the reset made it.
  const PaletteEntry& thread = pattern_.Palette[1];
  EXPECT_EQ(thread.BrandCode[0], "DMC");
  EXPECT_EQ(thread.FlossNumber[0], "310");
  EXPECT_EQ(thread.FlossName[0], "Black");
  EXPECT_EQ(thread.Rgb[0], 0);
  EXPECT_EQ(thread.MakerBrandId, 0);
  EXPECT_EQ(thread.CraftProductId, 1);
  EXPECT_EQ(thread.CraftBrandId, 1);
  EXPECT_EQ(thread.LineDescription[0], "DMC Stranded Cotton");
  EXPECT_EQ(thread.BrandName[0], "DMC");
  EXPECT_EQ(thread.SymbolFont, "Arial");
  EXPECT_EQ(thread.SymbolCode, 33);
  EXPECT_EQ(thread.UsageFlags, kUsedByMachineStitches);
  EXPECT_EQ(thread.Rgb[1], kNoColor);  // as the reset left it
  PatternModel fresh;
  ResetPattern(fresh);
  EXPECT_EQ(pattern_.Palette[2], fresh.Palette[2]);
}

TEST_F(QuiltNormalisation, PointsBeyondTheCapFail) {
  // The second argument is the number of points to be added. The path is empty here, so exactly
  // the cap still fits and one more does not; a negative count is refused too.
  EXPECT_NO_THROW(CheckQuiltPointRoom(pattern_, kMaxQuiltPoints));
  EXPECT_THROW(CheckQuiltPointRoom(pattern_, kMaxQuiltPoints + 1), std::length_error);
  EXPECT_THROW(CheckQuiltPointRoom(pattern_, -1), std::length_error);
  // Filling the path by its size avoids appending up to the cap. The failed append must leave the
  // count as it was, so the check comes before the point is stored.
  pattern_.QuiltPoints.Resize(kMaxQuiltPoints);
  EXPECT_THROW(Add(1, 1), std::length_error);
  EXPECT_EQ(pattern_.QuiltPointCount(), kMaxQuiltPoints);
}

// "*" takes any run, even an empty one, "#" takes one digit, and other characters must match
// exactly, case included. The whole text has to fit: "14.000" passes because the run takes "14",
// but "4.0000" has a digit too many.
TEST(QuiltTextLines, PatternsOfDigitsAndRuns) {
  struct Case {
    const char* text;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"-0.283 -0.732 -0.287 -0.736", "*.### *.### *.### *.###", true},
      {"0.000 0.000 1.000 0.000", "*.### *.### *.### *.###", true},
      {".000 .000 .000 .000", "*.### *.### *.### *.###", true},
      {"1.00 2.000 3.000 4.000", "*.### *.### *.### *.###", false},
      {"1.000 2.000 3.000", "*.### *.### *.### *.###", false},
      {"1.000 2.000 3.000 4.0000", "*.### *.### *.### *.###", false},
      {"1.000 2.000 3.000 14.000", "*.### *.### *.### *.###", true},
      {"1.000 2.000 3.000 4.000 ", "*.### *.### *.### *.###", false},
      {"X1.000 Y1.000", "X*.### Y*.###", true},
      {"X1.00 Y1.00", "X*.### Y*.###", false},
      {"x1.000 y1.000", "X*.### Y*.###", false},
      {"", "*", true},
      {"", "#", false},
      {"7", "#", true},
      {"a", "#", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesLinePattern(c.text, c.pattern), c.matches) << c.text;
  // Many runs against a long line that almost matches stay quick.
  const std::string almost(255, '.');
  EXPECT_FALSE(MatchesLinePattern(almost, "*.### *.### *.### *.###"));
}

TEST(QuiltTextLines, FixedDecimalFieldsAreReadInOnePass) {
  std::array<double, 4> values{};
  // The size of the array sets how many fields are expected, and the 3 is the number of decimals
  // each must have.
  ASSERT_TRUE(ReadFixedDecimalFields("-0.283 -0.732 12.005 0.000", 3, values));
  EXPECT_EQ(values, (std::array<double, 4>{-0.283, -0.732, 12.005, 0.0}));
  ASSERT_TRUE(ReadFixedDecimalFields(".250 -.500 1.000 2.000", 3, values));
  EXPECT_EQ(values[1], -0.5);
  // Every other form goes the general way.
  for (const char* text : {"+1.000 2.000 3.000 4.000", "1.000  2.000 3.000 4.000", "1.00 2.000 3.000 4.000",
                           "1.000 2.000 3.000 4.0000", "1.000 2.000 3.000", "1.000 2.000 3.000 4.000 ",
                           "1234567890123.000 1.000 1.000 1.000", "1e1.000 2.000 3.000 4.000"})
    EXPECT_FALSE(ReadFixedDecimalFields(text, 3, values)) << text;
  // Whatever it reads, it reads as the general way does.
  for (int i = 0; i < 20000; ++i) {
    // Adding 1000 and dropping the first digit keeps the leading zeros: i = 3007 gives "3" and
    // "007", so "3.007". Every third value is negative, which includes "-0.000".
    const std::string field = (i % 3 == 0 ? "-" : "") + std::to_string(i / 1000) + "." +
                              std::to_string(1000 + i % 1000).substr(1);
    std::array<double, 1> one{};
    ASSERT_TRUE(ReadFixedDecimalFields(field, 3, one)) << field;
    // Compared exactly, without a tolerance, so that the quick way can stand in for the general
    // one without changing a coordinate.
    ASSERT_EQ(one[0], NumberAtStart(field)) << field;
    ASSERT_TRUE(MatchesLinePattern(field, "*.###")) << field;
  }
}

TEST(QuiltTextLines, NotesAndKeywords) {
  std::string notes;
  AppendRunningNote(notes, "First.");
  AppendRunningNote(notes, "Second");
  AppendRunningNote(notes, "third");
  // A blank is put before the first note as well; a full stop at the end of the text so far gives
  // a line break instead.
  EXPECT_EQ(notes, " First.\r\nSecond third");
  notes.clear();
  AppendNoteLine(notes, "a");
  EXPECT_EQ(notes, "\r\na");
  EXPECT_TRUE(StartsWithKeyword("cr 4", "CR "));
  // The blank is part of the keyword, so a bare "CR" does not count as the command.
  EXPECT_FALSE(StartsWithKeyword("CR", "CR "));
  EXPECT_TRUE(EqualsKeyword("Jump Position", "JUMP POSITION"));
  EXPECT_FALSE(EqualsKeyword("JUMP POSITIONS", "JUMP POSITION"));
  EXPECT_EQ(TrimTrailingBlanks("  a b  "), "  a b");
  EXPECT_EQ(TrimLeadingBlanks("  a b  "), "a b  ");
  EXPECT_EQ(TrimLeadingBlanks("   "), "");
}

TEST(QuiltArcs, StepsFollowTheRadius) {
  // Radii in millimetres on either side of the half powers of ten. The step follows the rounded
  // base-10 logarithm: 3.16 rounds to 0 and gives 20 degrees, 3.17 rounds to 1 and gives 10.
  const std::pair<double, double> cases[] = {
      {0.01, 20}, {1, 20},       {3.16, 20}, {3.17, 10}, {25.4, 10},  {31.6, 10}, {31.7, 5},
      {100, 5},   {316, 5},      {317, 2.5}, {3162, 2.5}, {3163, 1.25}, {31622, 1.25}, {31623, 1},
      {1e6, 1},   {3162277, 1},
  };
  for (auto [radius, step] : cases) EXPECT_EQ(ArcStepDegrees(radius), step) << radius;
  // 0.003 rounds to -3 and 3162278 to 7, both just outside the accepted -2 to 6. Zero, negative,
  // infinite and NaN radii are refused as well.
  for (double radius : {0.0, -1.0, 0.003, 3162278.0, 1e30, std::nan(""), HUGE_VAL})
    EXPECT_THROW(ArcStepDegrees(radius), std::domain_error) << radius;
}

}  // namespace
