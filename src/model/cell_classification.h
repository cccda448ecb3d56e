#pragma once
// Which stitches a grid cell holds, from its four quarter colours and its
// form byte: one main stitch (CellKind) and the further parts in
// CellPartList(), which the caller reads right after the call.
#include <array>
#include <cstdint>

#include "model/stitch_records.h"

enum CellKind : std::int16_t {
  kCellEmpty = 0,
  kCellFull = 1,  // in the colour of quarter 0
  kCellThreeQuarter012 = 2,
  kCellThreeQuarter013 = 3,
  kCellThreeQuarter023 = 4,
  kCellThreeQuarter123 = 5,
  kCellHalfFalling = 6,  // quarters 0 and 3
  kCellHalfRising = 7,   // quarters 1 and 2
  kCellQuarter0 = 8,     // 8..11: quarter stitch in quarter 0..3
  kCellMixed = 12,       // every part is in CellPartList
  kCellPetite0 = 13,     // 13..16: petite stitch in quarter 0..3 (parts only)
  kCellFullRising = 17,  // full cross in the colour of quarter 1
};

// Bits of CellClassifyFlags.
enum CellClassifyFlags : std::int16_t {
  kQuartersAsThreeQuarters = 1,
  kIgnorePetites = 2,
  kHalvesAsFull = 4,
  kNoMerging = 8,
};

// Elements -1..4: [-1] 1 + the number of parts (0 for an empty cell), [0] the
// quarter presence mask, [1..] the parts.
class CellParts {
 public:
  std::int16_t& operator[](int index) { return values_.at(static_cast<std::size_t>(index + 1)); }
  std::int16_t operator[](int index) const { return values_.at(static_cast<std::size_t>(index + 1)); }
  void Clear() { values_.fill(0); }
  // Appends a part and counts it in element -1.
  void Add(std::int16_t kind);

 private:
  std::array<std::int16_t, 6> values_{};
};

// The program's one part list.
CellParts& CellPartList();

// Bit n set when quarter n is not empty; also stored in CellPartList()[0].
std::int16_t QuarterPresenceMask(const StitchCell& cell);

// Applies flag bits 1 (quarter to three-quarter, unless bit 8) and 4 (half
// to full) to a kind.
std::int16_t RemapStitchKind(std::int16_t kind, std::int16_t flags);

// The main stitch of the cell; rebuilds CellPartList().
std::int16_t ClassifyCellStitches(const StitchCell& cell, std::int16_t flags);
