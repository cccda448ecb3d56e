#include "model/nearest_color.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/color_arithmetic.h"

namespace {

TEST(NearestColorPosition, NearestByYCbCrWithTiesToTheFirst) {
  const std::vector<Color> chart = {MakeColor(0, 0, 0), MakeColor(255, 255, 255), MakeColor(250, 0, 0),
                                    MakeColor(255, 255, 255), MakeColor(255, 0, 0)};
  struct Case {
    Color color;
    int position;
  };
  const Case cases[] = {
      {MakeColor(0, 0, 0), 1},
      {MakeColor(20, 20, 20), 1},
      {MakeColor(255, 255, 255), 2},  // positions 2 and 4 tie
      {MakeColor(255, 0, 0), 5},      // exact beats near
      {MakeColor(251, 0, 0), 3},
      {kNoColor, 2},                  // no colour reads as white
  };
  for (const Case& c : cases) EXPECT_EQ(NearestColorPosition(c.color, chart), c.position) << std::hex << c.color;
  EXPECT_EQ(NearestColorPosition(MakeColor(1, 2, 3), {}), 0);
}

TEST(NearestColorPosition, LeavesTheColourScratchAlone) {
  SplitColor(MakeColor(1, 2, 3));
  const std::vector<Color> chart = {MakeColor(200, 100, 50)};
  EXPECT_EQ(NearestColorPosition(MakeColor(9, 9, 9), chart), 1);
  EXPECT_EQ(ColorScratch().ColorRed, 1);
  EXPECT_EQ(ColorScratch().ColorBlue, 3);
}

}  // namespace
