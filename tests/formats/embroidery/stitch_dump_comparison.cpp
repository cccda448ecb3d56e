#include "stitch_dump_comparison.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

std::vector<DumpPoint> DumpStitchRows(const std::string& text) {
  std::vector<DumpPoint> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("*STITCH,", 0) != 0) continue;
    const char* fields = line.c_str() + line.find(',') + 1;
    char* next = nullptr;
    const double x = std::strtod(fields, &next);
    const double y = std::strtod(next + 1, nullptr);
    if (!rows.empty() && std::abs(rows.back().x - x) < 1e-9 && std::abs(rows.back().y - y) < 1e-9) continue;
    rows.push_back({x, y});
  }
  return rows;
}

::testing::AssertionResult MatchesStitchDump(const PatternModel& pattern, const std::vector<DumpPoint>& rows,
                                             double tolerance_mm) {
  std::vector<PointStitch> records;
  for (const PointStitch& s : pattern.EmbroideryStitches) {
    if (!records.empty() && records.back().X == s.X && records.back().Y == s.Y) continue;
    records.push_back(s);
  }
  if (rows.empty()) return ::testing::AssertionFailure() << "the dump has no stitch rows";
  std::size_t first = 0;
  while (first < records.size() && records[first].Style != 0) ++first;
  if (first == records.size()) return ::testing::AssertionFailure() << "no stitch among " << records.size();
  if (first > 0) --first;  // the jump the first stitch row lies on
  if (first + rows.size() > records.size())
    return ::testing::AssertionFailure() << records.size() - first << " records for " << rows.size() << " rows";

  constexpr double kUnit = 0.05;
  const double tx = records[first].X * kUnit - rows[0].x;
  const double ty = records[first].Y * kUnit + rows[0].y;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PointStitch& r = records[first + i];
    const double dx = r.X * kUnit - (rows[i].x + tx);
    const double dy = r.Y * kUnit - (ty - rows[i].y);
    if (std::abs(dx) > tolerance_mm + 1e-9 || std::abs(dy) > tolerance_mm + 1e-9)
      return ::testing::AssertionFailure() << "row " << i << " (" << rows[i].x << ", " << rows[i].y << ") is off by ("
                                           << dx << ", " << dy << ") mm";
    if (i > 0 && r.Style != 0) return ::testing::AssertionFailure() << "row " << i << " is no stitch in the design";
  }
  for (std::size_t j = first + rows.size(); j < records.size(); ++j) {
    if (records[j].Style != 1) return ::testing::AssertionFailure() << "record " << j + 1 << " after the rows is no jump";
  }
  return ::testing::AssertionSuccess();
}
