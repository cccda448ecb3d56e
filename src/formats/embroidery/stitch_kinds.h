#pragma once
// The kinds of a design's stitches (the Style byte of its PointStitch): 0
// sews; 1 is a jump; 2 and 3 are the trim markers of a converted chart's
// tie-off, a jump out and one back; 4 and 5 are its lock stitches.
#include <cstdint>

#include "model/stitch_records.h"

inline constexpr std::uint8_t kStitchJump = 1;
inline constexpr std::uint8_t kTrimMarkerOut = 2;
inline constexpr std::uint8_t kTrimMarkerBack = 3;

// Whether the record only moves the needle: a jump or a trim marker.
inline bool MovesOnly(const PointStitch& s) { return s.Style >= kStitchJump && s.Style <= kTrimMarkerBack; }
