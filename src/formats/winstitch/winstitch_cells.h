#pragma once
// How WinStitch files describe a chart cell, both ways: a cell code of two
// colours and a type (charts before version 3.00, and motifs), or the values
// of up to three layers (version 3.00 charts); and the two grid blocks of the
// chart file that hold them.
//
// Quarters are TL, TR, BL, BR (StitchCell's TopLeft .. BottomRight). A code
// places:
//   type 0  a on all four quarters (also a = 0, which empties the cell)
//   type 1  a alone TL BL BR; b alone TL TR BR; both TL BL BR = a, TR = b
//   type 2  a alone TL TR BL; b alone TR BL BR; both TL TR BL = a, BR = b
// Writing a cell keeps what the code can say and drops the rest: half,
// quarter, petite and mixed stitches that the classification flags leave
// as they are become empty cells.
#include <array>
#include <cstdint>
#include <string>

#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// A cell of a code-based file. Colours are whole numbers, since a motif
// writes them as decimal text; only types 0, 1 and 2 place anything.
struct UrsaCellCode {
  std::int64_t A = 0;
  std::int64_t B = 0;
  std::int64_t Type = 0;
  friend bool operator==(const UrsaCellCode&, const UrsaCellCode&) = default;
};

enum UrsaCellType : std::int64_t {
  kCellTypeFull = 0,
  kCellTypeFallingDiagonal = 1,  // three-quarters on the TL-BR diagonal
  kCellTypeRisingDiagonal = 2,   // three-quarters on the TR-BL diagonal
};

// The layers of a version 3.00 row record (UrsaGridLayer).
enum UrsaGridLayer : std::int16_t {
  kLayerFull = 1,    // palette index of a full cross
  kLayerSecond = 2,  // palette index of a second colour
  kLayerPlace = 3,   // where the second colour goes
};
// Values of the place layer.
inline constexpr std::uint8_t kPlaceTopRight = 1;
inline constexpr std::uint8_t kPlaceBottomRight = 2;

// Rows a fixed column has room for.
inline constexpr int kFixedColumnRows = 1000;
inline constexpr int kFixedColumnBytes = kFixedColumnRows * 3;

// The colours a read places, marked while decoding and applied to the
// palette's UsageFlags afterwards.
using UrsaColorUse = std::array<std::uint8_t, 256>;

// Applies the code to the cell's quarters and marks each colour it writes
// in `use` (bit kUsedByCells). Returns false when the code places nothing
// (another type; type 1 or 2 without a colour, or with a negative one).
// Throws FieldError for a colour it would write that is outside 0..255.
bool DecodeUrsaCellCode(const UrsaCellCode& code, StitchCell& cell, UrsaColorUse& use);

// Ors the marks into the palette's UsageFlags.
void ApplyUrsaColorUse(PatternModel& pattern, const UrsaColorUse& use);

// The classification flags of a written cell: petites count as quarters;
// with the export options CvQuaPCS quarters become three-quarters and with
// CvHlfPCS halves become full crosses.
std::int16_t UrsaClassifyFlags();

// The code of a cell as a written file gives it.
UrsaCellCode EncodeUrsaCellCode(const StitchCell& cell, std::int16_t flags);

// The three layer values of a cell and which layers it sets (also where the
// value it sets is 0).
struct UrsaCellLayers {
  std::array<std::uint8_t, 3> Value{};
  std::array<bool, 3> Used{};
};
UrsaCellLayers EncodeUrsaCellLayers(const StitchCell& cell, std::int16_t flags);

// Reads the fixed-column block into the pattern's grid (already allocated):
// a Long, then per column PatternHeight codes of three bytes and the padding
// up to 1000 rows. A chart of more than 1000 rows cannot be held this way
// and fails.
void ReadUrsaFixedColumns(PatternModel& pattern, PatternFile& file, UrsaColorUse& use);

// Reads the row records up to the end of the data: a row (0 first), a
// layer and one value per column and a spare byte each. A row beyond the
// grid ends the block; row -1 (the grid's unused row 0) places nothing.
void ReadUrsaRowRecords(PatternModel& pattern, PatternFile& file, UrsaColorUse& use);

// The blocks as the chart writer writes them. Throws FieldError for a grid
// the block cannot hold (more than 1000 rows in fixed columns).
void AppendUrsaFixedColumns(const PatternModel& pattern, std::int16_t flags, std::string& out);
void AppendUrsaRowRecords(const PatternModel& pattern, std::int16_t flags, std::string& out);
