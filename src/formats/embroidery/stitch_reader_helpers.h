#pragma once
// The shared middle and end of every machine-embroidery stitch reader: the
// pen that sums relative moves, the extents it sweeps, the rule that turns a
// decoded point into a record, grouping by colour and the colour tail that
// completes the palette and normalises the design.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "model/pattern_model.h"
#include "model/record_limits.h"

struct StitchPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Smallest and largest position after a move, in the file's units. A design
// without a position keeps a minimum above its maximum.
struct StitchExtents {
  std::int32_t MinX = 0;
  std::int32_t MaxX = 0;
  std::int32_t MinY = 0;
  std::int32_t MaxY = 0;
  bool IsEmpty() const { return MaxX < MinX || MaxY < MinY; }
};

// Where most readers start the extents: a minimum above any position and a
// maximum of 0, so that the first position sets the minimum.
inline constexpr std::int32_t kExtentsMinimumStart = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kExtentsMaximumStart = 0;
// Where the readers of absolute positions (PLT, THR, DXF) start the
// maximum: below any position, so that the extents are the points' own and
// a design far below or left of the origin does not reach out to it.
inline constexpr std::int32_t kExtentsMaximumOfPoints = std::numeric_limits<std::int32_t>::min();

// The pen of the stitch file being decoded. The readers leave the values of
// their last file in the program-wide instance for the writers that share
// them; a writer resets them before use.
struct StitchReadState {
  StitchPosition PenPosition;
  StitchExtents DesignExtents;

  // Pen at the origin, extents from `minimum` to `maximum` on both axes.
  void Start(std::int32_t minimum, std::int32_t maximum);
};

StitchReadState& StitchRead();

// Throws the failure of the two below: 0 std::overflow_error (pen beyond 32
// bits), 1 std::out_of_range (position beyond 16 bits), both marked
// ReadLimit::kDesignSide, 2 std::out_of_range (colour beyond 255).
[[noreturn]] void ThrowStitchError(int kind);

// The farthest from its origin that a file of absolute coordinates (PLT,
// THR, DXF) may place a point, in 0.1 mm: a design is judged by its size,
// not by where it lies, and sums and differences of two such positions
// still fit 32 bits.
inline constexpr std::int32_t kFarthestFilePosition = 1 << 29;

// A coordinate in 0.1 mm, already rounded, as a position. Throws
// std::out_of_range for NaN, and one marked ReadLimit::kDesignSide beyond
// kFarthestFilePosition either way.
std::int32_t FilePosition(double tenths);

// Both run once per record of every stitch file, hence inline.

// Moves the pen and widens the extents by the new position (the start
// position itself never enters them); false, with the pen where the move
// left it, when the pen leaves the 32-bit range.
inline bool MovePen(StitchPosition& pen, StitchExtents& e, std::int32_t dx, std::int32_t dy) {
  if (__builtin_add_overflow(pen.x, dx, &pen.x) || __builtin_add_overflow(pen.y, dy, &pen.y)) return false;
  e.MinX = std::min(e.MinX, pen.x);
  e.MaxX = std::max(e.MaxX, pen.x);
  e.MinY = std::min(e.MinY, pen.y);
  e.MaxY = std::max(e.MaxY, pen.y);
  return true;
}

// MovePen on the read's state; throws std::overflow_error when the pen
// leaves the 32-bit range.
inline void MoveStitchPosition(StitchReadState& state, std::int32_t dx, std::int32_t dy) {
  if (!MovePen(state.PenPosition, state.DesignExtents, dx, dy)) ThrowStitchError(0);
}

// Throws std::length_error (ReadLimit::kRecords) when the design already
// holds as many points as a design may have; every reader asks before it
// appends one.
inline void CheckStitchRoom(const PatternModel& pattern) {
  if (pattern.EmbroideryStitchCount() >= kMaxPatternRecords) [[unlikely]]
    CheckRecordCount(1, pattern.EmbroideryStitchCount());
}

// The checks of the record rule on a point it stores: the failure of
// ThrowStitchError for a position outside 16 bits (1) or a colour outside
// 0..255 (2), else kStoredPoint.
inline constexpr int kStoredPoint = -1;
inline int DecodedPointFailure(const StitchPosition& pen, int color) {
  constexpr std::int32_t kLow = std::numeric_limits<std::int16_t>::min();
  constexpr std::int32_t kHigh = std::numeric_limits<std::int16_t>::max();
  if (pen.x < kLow || pen.x > kHigh || pen.y < kLow || pen.y > kHigh) return 1;
  if (color < 0 || color > PatternModel::kMaxColors) return 2;
  return kStoredPoint;
}

// The record rule: appends the pen position as a stitch or a jump of
// `color` unless the last record already lies there. Throws
// std::out_of_range for a position outside 16 bits or a colour outside
// 0..255, std::length_error beyond kMaxPatternRecords points.
inline void AppendDecodedPoint(PatternModel& pattern, const StitchReadState& state, int color, bool jump) {
  const StitchPosition& pen = state.PenPosition;
  const PointStitch& last = pattern.EmbroideryStitches[pattern.EmbroideryStitchCount()];
  if (last.X == pen.x && last.Y == pen.y) return;
  if (const int failure = DecodedPointFailure(pen, color); failure != kStoredPoint) ThrowStitchError(failure);

  PointStitch stitch;
  stitch.X = static_cast<std::int16_t>(pen.x);
  stitch.Y = static_cast<std::int16_t>(pen.y);
  stitch.ColorIndex = static_cast<std::uint8_t>(color);
  stitch.Style = jump ? 1 : 0;
  CheckStitchRoom(pattern);
  pattern.EmbroideryStitches.Add(stitch);
  if (jump) {
    ++pattern.EmbroideryJumpCount;
  } else {
    // Stored only when it changes: a byte store may alias anything and would
    // make every later record reload the list.
    std::uint8_t& usage = pattern.Palette[static_cast<std::size_t>(color)].UsageFlags;
    if (usage != kUsedByMachineStitches) usage = kUsedByMachineStitches;
  }
}

// Reorders the stitches colour by colour (1..ColorCount), keeping the order
// within a colour. Records of a colour outside that range are dropped.
void GroupStitchesByColor(PatternModel& pattern);

// Lowers ColorCount when its last colour received no stitch.
void DropUnusedLastColor(PatternModel& pattern);

// Where a reader's colour tail departs from the common one.
struct ColourTailOptions {
  // Off for formats whose own colour table stands (PCS, PCD, PCQ).
  bool UseCompanions = true;
  // A thread number already given (by a .00o companion) stands.
  bool KeepFlossNumbers = false;
};

// The colour tail: the design worksheet beside `design_path`, else the
// colour companions and the custom brand for entries without one; symbol
// font and code for every colour; then the normalisation (y_down: the file's
// Y axis grows downward). Returns IsPatternSizeValid.
bool CompleteStitchDesign(PatternModel& pattern, StitchReadState& state, const std::string& design_path,
                          bool y_down, const ColourTailOptions& options = {});
