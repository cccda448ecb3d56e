#pragma once
// The most records of one kind (stitches, points, lines, knots) that one read
// may give: far beyond any real pattern, yet low enough that a damaged file
// cannot make a read run for minutes or take gigabytes. Readers check their
// counts against it before they allocate or loop.
#include <cstdint>

inline constexpr std::int32_t kMaxPatternRecords = 4'000'000;
