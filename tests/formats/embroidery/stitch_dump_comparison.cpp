/*
 * Turns a stitch dump into points and walks them once, in step, against a design's records,
 * stopping at the first row that does not fit. Both lists lose consecutive repeats beforehand, so
 * a doubled point cannot shift the pairing. The offset between the two coordinate systems comes
 * from the first pair alone, and the later pairs have to agree with it.
 */
#include "stitch_dump_comparison.h"

#include <algorithm>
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
    // strtod stops at the comma after x, so y starts one character past next.
    const double y = std::strtod(next + 1, nullptr);
    if (!rows.empty() && std::abs(rows.back().x - x) < 1e-9 && std::abs(rows.back().y - y) < 1e-9) continue;
    rows.push_back({x, y});
  }
  return rows;
}

::testing::AssertionResult MatchesStitchDump(const PatternModel& pattern, const std::vector<DumpPoint>& rows,
                                             const DumpMatchOptions& options) {
  std::vector<PointStitch> records;
  for (const PointStitch& s : pattern.EmbroideryStitches) {
    if (!records.empty() && records.back().X == s.X && records.back().Y == s.Y) continue;
    records.push_back(s);
  }
  if (rows.size() <= options.FirstRow) return ::testing::AssertionFailure() << "the dump has too few stitch rows";
  std::size_t first = 0;
  while (first < records.size() && records[first].Style != 0) ++first;
  if (first == records.size()) return ::testing::AssertionFailure() << "no stitch among " << records.size();
  if (first > 0) --first;  // the jump the first stitch row lies on

  constexpr double kUnit = 0.05;
  const DumpPoint& origin = rows[options.FirstRow];
  const double tx = records[first].X * kUnit - origin.x;
  // The sum comes from Y running up in the dump and down in the model: a first record at Y 20 (1
  // mm) on a row at y 3 gives ty 4, so a row at y 2 is expected at 2 mm.
  const double ty = records[first].Y * kUnit + origin.y;
  const double tolerance = options.ToleranceMm + 1e-9;
  auto off = [&](const PointStitch& r, const DumpPoint& row) {
    return std::max(std::abs(r.X * kUnit - (row.x + tx)), std::abs(r.Y * kUnit - (ty - row.y)));
  };
  std::size_t next = first;
  for (std::size_t i = options.FirstRow; i < rows.size(); ++i) {
    if (next < records.size() && off(records[next], rows[i]) <= tolerance) {
      const bool last = i + 1 == rows.size();
      // The first row is exempt because it is paired with the jump before the first stitch, when
      // there is one.
      if (i > options.FirstRow && records[next].Style != 0 && !(last && options.LastRowMayBeAJump))
        return ::testing::AssertionFailure() << "row " << i << " is no stitch in the design";
      ++next;
      continue;
    }
    // The first row fits by construction, its offset being the one taken out, so i is past
    // FirstRow here and rows[i - 1] exists.
    const bool close = std::max(std::abs(rows[i].x - rows[i - 1].x), std::abs(rows[i].y - rows[i - 1].y)) <=
                       options.MergeMm + 1e-9;
    // A merged row uses up no record: next stays, and the following row is tried against the same
    // one.
    if (i > options.FirstRow && close && off(records[next - 1], rows[i]) <= tolerance) continue;
    if (next >= records.size()) return ::testing::AssertionFailure() << "no record for row " << i;
    return ::testing::AssertionFailure() << "row " << i << " (" << rows[i].x << ", " << rows[i].y
                                         << ") is off record " << next + 1 << " by " << off(records[next], rows[i])
                                         << " mm";
  }
  for (std::size_t j = next; j < records.size(); ++j) {
    if (records[j].Style != 1) return ::testing::AssertionFailure() << "record " << j + 1 << " after the rows is no jump";
  }
  return ::testing::AssertionSuccess();
}
