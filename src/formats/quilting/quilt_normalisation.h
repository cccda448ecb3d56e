#pragma once
// The frame every quilting reader shares: the extents of the path while it
// is read, the one way a point enters the path, the conversion of inches to
// micrometres and the last step, NormalizeQuiltDesign, which moves the path
// to the origin and sizes the design in 0.1 mm cells.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/numbers.h"
#include "model/pattern_model.h"
#include "model/record_limits.h"

// The smallest and largest X and Y of the points read so far, in
// micrometres of the file's coordinate system. A path without a point keeps
// its start values, whose span no design can have.
struct QuiltExtents {
  static constexpr std::int32_t kStartMinimum = 1'000'000'000;
  static constexpr std::int32_t kStartMaximum = -1'000'000'000;
  std::int32_t MinX = kStartMinimum;
  std::int32_t MaxX = kStartMaximum;
  std::int32_t MinY = kStartMinimum;
  std::int32_t MaxY = kStartMaximum;

  void Widen(std::int32_t x, std::int32_t y) {
    MinX = std::min(MinX, x);
    MaxX = std::max(MaxX, x);
    MinY = std::min(MinY, y);
    MaxY = std::max(MaxY, y);
  }
};

// Points of one read. Arcs, repeats and lines that repeat a motion multiply
// points, so a hostile file could ask for any number of them.
inline constexpr std::int32_t kMaxQuiltPoints = kMaxPatternRecords;

// Sets the reader's variant and marks the design as a quilting path.
void StartQuiltRead(PatternModel& pattern, std::int16_t variant);

// Throws std::length_error unless `more` further points stay within
// kMaxQuiltPoints (marked ReadLimit::kRecords when `more` is not negative);
// readers ask before they allocate or loop.
void CheckQuiltPointRoom(const PatternModel& pattern, std::int64_t more);

// Reserves room for the points a text of `bytes` bytes holds when its point
// lines are short, within kMaxQuiltPoints, so that a text reader does not
// grow the list a point at a time; room not written to stays address space.
void ReserveQuiltTextPoints(PatternModel& pattern, std::int64_t bytes);

// Appends a point and widens the extents; a jump also counts in
// QuiltJumpCount when `count_jump` is set. Throws std::length_error beyond
// kMaxQuiltPoints.
inline void AppendQuiltPoint(PatternModel& pattern, QuiltExtents& extents, std::int32_t x, std::int32_t y,
                             bool jump = false, bool count_jump = false) {
  if (pattern.QuiltPointCount() >= kMaxQuiltPoints) [[unlikely]]
    CheckQuiltPointRoom(pattern, 1);
  pattern.QuiltPoints.Add(QuiltPoint{x, y, static_cast<std::uint8_t>(jump ? 1 : 0)});
  if (jump && count_jump) ++pattern.QuiltJumpCount;
  extents.Widen(x, y);
}

// Throws the std::overflow_error of a coordinate beyond 32 bits.
[[noreturn]] void ThrowCoordinateOverflow();

// A value already offset by the added half, rounded to the nearest integer
// with halves to even; throws std::overflow_error outside 32 bits (and for
// a value that is not a number). Inline: every coordinate passes here.
inline std::int32_t RoundToMicrometres(double value) {
  // Checked before rounding, which needs a value within 64 bits.
  if (!(std::fabs(value) < 4294967296.0)) [[unlikely]]
    ThrowCoordinateOverflow();
  const std::int64_t rounded = RoundHalfEven(value);
  if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max())
      [[unlikely]]
    ThrowCoordinateOverflow();
  return static_cast<std::int32_t>(rounded);
}

// Inches to micrometres: v x 25400 + 0.5 for X and v x (-25400) + 0.5 for
// Y, which turns the files' upward Y axis into the model's downward one.
inline std::int32_t InchesToMicrometresX(double inches) { return RoundToMicrometres(inches * 25400 + 0.5); }
inline std::int32_t InchesToMicrometresY(double inches) { return RoundToMicrometres(inches * -25400 + 0.5); }

// Moves the path so that its top-left corner is (0, 0), sizes the design in
// 0.1 mm (a virtual grid; fabric count 254) and gives it its one thread,
// DMC 310. Throws std::overflow_error when a side comes out beyond 16 bits
// (marked ReadLimit::kDesignSide) or below 0, which a path without a point
// always does. The extents are left as they were.
void NormalizeQuiltDesign(PatternModel& pattern, const QuiltExtents& extents);
