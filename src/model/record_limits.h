#pragma once
// The most records of one kind (stitches, points, lines, knots) that one read
// may give: far beyond any real pattern, yet low enough that a damaged file
// cannot make a read run for minutes or take gigabytes. Readers check their
// counts against it before they allocate or loop.
#include <cstdint>
#include <stdexcept>

inline constexpr std::int32_t kMaxPatternRecords = 4'000'000;

// Throws std::length_error when `count` more records of one kind, after the
// `held` already read, would pass kMaxPatternRecords. A count the bytes left
// could not hold is the reader's own check.
inline void CheckRecordCount(std::int64_t count, std::int64_t held = 0) {
  if (count > kMaxPatternRecords - held) throw std::length_error("more records than a pattern may have");
}
