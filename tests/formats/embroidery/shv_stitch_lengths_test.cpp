// SHV colours changed by the lengths of the colours' stitch data, where the
// entries' lengths add up to it; the start positions elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/embroidery/shv_reader.h"
#include "move_file_fixtures.h"
#include "move_reader_test_fixture.h"

namespace {

class ShvStitchLengths : public MoveReaderTest {
 protected:
  ShvStitchLengths() : MoveReaderTest(ReadShvContent) {}

  // The colour of each stored point, in order.
  std::vector<int> Colours() const {
    std::vector<int> colours;
    for (const MovePoint& p : MovePoints(pattern_)) colours.push_back(p.color);
    return colours;
  }
};

TEST_F(ShvStitchLengths, ColoursChangeWhereTheLengthsSay) {
  // By the start positions, the first long move begins colour 1 where it
  // leaves and so not colour 2 where it arrives, and nothing begins colour
  // 2 later: the whole design would be one colour.
  ASSERT_TRUE(Read(ShvByStitchLengths()));
  EXPECT_EQ(MovePoints(pattern_), (std::vector<MovePoint>{{0, 0, 1, 1},
                                                          {20, 0, 1, 0},
                                                          {20, 20, 1, 0},
                                                          {0, 20, 1, 0},
                                                          {0, 10, 1, 0},
                                                          {60, 50, 2, 1},
                                                          {70, 60, 2, 0},
                                                          {80, 50, 2, 0},
                                                          {70, 50, 2, 0}}));
  EXPECT_EQ(pattern_.ColorCount, 2);
  EXPECT_EQ(pattern_.Palette[2].FlossName[0], "Orange dk");
  EXPECT_EQ(pattern_.Palette[2].UsageFlags, 16);
}

TEST_F(ShvStitchLengths, AColourOfNoLengthIsPassedOver) {
  // A record without effect counts one unit: colour 2's stretch ends with
  // it.
  const std::string file = ShvFile("a", 2, 2, {{3, 0, 0, 0}, {5, 0, 0, 5}, {14, 0, 0, 0}, {24, 0, 0, 5}, {41, 0, 0, 0}},
                                   MovePair(10, 0) + ShvLongMove(5, 5) + "\x80\x02" + MovePair(0, 10) +
                                       ShvLongMove(20, 0) + MovePair(1, 1));
  ASSERT_TRUE(Read(file));
  EXPECT_EQ(Colours(), (std::vector<int>{2, 2, 4, 4, 4}));
  EXPECT_EQ(pattern_.ColorCount, 5);
  EXPECT_EQ(pattern_.Palette[1].UsageFlags, 0);
  EXPECT_EQ(pattern_.Palette[3].UsageFlags, 0);
}

TEST_F(ShvStitchLengths, LengthsThatDoNotAddUpLeaveTheStartPositions) {
  const std::vector<int> one_colour(9, 1);
  struct Case {
    const char* what;
    std::string file;
  };
  const Case cases[] = {
      {"zero lengths", ShvByStitchLengths(0, 0)},
      {"one unit short", ShvByStitchLengths(7, 5)},
      {"one unit over", ShvByStitchLengths(7, 7)},
      {"a byte after the last record", ShvByStitchLengths() + "\x01"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Read(c.file)) << c.what;
    EXPECT_EQ(Colours(), one_colour) << c.what;
  }
  // Lengths that add up, one of them zero, are read.
  ASSERT_TRUE(Read(ShvByStitchLengths(0, 13)));
  EXPECT_EQ(Colours(), std::vector<int>(9, 2));
}

TEST_F(ShvStitchLengths, LengthsDoNotWrapIntoASumThatAddsUp) {
  // 1 + (2^32 - 1) + 6 is 6 in 32 bits, the units of the records.
  const std::string file = ShvFile("a", 2, 2, {{3, 0, 0, 1}, {24, 900, 900, 0xFFFFFFFF}, {5, 900, 900, 6}},
                                   MovePair(10, 0) + MovePair(0, 10) + ShvLongMove(5, 5) + MovePair(1, 1));
  ASSERT_TRUE(Read(file));
  EXPECT_EQ(Colours(), (std::vector<int>{1, 1, 1, 1}));
}

}  // namespace
