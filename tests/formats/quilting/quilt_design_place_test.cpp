// A quilting design is judged by its size, wherever its file places it: a
// pantograph metres or kilometres from the file's origin is read at its
// size, and one larger than the program reads says so, however far out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "formats/quilting/cqp_reader.h"
#include "formats/quilting/hqf_reader.h"
#include "formats/quilting/iqp_reader.h"
#include "formats/quilting/ssd_reader.h"
#include "model/record_limits.h"
#include "quilt_test_support.h"

// A namespace of its own: the tests are built in one unit with others.
namespace quilt_design_place {

// A zigzag of four loops, `width` x `height` in the file's units, from
// (x0, 0): its corners in the file's units, Y up.
std::vector<std::pair<double, double>> Zigzag(double x0, double width, double height) {
  std::vector<std::pair<double, double>> corners;
  for (int k = 0; k <= 8; ++k) corners.emplace_back(x0 + width * k / 8, k % 2 == 0 ? 0 : height);
  return corners;
}

std::string Inches(const char* format, double a, double b) {
  char line[96];
  std::snprintf(line, sizeof line, format, a, b);
  return line;
}

// The formats, each writing a zigzag given in inches (IQP: in the file's
// numbers, which a design this large holds in tenths of a millimetre).
struct Format {
  const char* name;
  PatternReadContent read;
  std::function<std::string(const std::vector<std::pair<double, double>>&)> file;
};

const Format kIqp{"IQP", ReadIqpContent, [](const auto& corners) {
                    FloatPairs records;
                    for (const auto& [x, y] : corners) records.emplace_back(static_cast<float>(x), static_cast<float>(y));
                    return IqpVersion2(records, "far");
                  }};
const Format kCqp{"CQP", ReadCqpContent, [](const auto& corners) {
                    std::string text = "PD\r\n";
                    for (const auto& [x, y] : corners) text += Inches("X%.3f Y%.3f\r\n", x, y);
                    return text;
                  }};
const Format kHqf{"HQF", ReadHqfContent, [](const auto& corners) {
                    std::string text;
                    for (std::size_t k = 1; k < corners.size(); ++k)
                      text += Inches("%.3f %.3f ", corners[k - 1].first, corners[k - 1].second) +
                              Inches("%.3f %.3f\r\n", corners[k].first, corners[k].second);
                    return text;
                  }};
const Format kSsd{"SSD", ReadSsdContent, [](const auto& corners) {
                    std::string text = ":POINTSEQUENCE\r\n";
                    for (const auto& [x, y] : corners) text += Inches("%.3f %.3f\r\n", x, y);
                    return text + ":END\r\n";
                  }};

class QuiltDesignPlace : public QuiltReaderTest {
 protected:
  // The path spans exactly the design from its top-left corner.
  void ExpectSpans(int width_um, int height_um) {
    const std::vector<PathPoint> points = PathPoints(pattern_);
    ASSERT_FALSE(points.empty());
    const auto [min_x, max_x] = std::minmax_element(points.begin(), points.end(), [](auto a, auto b) { return a.x < b.x; });
    const auto [min_y, max_y] = std::minmax_element(points.begin(), points.end(), [](auto a, auto b) { return a.y < b.y; });
    EXPECT_EQ(min_x->x, 0);
    EXPECT_EQ(max_x->x, width_um);
    EXPECT_EQ(min_y->y, 0);
    EXPECT_EQ(max_y->y, height_um);
    // The first corner is the bottom-left one.
    EXPECT_EQ(points.front(), (PathPoint{0, height_um}));
  }
};

TEST_F(QuiltDesignPlace, AnIqpIsReadAtItsSizeWhereverItLies) {
  // 500 x 245 mm and 3,200 x 245 mm in tenths of a millimetre, metres out.
  const struct {
    double x0;
    double width;
  } cases[] = {{0, 5000}, {45000, 5000}, {80000, 5000}, {600000, 5000}, {-600000, 5000}, {50000, 32000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " at " << c.x0);
    ASSERT_TRUE(Read(kIqp.read, kIqp.file(Zigzag(c.x0, c.width, 2450))));
    EXPECT_EQ(pattern_.PatternWidth, c.width);
    EXPECT_EQ(pattern_.PatternHeight, 2450);
    ExpectSpans(static_cast<int>(c.width) * 100, 245000);
  }
}

TEST_F(QuiltDesignPlace, InchFormatsAreReadAtTheirSizeKilometresOut) {
  // 20 x 10 inches (508 x 254 mm), 1.5 km and 5 km either side of the
  // origin.
  for (const Format& format : {kCqp, kHqf, kSsd}) {
    for (const double x0 : {0.0, 60000.0, 200000.0, -200000.0}) {
      SCOPED_TRACE(testing::Message() << format.name << " at " << x0);
      ASSERT_TRUE(Read(format.read, format.file(Zigzag(x0, 20, 10))));
      EXPECT_EQ(pattern_.PatternWidth, 5080);
      EXPECT_EQ(pattern_.PatternHeight, 2540);
      ExpectSpans(508000, 254000);
    }
  }
}

TEST_F(QuiltDesignPlace, ADesignLargerThanTheProgramReadsSaysSoWhereverItLies) {
  // 3,300 mm: tenths in an IQP, 130 inches (3,302 mm) in the inch formats;
  // and an IQP whose numbers, taken as inches, lie farther apart than 32
  // bits of micrometres hold.
  const struct {
    const Format& format;
    std::vector<std::pair<double, double>> corners;
  } cases[] = {
      {kIqp, Zigzag(0, 33000, 2450)},     {kIqp, Zigzag(50000, 33000, 2450)}, {kIqp, Zigzag(0, 100000, 2450)},
      {kCqp, Zigzag(200000, 130, 10)},    {kHqf, Zigzag(-200000, 130, 10)},   {kSsd, Zigzag(60000, 130, 10)},
      {kCqp, Zigzag(0, 200000, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.format.name << " " << c.corners.front().first << " to "
                                    << c.corners.back().first);
    EXPECT_FALSE(Read(c.format.read, c.format.file(c.corners)));
    EXPECT_EQ(pattern_.ReadLimitMet, ReadLimit::kDesignSide);
  }
}

}  // namespace quilt_design_place
