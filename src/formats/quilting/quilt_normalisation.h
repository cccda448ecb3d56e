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

// Where the points of the path lie while it is read, in micrometres of the
// file's coordinate system (Y down). The file's numbers are kept in 64 bits
// and the extents start from the first point, so a design is judged by its
// size wherever the file places it. The points themselves are held in 32
// bits from the first point (OriginX, OriginY), which every point of a
// design the program reads lies far closer to.
struct QuiltExtents {
  bool HasPoint = false;
  std::int64_t OriginX = 0;
  std::int64_t OriginY = 0;
  std::int64_t MinX = 0;
  std::int64_t MaxX = 0;
  std::int64_t MinY = 0;
  std::int64_t MaxY = 0;

  void Widen(std::int64_t x, std::int64_t y) {
    if (!HasPoint) [[unlikely]] {
      HasPoint = true;
      OriginX = MinX = MaxX = x;
      OriginY = MinY = MaxY = y;
      return;
    }
    MinX = std::min(MinX, x);
    MaxX = std::max(MaxX, x);
    MinY = std::min(MinY, y);
    MaxY = std::max(MaxY, y);
  }

  // Where a point of the path lies in the file's coordinate system.
  std::int64_t FileX(const QuiltPoint& point) const { return OriginX + point.X; }
  std::int64_t FileY(const QuiltPoint& point) const { return OriginY + point.Y; }
};

// The farthest from its file's origin a coordinate may lie, in micrometres:
// beyond any place a file gives a design, and the difference of two such
// coordinates still fits 64 bits.
inline constexpr std::int64_t kFarthestQuiltCoordinate = std::int64_t{1} << 62;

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

// Throws the std::overflow_error, marked ReadLimit::kDesignSide, of a point
// farther from the first point than 32 bits hold: the design is then wider
// or higher than the program reads.
[[noreturn]] void ThrowPointTooFar();

// A point's offset from the first point, held in 32 bits.
inline std::int32_t HeldOffset(std::int64_t offset) {
  if (offset < std::numeric_limits<std::int32_t>::min() || offset > std::numeric_limits<std::int32_t>::max())
      [[unlikely]]
    ThrowPointTooFar();
  return static_cast<std::int32_t>(offset);
}

// Appends a point given in the file's coordinate system and widens the
// extents; a jump also counts in QuiltJumpCount when `count_jump` is set.
// Throws std::length_error beyond kMaxQuiltPoints.
inline void AppendQuiltPoint(PatternModel& pattern, QuiltExtents& extents, std::int64_t x, std::int64_t y,
                             bool jump = false, bool count_jump = false) {
  if (pattern.QuiltPointCount() >= kMaxQuiltPoints) [[unlikely]]
    CheckQuiltPointRoom(pattern, 1);
  extents.Widen(x, y);
  pattern.QuiltPoints.Add(QuiltPoint{HeldOffset(x - extents.OriginX), HeldOffset(y - extents.OriginY),
                                     static_cast<std::uint8_t>(jump ? 1 : 0)});
  if (jump && count_jump) ++pattern.QuiltJumpCount;
}

// Throws the std::overflow_error of a coordinate beyond
// kFarthestQuiltCoordinate.
[[noreturn]] void ThrowCoordinateOverflow();

// A value already offset by the added half, rounded to the nearest integer
// with halves to even; throws std::overflow_error beyond
// kFarthestQuiltCoordinate (and for a value that is not a number). Inline:
// every coordinate passes here.
inline std::int64_t RoundToMicrometres(double value) {
  // Checked before rounding, which needs a value within 64 bits.
  if (!(std::fabs(value) < static_cast<double>(kFarthestQuiltCoordinate))) [[unlikely]]
    ThrowCoordinateOverflow();
  return RoundHalfEven(value);
}

// Inches to micrometres: v x 25400 + 0.5 for X and v x (-25400) + 0.5 for
// Y, which turns the files' upward Y axis into the model's downward one.
inline std::int64_t InchesToMicrometresX(double inches) { return RoundToMicrometres(inches * 25400 + 0.5); }
inline std::int64_t InchesToMicrometresY(double inches) { return RoundToMicrometres(inches * -25400 + 0.5); }

// Moves the path so that its top-left corner is (0, 0), sizes the design in
// 0.1 mm (a virtual grid; fabric count 254) and gives it its one thread,
// DMC 310. Throws std::overflow_error when a side comes out beyond 16 bits
// (marked ReadLimit::kDesignSide) or the path has no point. The extents
// are left as they were.
void NormalizeQuiltDesign(PatternModel& pattern, const QuiltExtents& extents);
