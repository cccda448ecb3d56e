/*
 * Turns stitch records and cross shapes into short texts that tests can compare and print on
 * failure. StitchRows builds on StitchRow, while NeedlePoints filters the records themselves.
 */
#include "conversion_test_support.h"

#include <cstdio>
#include <stdexcept>

std::string StitchRow(const PointStitch& s) {
  static const char* const kKinds[] = {"S", "J", "T2", "T3", "L4", "L5"};
  // The kind indexes the table, so values from 6 up must be caught before the lookup.
  const char* kind = s.Style < 6 ? kKinds[s.Style] : "?";
  char text[48];
  std::snprintf(text, sizeof text, "%s %d,%d b%d", kind, s.X, s.Y, s.ColorIndex);
  return text;
}

std::vector<std::string> StitchRows(const PatternModel& pattern) {
  std::vector<std::string> rows;
  for (const PointStitch& s : pattern.EmbroideryStitches) rows.push_back(StitchRow(s));
  return rows;
}

std::vector<std::string> PathRows(const CrossShape& shape, int corner) {
  std::vector<std::string> rows;
  // Path points count from 1, while corners count from 0.
  for (int k = 1; k <= shape.PointCount; ++k) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f,%.1f", shape.Point(corner, k).X, shape.Point(corner, k).Y);
    rows.push_back(text);
  }
  return rows;
}

CrossShape ShapeOf(const std::string& top_left, const std::string& top_right, const std::string& bottom_right,
                   const std::string& bottom_left, int repeats) {
  // The parser takes bottom-left before bottom-right, while this helper goes round clockwise.
  // Mixing them up would swap two paths.
  auto shape = ParseCrossShape(top_left, top_right, bottom_left, bottom_right, repeats);
  if (!shape) throw std::invalid_argument("test shape does not parse");
  return *shape;
}

std::vector<PointStitch> NeedlePoints(const PatternModel& pattern) {
  std::vector<PointStitch> points;
  for (const PointStitch& s : pattern.EmbroideryStitches)
    if (s.Style <= 1) points.push_back(s);
  return points;
}
