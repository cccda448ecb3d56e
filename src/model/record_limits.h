#pragma once
// The most records of one kind (stitches, points, lines, knots) that one read
// may give: far beyond any real pattern, yet low enough that a damaged file
// cannot make a read run for minutes or take gigabytes. Readers check their
// counts against it before they allocate or loop.
#include <cstdint>
#include <stdexcept>

inline constexpr std::int32_t kMaxPatternRecords = 4'000'000;

// The widest and highest machine-embroidery or quilting design read, in
// tenths of a millimetre (a 16-bit size: 3.27 m).
inline constexpr std::int32_t kMaxDesignSide = 32767;
// The widest and highest DXF drawing read, in its own drawing units: one
// larger than a design may be up to this is drawn smaller to fit.
inline constexpr std::int32_t kMaxDrawingUnits = 32767;
// The farthest an embroidery stitch of such a design lies from its corner,
// in 0.05 mm; writers take positions in 0 .. kMaxDesignUnits.
inline constexpr std::int32_t kMaxDesignUnits = 2 * kMaxDesignSide;

// The program's own limit a read stopped at: such a file need not be
// damaged, and the loader says it is larger than the program reads.
enum class ReadLimit : std::uint8_t {
  kNone = 0,
  kRecords,     // more than kMaxPatternRecords records of one kind
  kDesignSide,  // a design wider or higher than kMaxDesignSide
  kDrawingUnits,  // a DXF drawing wider or higher than kMaxDrawingUnits
};

// Carried by a failure thrown at one of those limits, beside the standard
// type it is thrown as (which the readers' contracts name).
struct ReadLimitMark {
  ReadLimit Limit = ReadLimit::kNone;
};

template <class Failure>
class ReadLimitFailure final : public Failure, public ReadLimitMark {
 public:
  ReadLimitFailure(ReadLimit limit, const char* what) : Failure(what), ReadLimitMark{limit} {}
};

// Throws a Failure (std::length_error, std::out_of_range ...) marked with the
// limit.
template <class Failure>
[[noreturn]] void ThrowPastReadLimit(ReadLimit limit, const char* what) {
  throw ReadLimitFailure<Failure>(limit, what);
}

// Throws std::length_error, marked ReadLimit::kRecords, when `count` more
// records of one kind, after the `held` already read, would pass
// kMaxPatternRecords. A count the bytes left could not hold is the reader's
// own check.
inline void CheckRecordCount(std::int64_t count, std::int64_t held = 0) {
  if (count > kMaxPatternRecords - held)
    ThrowPastReadLimit<std::length_error>(ReadLimit::kRecords, "more records than a pattern may have");
}
