/*
 * Checks the search for the chart colour closest to a given one, with positions counted from 1.
 */
#include "model/nearest_color.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/color.h"

namespace {

TEST(NearestColor, NearestInYCbCrWithTiesToTheLowerPosition) {
  // Red stands at positions 2 and 4, so an exact match there also tests the tie rule.
  const std::vector<Color> chart{MakeColor(0, 0, 0), MakeColor(255, 0, 0), MakeColor(250, 250, 250),
                                 MakeColor(255, 0, 0), MakeColor(0, 0, 255)};
  struct Case {
    Color colour;
    int position;
  };
  const Case cases[] = {
      {MakeColor(0, 0, 0), 1},
      {MakeColor(10, 10, 10), 1},
      {MakeColor(255, 255, 255), 3},
      {MakeColor(255, 0, 0), 2},  // also at 4: the lower wins
      {MakeColor(200, 10, 10), 2},
      {MakeColor(0, 0, 200), 5},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestColorPosition(c.colour, chart), c.position) << c.colour;
  // Equal distances from two different entries: the lower position wins.
  const std::vector<Color> pair{MakeColor(100, 100, 100), MakeColor(120, 120, 120)};
  // Grey 110 lies 10 from both 100 and 120. Swapping the two below shows that position decides,
  // not brightness.
  EXPECT_EQ(NearestColorPosition(MakeColor(110, 110, 110), pair), 1);
  const std::vector<Color> swapped{MakeColor(120, 120, 120), MakeColor(100, 100, 100)};
  EXPECT_EQ(NearestColorPosition(MakeColor(110, 110, 110), swapped), 1);
  // An empty chart has no position to give, so the answer is 0.
  EXPECT_EQ(NearestColorPosition(MakeColor(1, 2, 3), {}), 0);
}

}  // namespace
