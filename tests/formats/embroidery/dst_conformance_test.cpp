// Reads the shared real DST file and compares its stitches and jumps with
// the stitch dump made of the same design by another program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "formats/embroidery/dst_reader.h"
#include "kit/test_files.h"
#include "model/main_state.h"

namespace {

struct ConformancePoint {
  int x;  // 0.1 mm
  int y;
  bool jump;
};

// The *STITCH and *JUMP rows of the dump (millimetres, Y up), with the
// points that do not move dropped as the reader drops them.
std::vector<ConformancePoint> DumpPoints(const std::string& text) {
  std::vector<ConformancePoint> points;
  ConformancePoint last{0, 0, false};
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const bool stitch = line.rfind("*STITCH,", 0) == 0;
    const bool jump = line.rfind("*JUMP,", 0) == 0;
    if (!stitch && !jump) continue;
    const char* fields = line.c_str() + line.find(',') + 1;
    char* next = nullptr;
    const double x = std::strtod(fields, &next);
    const double y = std::strtod(next + 1, nullptr);
    const ConformancePoint point{static_cast<int>(std::lround(x * 10)), static_cast<int>(std::lround(y * 10)), jump};
    if (point.x == last.x && point.y == last.y) continue;
    points.push_back(point);
    last = point;
  }
  return points;
}

TEST(DstConformance, ShamrockMatchesItsStitchDump) {
  const std::filesystem::path folder = SharedDataFolder() / "embroidery";
  if (SharedDataFolder().empty() || !std::filesystem::exists(folder / "shamrockin.dst"))
    GTEST_SKIP() << "shared data folder absent: no real DST file to read";

  const std::vector<ConformancePoint> dump = DumpPoints(ReadWholeFile(folder / "shamrockin.csv"));
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  MainState().CurrentPatternPath = (folder / "shamrockin.dst").string();
  PatternModel pattern;
  ResetPattern(pattern);
  ASSERT_TRUE(ReadDSTFile(pattern));
  MainState().CurrentPatternPath.clear();
  EXPECT_EQ(pattern.ColorCount, 1);

  // The file ends without the two jumps back to the start that the dump
  // shows; every other record has its counterpart in order.
  const int count = pattern.EmbroideryStitchCount();
  ASSERT_EQ(static_cast<int>(dump.size()), count + 2);
  EXPECT_TRUE(dump[dump.size() - 1].jump && dump[dump.size() - 2].jump);
  EXPECT_EQ(dump.back().x, 0);
  EXPECT_EQ(dump.back().y, 0);

  // Model points are 0.05 mm with Y down; the translation comes from the
  // first stitch.
  const PointStitch& first_stitch = pattern.EmbroideryStitches[3];
  ASSERT_EQ(first_stitch.Style, 0);
  const int tx = first_stitch.X - 2 * dump[2].x;
  const int ty = first_stitch.Y + 2 * dump[2].y;
  for (int i = 1; i <= count; ++i) {
    const PointStitch& s = pattern.EmbroideryStitches[i];
    const ConformancePoint& d = dump[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(s.Style == 1, d.jump) << "record " << i;
    const int dx = s.X - (2 * d.x + tx);
    const int dy = s.Y - (ty - 2 * d.y);
    if (i == 1) {
      // The file's opening jumps split the way to the first stitch unevenly
      // (-3.5/-7.3 mm, then -3.6/-7.4 mm; the dump: -3.6/-9.3 mm twice), so
      // only the first jump's point lies elsewhere: 1.9 mm lower.
      EXPECT_EQ(dx, 0);
      EXPECT_EQ(dy, 38);
      continue;
    }
    EXPECT_LE(std::abs(dx), 2) << "record " << i;  // within 0.1 mm
    EXPECT_LE(std::abs(dy), 2) << "record " << i;
  }
}

}  // namespace
