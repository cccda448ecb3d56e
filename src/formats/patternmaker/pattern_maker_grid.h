#pragma once
// The stitch grid of a Pattern Maker file and the extra cell records after
// it: plain 16-bit cell codes up to version 4.11, scrambled streams of
// 32-bit words in 4.12 (two codes a word) and 5.x (one code a word).
#include <array>
#include <cstdint>

#include "base/bit_operations.h"
#include "formats/patternmaker/pattern_maker_head.h"

// The descrambling of the 4.12 and 5.x grids: a mask and a running sum, both
// set up from the file's four key words and stepped after every word.
class GridDescrambler {
 public:
  explicit GridDescrambler(const std::array<std::uint32_t, 4>& key);
  // The plain word of the next scrambled word of the stream.
  std::uint32_t Next(std::uint32_t word) {
    const std::uint32_t plain = word ^ sum_ ^ mask_;
    const int count = rotations_[static_cast<std::size_t>(position_)];
    if (count != 0) mask_ = RotateLeftLong(mask_, count);
    position_ = (position_ + 1) & 15;
    sum_ = AddUnsignedLong(sum_, step_);
    return plain;
  }

 private:
  std::uint32_t mask_;
  std::uint32_t sum_;
  std::uint32_t step_;
  std::array<std::uint8_t, 16> rotations_{};
  int position_ = 0;
};

// Reads the grid from the position the head read left, then the extra cell
// records, and leaves the position after the records. Throws FieldError on
// a damaged grid.
void ReadPatternMakerGrid(PatternModel& pattern, PatternFile& file, const PatternMakerRead& read);
