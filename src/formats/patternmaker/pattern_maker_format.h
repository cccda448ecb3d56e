#pragma once
// Constants of the Pattern Maker pattern files (PAT and XSD share one
// layout): version words, the version classes, record sizes and the lengths
// of the blocks between the header and the stitch grid. The reader and the
// writer of version 4.07 both lay the file out from here.
#include <cstdint>

namespace patternmaker {

// The third Int16 of every file.
inline constexpr std::int16_t kMagic = 20916;

// Version words: the major version in the high byte, the hundredths in the
// low byte.
inline constexpr std::uint16_t kVersion306 = 0x0306;
inline constexpr std::uint16_t kVersion308 = 0x0308;
inline constexpr std::uint16_t kVersion407 = 0x0407;
inline constexpr std::uint16_t kVersion411 = 0x040B;
inline constexpr std::uint16_t kVersion412 = 0x040C;
inline constexpr std::uint16_t kVersion515 = 0x050F;
inline constexpr std::uint16_t kVersion516 = 0x0510;

// The versions fall into three layouts.
enum class VersionClass { kV3, kV4, kV5 };

// Header.
inline constexpr int kV5HeaderReserved = 8;       // after the magic word, V5
inline constexpr int kLaterHeaderReserved = 727;  // before the width, versions after 4.07
inline constexpr int kWideWidthLimit = 999;       // a larger first width is followed by...
inline constexpr int kWideWidthSkip = 725;        // ...this many bytes and the real width
inline constexpr int kHeaderReservedV3V4 = 2;     // before the colour count
inline constexpr int kHeaderReservedV5 = 6;

// Palette records.
inline constexpr std::uint8_t kBlendBrand = 252;  // brand byte of a blended colour (V4, V5)
inline constexpr int kPaletteReservedV5 = 2;      // in front of a V5 record
inline constexpr int kFlossNumberLength = 11;
inline constexpr int kFlossNameLengthV3 = 21;
inline constexpr int kFlossNameLength = 41;
inline constexpr int kRecordTailV4 = 54;
inline constexpr int kRecordTailV5 = 64;
inline constexpr int kRecordSizeV3 = 1 + 2 + kFlossNameLengthV3 + 4;
inline constexpr int kRecordSizeV4 = 1 + kFlossNumberLength + kFlossNameLength + 4 + kRecordTailV4;
inline constexpr int kRecordSizeV5 = kPaletteReservedV5 + kRecordSizeV4 - kRecordTailV4 + kRecordTailV5;
static_assert(kRecordSizeV3 == 28 && kRecordSizeV4 == 111 && kRecordSizeV5 == 123);

// The tail of a blended colour: reserved, brand and number of thread 1,
// brand and number of thread 2, reserved, the two strand counts, reserved.
inline constexpr int kBlendTailLead = 2;
inline constexpr int kBlendTailMiddle = 24;
inline constexpr int kBlendTailEndV4 = 2;
inline constexpr int kBlendTailEndV5 = 12;
static_assert(kBlendTailLead + 2 * (1 + kFlossNumberLength) + kBlendTailMiddle + 2 + kBlendTailEndV4 ==
              kRecordTailV4);
static_assert(kBlendTailLead + 2 * (1 + kFlossNumberLength) + kBlendTailMiddle + 2 + kBlendTailEndV5 ==
              kRecordTailV5);

// Blocks after the palette records.
inline constexpr int kColourOrderEntry = 2;  // per colour, every version
inline constexpr int kNoteSlotsV4 = 5;       // note strings per colour
inline constexpr int kNoteSlotsV5 = 9;
inline constexpr int kStrandValues = 4;      // Int16 strand values per colour
inline constexpr int kStrandTailV4 = 2;
inline constexpr int kStrandTailV5 = 8;
inline constexpr int kColourSlotsV4 = 150;   // entries of the slot tables
inline constexpr int kColourSlotsV5 = 240;
inline constexpr int kColourSlotSize = 10;
inline constexpr int kLineStyleLead = 6;     // a line style record: lead, Int16 code, tail
inline constexpr int kLineStyleTail = 2;
inline constexpr int kFurtherSlotTablesV5 = kColourSlotsV5 * (4 + 4 * 10 + 53);
static_assert(kFurtherSlotTablesV5 == 23280);
inline constexpr int kSymbolTailV4 = 8;      // after each colour's symbol code (none in V3)
inline constexpr int kSymbolTailV5 = 10;
inline constexpr int kSymbolFontLengthV3 = 21;
inline constexpr int kSymbolFontLength = 33;

// Version 3 goes on to the grid after these bytes.
inline constexpr int kV3TailBefore308 = 3151;
inline constexpr int kV3Tail308 = 3155;

// Versions 4 and 5: texts and the fabric.
inline constexpr int kTextsLeadV4 = 337 + 42 + 12;
inline constexpr int kTextsLeadV5 = 347 + 42 + 14;
inline constexpr int kTextLength = 41;  // fabric colour name, title, author, company
inline constexpr int kFabricColourTailV4 = 54;
inline constexpr int kFabricColourTailV5 = 64;
inline constexpr int kCopyrightLength = 201;
inline constexpr int kNotesLength = 2049;
inline constexpr int kNotesTail = 6;
inline constexpr int kFabricNameLength = 31;
inline constexpr int kFabricNameTailV4 = 20 + 144;
inline constexpr int kFabricNameTailV5 = 32 + 184;
inline constexpr int kFabricStrandsTailV5 = 6;
inline constexpr int kStrandsTrailV4 = 10 + 32;
inline constexpr int kStrandsTrailV5 = 24 + 38;

// The block before the last reserved bytes: fixed in version 4; in version
// 5 an Int16 k starts k * 59 + 14 bytes (k included), then k * 105 + 6 follow.
inline constexpr int kVersionBlock407 = 2400 + 8;
inline constexpr int kVersionBlock411 = 2400 + 14;
inline constexpr int kVersionBlock412 = 5900 + 14;
inline constexpr int kV5BlockPerEntry = 59;
inline constexpr int kV5BlockBase = 14;
inline constexpr int kV5SecondPerEntry = 105;
inline constexpr int kV5SecondBase = 6;
inline constexpr int kBeforeGrid = 512;

// Version 4.12 has these bytes in front of the grid's key.
inline constexpr int kGridLead412 = 10500;

// Extra cell records after the grid: Int16 stitch flags, six colour bytes,
// reserved bytes.
inline constexpr int kExtraCellRecordSize = 9;
inline constexpr int kExtraCellRecordSizeV5 = 10;

// Codes of the plain grid: a full cross is its palette index minus 1.
inline constexpr std::uint16_t kEmptyCellCode = 0x0F00;
inline constexpr std::uint16_t kCellRecordReference = 0x8000;  // + the record's 0-based number
inline constexpr int kMaxCellRecords = 0x7FFF;

// Stitch flags of an extra cell record and the colour each one takes: the
// half stitches c1 and c2, the quarters c3 to c6. Bit 64 is not read.
inline constexpr std::uint16_t kHalfFallingFlag = 1;
inline constexpr std::uint16_t kHalfRisingFlag = 2;
inline constexpr std::uint16_t kQuarterTopLeftFlag = 4;
inline constexpr std::uint16_t kQuarterBottomLeftFlag = 8;
inline constexpr std::uint16_t kQuarterTopRightFlag = 16;
inline constexpr std::uint16_t kQuarterBottomRightFlag = 32;
inline constexpr std::uint16_t kWrittenRecordFlag = 64;

// The lettering fonts of version 5: the table's lead, then per font two
// Int16 and 4 reserved bytes, the name, reserved bytes and three parts.
inline constexpr int kFontTableLead = 2;
inline constexpr int kFontRecordLead = 2 + 2 + 4;
inline constexpr int kFontNameLength = 256;
inline constexpr int kFontNameTail = 258;
inline constexpr int kFontParts = 3;
inline constexpr std::int16_t kPartPresent = 1;      // a part flag with part data after it
inline constexpr int kPartLead = 2 + 2;              // after the anchor: two Int16 not used...
inline constexpr int kPartReserved = 2;              // ...and reserved bytes before the entry count
inline constexpr int kFontPaddingBlock = 12;         // skipped while the next byte is 0...
inline constexpr int kFontPaddingTests = 2;          // ...at most this many times
inline constexpr int kMinFontRecordSize =
    kFontRecordLead + kFontNameLength + kFontNameTail + kFontParts * 2;

// Glyph entries: a mode word, then a segment or an outline; any other mode
// ends the part.
inline constexpr std::int16_t kGlyphSegment = 2;
inline constexpr std::int16_t kGlyphSegmentToo = 5;
inline constexpr std::int16_t kGlyphOutline = 3;
inline constexpr int kSegmentLead = 2;
inline constexpr int kSegmentTail = 2;
inline constexpr int kOutlineLead = 3;
inline constexpr int kOutlineMinSlots = 7;           // point slots of 4 bytes at least
inline constexpr int kPointSlotSize = 4;
inline constexpr double kOutlineScale = 0.0666;      // outline points to half cells
inline constexpr int kMaxPartSegments = 50;          // further entries are passed over
inline constexpr int kMaxPartOutlines = 50;

// Object records: an Int16 type (in version 5 two reserved bytes after it)
// and the record of the type.
inline constexpr int kObjectLeadV5 = 2;
inline constexpr std::int16_t kObjectKnot = 1;
inline constexpr std::int16_t kObjectLine = 2;
inline constexpr std::int16_t kObjectEnd = 3;
inline constexpr std::int16_t kObjectLettering = 4;
inline constexpr std::int16_t kObjectLineToo = 5;
inline constexpr std::int16_t kObjectBead = 6;
inline constexpr int kKnotReserved = 4;              // between the position and the colour
inline constexpr int kLetteringReserved = 3;         // between the colour and the position
inline constexpr int kBeadReserved = 3;              // after the colour byte
inline constexpr int kV3LineScale = 2;               // version 3 lines are in cells
inline constexpr int kMaxObjects = 0x7FFF;           // the header counts them in an Int16
inline constexpr int kEndBytes = 4;                  // zero bytes after the last object

}  // namespace patternmaker
