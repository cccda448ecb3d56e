#pragma once
// The fixed values of WinStitch chart, border and motif files: the texts
// that identify them, the sizes of their fields and records, and the kinds
// of their stitch records.
#include <cstdint>
#include <string_view>

namespace winstitch {

// A chart or border starts with a Long, then one of these 21 characters.
inline constexpr std::string_view kUrsaIdentification = "An Ursa Software File";
inline constexpr std::string_view kStudioIdentification = "X-Stitch Studio Chart";
inline constexpr int kIdentificationLength = 21;

// File versions x 100.
inline constexpr std::int32_t kVersion100 = 100;
inline constexpr std::int32_t kVersion300 = 300;

// The header: the Long at 0 (offset of the reserved Long before the colour
// count), the identification, the version Long, then the notes.
inline constexpr int kNotesLength = 512;
inline constexpr int kVersion2BlockLength = 150;  // after the notes of 2.00
inline constexpr int kVersion3SkippedLength = 50;  // then 50 reserved bytes
inline constexpr int kVersion3ReservedLength = 50;
inline constexpr int kCopyrightLength = 50;

// Records of the body.
inline constexpr int kBackStitchRecordSize = 18;
inline constexpr int kStitchRecordSize = 12;
inline constexpr int kPaletteRecordSize = 341;
// Palette records: the fabric's colour, then 337 bytes; a colour's fields.
inline constexpr int kFabricRecordRest = 337;
inline constexpr int kBrandFieldLength = 6;
inline constexpr int kNumberFieldLength = 14;
inline constexpr int kNameFieldLength = 50;
inline constexpr int kPaletteRecordTail = 257;
// Charts other than 3.00 hold palette records 0..99 whatever their count.
inline constexpr int kFixedPaletteBound = 99;
// What the writer stores in the reserved Long before the colour count.
inline constexpr std::int32_t kReservedValue = 34102;

// Kinds of stitch record (UrsaStitchKind).
enum UrsaStitchKind : std::int16_t {
  kKindFrenchKnot = 0,
  kKindBead = 1,
  kKindQuarter = 2,
  kKindUprightHalf = 3,
  kKindFlatHalf = 4,
  kKindFull = 5,
  kKindWide = 6,
  kKindTall = 7,
  kKindLarge = 8,
};

// The two motif versions: the first line, between double quotes.
inline constexpr std::string_view kMotifV1Identification = "Studio Motif V1";
inline constexpr std::string_view kMotifV2Identification = "Stitch Motif V2";
inline constexpr std::string_view kMotifTrue = "#TRUE#";
inline constexpr std::string_view kMotifFalse = "#FALSE#";

// The writers' versions: a chart of 1.00 or 3.00, a motif V1 or V2.
inline constexpr int kChartVersion100 = 1;
inline constexpr int kChartVersion300 = 2;
inline constexpr int kMotifV1 = 1;
inline constexpr int kMotifV2 = 2;

}  // namespace winstitch
