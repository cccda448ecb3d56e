/*
 * Reduces a dump and a design to bare stitch points in whole units and compares them pair by pair.
 * Dump points count 0.1 mm and model points 0.05 mm, so dump values are doubled in the comparison.
 * The translation is taken from the first pair, which therefore fits by construction.
 */
#include "stitch_dump_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "model/pattern_model.h"

std::vector<DumpStitchPoint> DumpStitchPoints(const std::string& dump_text) {
  std::vector<DumpStitchPoint> points;
  bool any = false;
  DumpStitchPoint last{0, 0};
  std::istringstream in(dump_text);
  for (std::string line; std::getline(in, line);) {
    const bool stitch = line.rfind("*STITCH,", 0) == 0;
    if (!stitch && line.rfind("*JUMP,", 0) != 0) continue;
    const char* fields = line.c_str() + line.find(',') + 1;
    char* next = nullptr;
    const double x = std::strtod(fields, &next);
    const double y = std::strtod(next + 1, nullptr);
    const DumpStitchPoint point{static_cast<int>(std::lround(x * 10)), static_cast<int>(std::lround(y * 10))};
    const bool moved = !any || point.x != last.x || point.y != last.y;
    if (stitch && moved) points.push_back(point);
    // Jumps and dropped stitches move this too: a jump to (5, 5) followed by a stitch there adds
    // no point.
    last = point;
    any = true;
  }
  return points;
}

std::vector<DumpStitchPoint> ModelStitchPoints(const PatternModel& pattern) {
  std::vector<DumpStitchPoint> points;
  for (const PointStitch& s : pattern.EmbroideryStitches) {
    if (s.Style != 0) continue;
    if (!points.empty() && points.back().x == s.X && points.back().y == s.Y) continue;
    points.push_back({s.X, s.Y});
  }
  return points;
}

void ExpectStitchesMatchDump(const PatternModel& pattern, const std::vector<DumpStitchPoint>& dump) {
  const std::vector<DumpStitchPoint> model = ModelStitchPoints(pattern);
  ASSERT_EQ(model.size(), dump.size());
  // The sizes are equal by now, so this also guards dump[0] below.
  ASSERT_FALSE(model.empty());
  // Model points are 0.05 mm with Y down, the dump's 0.1 mm with Y up.
  const int tx = model[0].x - 2 * dump[0].x;
  // With Y flipped, a first model y of 10 on a dump y of 3 gives 16; a dump y of 5 is then
  // expected at 6.
  const int ty = model[0].y + 2 * dump[0].y;
  int mismatches = 0;
  // Five failures end the loop, so an early shift does not report each later stitch.
  for (std::size_t i = 0; i < model.size() && mismatches < 5; ++i) {
    const int dx = model[i].x - (2 * dump[i].x + tx);
    const int dy = model[i].y - (ty - 2 * dump[i].y);
    if (std::abs(dx) <= 2 && std::abs(dy) <= 2) continue;  // within 0.1 mm
    ADD_FAILURE() << "stitch " << i + 1 << " lies " << dx << ", " << dy << " (0.05 mm) from the dump's";
    ++mismatches;
  }
}
