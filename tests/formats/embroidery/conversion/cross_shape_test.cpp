#include "formats/embroidery/conversion/cross_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion_test_support.h"
#include "formats/embroidery/conversion/region_walker.h"

namespace {

using Rows = std::vector<std::string>;

Rows OnePath(const std::string& text, int repeats) {
  const auto shape = ParseCrossShape(text, "", "", "", repeats);
  EXPECT_TRUE(shape.has_value()) << text;
  if (!shape) return {};
  Rows rows = PathRows(*shape, kCornerTopLeft);
  // Only the path's own points: the padding of the others is (0, 0) anyway.
  return rows;
}

TEST(CrossShapeTest, ClassicCrossHasSevenPointsOnceAndElevenTwice) {
  const CrossShape once = BuiltInCrossShape(0, 1);
  EXPECT_EQ(once.PointCount, 7);
  EXPECT_EQ(PathRows(once, kCornerTopLeft),
            (Rows{"0.0,0.0", "0.5,0.5", "0.0,1.0", "1.0,0.0", "0.5,0.5", "1.0,1.0", "0.0,0.0"}));
  const CrossShape twice = BuiltInCrossShape(0, 2);
  EXPECT_EQ(twice.PointCount, 11);
  EXPECT_EQ(PathRows(twice, kCornerTopLeft), (Rows{"0.0,0.0", "0.5,0.5", "0.0,1.0", "1.0,0.0", "0.0,1.0", "1.0,0.0",
                                                   "0.5,0.5", "1.0,1.0", "0.0,0.0", "1.0,1.0", "0.0,0.0"}));
}

TEST(CrossShapeTest, TokensTable) {
  struct Case {
    std::string text;
    int repeats;
    Rows points;
  };
  const std::vector<Case> cases = {
      // The whole path repeated, a point equal to the one before it skipped.
      {"R;00;A0;<", 2, {"0.0,0.0", "1.0,0.0", "0.0,0.0", "1.0,0.0", "0.0,0.0"}},
      {"R;00;A0;<", 1, {"0.0,0.0", "1.0,0.0", "0.0,0.0"}},
      // A stitch sewn R times.
      {"0A-A0", 3, {"0.0,1.0", "1.0,0.0", "0.0,1.0", "1.0,0.0", "0.0,1.0", "1.0,0.0"}},
      // "<" retraces back to the mark, or to the first point without one.
      {"00;A0;^;AA;0A;<", 1, {"0.0,0.0", "1.0,0.0", "1.0,1.0", "0.0,1.0", "1.0,1.0"}},
      {"00;A0;AA;0A;<", 1, {"0.0,0.0", "1.0,0.0", "1.0,1.0", "0.0,1.0", "1.0,1.0", "1.0,0.0", "0.0,0.0"}},
      {"00;<", 1, {"0.0,0.0"}},
      // Digits of either case up to F; anything else counts as 0.
      {"aa;FF;Z5;5Z", 1, {"1.0,1.0", "1.5,1.5", "0.0,0.5", "0.5,0.0"}},
      // Other tokens: a point of their first and last characters.
      {"5;5x7;12345;R", 1, {"0.5,0.5", "0.5,0.7", "0.1,0.5", "0.0,0.0"}},
      {"", 1, {"0.0,0.0"}},
      {"R;", 3, {"0.0,0.0"}},
      {"00;55;", 1, {"0.0,0.0", "0.5,0.5"}},
  };
  for (const Case& c : cases) EXPECT_EQ(OnePath(c.text, c.repeats), c.points) << c.text << " R=" << c.repeats;
}

TEST(CrossShapeTest, ShorterPathsArePaddedWithTheTopLeftCorner) {
  const auto shape = ParseCrossShape("00;55;AA;55;00", "A0", "0A;55", "", 1);
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->PointCount, 5);
  EXPECT_EQ(PathRows(*shape, kCornerTopRight), (Rows{"1.0,0.0", "0.0,0.0", "0.0,0.0", "0.0,0.0", "0.0,0.0"}));
  EXPECT_EQ(PathRows(*shape, kCornerBottomRight), (Rows{"0.0,0.0", "0.0,0.0", "0.0,0.0", "0.0,0.0", "0.0,0.0"}));
  // The third argument is the bottom-left path.
  EXPECT_EQ(PathRows(*shape, kCornerBottomLeft), (Rows{"0.0,1.0", "0.5,0.5", "0.0,0.0", "0.0,0.0", "0.0,0.0"}));
}

// Every built-in path starts at its entry corner and passes all four corners
// after its first point, at any repeat count: the walk can branch to every
// neighbour, so no claimed cell is left unsewn.
TEST(CrossShapeTest, BuiltInShapesStartAtTheirCornerAndReachEveryCorner) {
  const ShapePoint corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::uint8_t classes[4] = {0, 2, 7, 5};
  int largest = 0;
  for (int style = 0; style < kBuiltInCrossShapeCount; ++style)
    for (int repeats = 1; repeats <= 5; ++repeats) {
      const CrossShape shape = BuiltInCrossShape(style, repeats);
      largest = std::max(largest, shape.PointCount);
      for (int corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(shape.Point(corner, 1), corners[corner]) << style << " " << corner;
        for (const std::uint8_t wanted : classes) {
          bool reached = false;
          for (int k = 2; k <= shape.PointCount; ++k) reached = reached || ClassifyExitCorner(shape, corner, k) == wanted;
          EXPECT_TRUE(reached) << "shape " << style << " R " << repeats << " corner " << corner << " class "
                               << int(wanted);
        }
      }
    }
  EXPECT_EQ(largest, 191);
}

TEST(CrossShapeTest, PathsAreCappedAt4096Points) {
  EXPECT_TRUE(ParseCrossShape("0A-A0", "", "", "", 2048));
  EXPECT_FALSE(ParseCrossShape("0A-A0", "", "", "", 2049));
  EXPECT_FALSE(ParseCrossShape("", "", "", "R;00;A0", 4097));
  // Each "<" nearly doubles the path: one line of them would ask for more
  // points than there are atoms.
  std::string doubling = "00;A0;";
  while (doubling.size() < 254) doubling += "<;";
  EXPECT_FALSE(ParseCrossShape(doubling, "", "", "", 1));
  EXPECT_FALSE(ParseCrossShape("", "", "", doubling, 1));
}

}  // namespace
