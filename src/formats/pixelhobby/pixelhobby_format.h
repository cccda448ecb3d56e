#pragma once
// The layout of PixelHobby board files (PHD): a header, the colour records,
// the colour index list and one 16-bit pixel per board position, the board
// made of whole plates of 50 x 40 pixels. The reader and the writer both
// lay the file out from here.
#include <cstdint>
#include <string_view>

namespace pixelhobby {

inline constexpr std::string_view kMagic = "MDHP";

// Header kinds and version Longs of the two header versions.
inline constexpr std::int32_t kHeaderKindV1 = 4;
inline constexpr std::int32_t kHeaderKindV2 = 5;
inline constexpr std::int32_t kVersionFirstV1 = 0x00010007;
inline constexpr std::int32_t kVersionSecondV1 = 0x00010001;
inline constexpr std::int32_t kVersionFirstV2 = 0x00020000;
inline constexpr std::int32_t kVersionSecondV2 = 0x0001003C;

// A plate lies 50 pixels wide and 40 high; standing, the other way round.
inline constexpr int kPlateLong = 50;
inline constexpr int kPlateShort = 40;
inline constexpr std::int32_t kOrientationLying = 0;
inline constexpr std::int32_t kOrientationStanding = 1;

// Offsets of the fields (from 0).
inline constexpr int kVersionOffset = 12;
inline constexpr int kPlateSizeOffset = 20;
inline constexpr int kOrientationOffset = 36;
inline constexpr int kPlatesOffset = 40;
inline constexpr int kReservedAfterPlates = 260;  // 48..307
inline constexpr int kColourCountOffset = 388;
inline constexpr int kColourRecordsOffset = 392;
inline constexpr int kBoardFileFixedBytes = 1693;  // header, colour count and trailer

// Fields the reader passes over.
inline constexpr int kAfterVersionKind = 8;  // header kind and a reserved Long
inline constexpr int kAfterPlateSize = 8;    // two Longs 10
inline constexpr int kBeforeColourCount = kColourCountOffset - (kPlatesOffset + 8);
static_assert(kBeforeColourCount == 340);

// A colour record: Long 1, byte 1, the colour number, the colour.
inline constexpr int kRecordLead = 5;
inline constexpr int kColourNumberLength = 61;
inline constexpr int kColourRecordSize = kRecordLead + kColourNumberLength + 4;
static_assert(kColourRecordSize == 70);
inline constexpr int kIndexEntrySize = 2;

// The written Longs after the plates: at 308 and 312, and eight from 356.
inline constexpr std::int32_t kHeaderLongs308[] = {100, 1};
inline constexpr std::int32_t kHeaderLongs356[] = {0, 72, 14, 0, 1, 0, 460, 1};
inline constexpr int kZeroLongs324 = 6;
inline constexpr std::int32_t kPlateLongs28[] = {10, 10};

// A pixel: bit 9 marks a pixel, the low byte is its colour record (0-based).
inline constexpr std::uint16_t kPixelBit = 0x200;
inline constexpr int kPixelSize = 2;

inline constexpr int kTrailerBytes = 1301;

// The colours a board holds: the records' index is one byte.
inline constexpr int kMaxColourRecords = 255;

// The Pattern Maker brand byte of PixelHobby colours.
inline constexpr std::uint8_t kPixelHobbyBrand = 82;

// The board's sides, in pixels, a reader takes.
inline constexpr int kMaxBoardSide = 4000;

// Every board reads as this many cells per inch.
inline constexpr std::int16_t kBoardFabricCount = 10;

}  // namespace pixelhobby
