#pragma once
// Layout of StitchCraft pattern files (.scc), shared by the reader and the
// writer. Offsets are zero-based file offsets, as the offsets stored in the
// header are; a ByteReader position is one more.
#include <cstdint>
#include <string_view>

namespace scc {

// Header text fields, 16 characters each.
inline constexpr int kTextFieldSize = 16;
inline constexpr std::int64_t kProductMarkAt = 0;
inline constexpr std::int64_t kVersionAt = 16;
inline constexpr std::int64_t kKindAt = 32;
inline constexpr std::string_view kProductMark = "StitchCraft";
inline constexpr std::string_view kOlderProductMark = "CraftedSoftware";
inline constexpr std::string_view kKindPrefix = "SCC";

// Header numbers.
inline constexpr std::int64_t kWidthAt = 52;
inline constexpr std::int64_t kHeightAt = 54;
inline constexpr std::int64_t kBackStitchCountAt = 56;
inline constexpr std::int64_t kColorCountAt = 80;
inline constexpr std::int64_t kExtraRecordCountAt = 90;
inline constexpr std::int64_t kShapeMarkCountAt = 92;
inline constexpr std::int64_t kColorBlockCountAt = 94;
inline constexpr std::int64_t kUsedColorCountAt = 98;
inline constexpr std::int64_t kFabricColorAt = 168;

// The offset table: fifteen Longs, of which the reader uses three.
inline constexpr std::int64_t kOffsetTableAt = 172;
inline constexpr int kOffsetTableLongs = 15;
inline constexpr std::int64_t kGridOffsetAt = 172;
inline constexpr std::int64_t kColorOffsetAt = 176;  // written, not read
inline constexpr std::int64_t kColorBlockOffsetAt = 180;
inline constexpr std::int64_t kBackStitchOffsetAt = 188;
inline constexpr std::int64_t kShapeMarkOffsetAt = 192;  // written, not read
// Where the writer stores the end of its data and the file length.
inline constexpr std::int64_t kEndOfDataAt[] = {196, 200, 204, 216, 224};
inline constexpr std::int64_t kFileLengthAt[] = {208, 220, 316};

// Fabric.
inline constexpr std::int64_t kFabricCountXAt = 278;  // Single, stitches per 10 cm
inline constexpr std::int64_t kFabricCountYAt = 282;
inline constexpr std::int64_t kFabricKindAt = 286;
inline constexpr std::int64_t kFabricMakerAt = 287;
inline constexpr std::int64_t kFabricColorNameAt = 288;
inline constexpr int kFabricColorNameSize = 10;
// Stitches per 10 cm to per inch: the files' own factor, not 2.54.
inline constexpr double kCentimetresPerInch = 2.5404;

// The writer's header ends here and its grid starts.
inline constexpr std::int64_t kHeaderSize = 322;

// Records.
inline constexpr int kGridValueSize = 2;
inline constexpr int kColorRecordSize = 32;
inline constexpr int kFlossNumberSize = 8;
inline constexpr int kBackStitchRecordSize = 16;
inline constexpr int kShapeMarkRecordSize = 16;
inline constexpr int kExtraRecordSize = 16;
inline constexpr int kColorBlockRecordSize = 64;
inline constexpr int kBlockNameAt = 18;  // within a colour-block record
inline constexpr int kBlockNameSize = 32;

// Symbols are stored as this base plus the character code.
inline constexpr std::int32_t kSymbolBase = 0x4E00;
// The writer's symbols: this base plus the palette index.
inline constexpr std::int16_t kWrittenSymbolBase = 20000;

// Shape codes: these two are rectangles, any other an ellipse.
inline constexpr std::int16_t kRectangleCode = 912;
inline constexpr std::int16_t kOtherRectangleCode = 913;
inline constexpr std::int16_t kEllipseCode = 914;

// The versions read; any other is recognised and left unread.
inline constexpr std::string_view kReadVersions[] = {"4.0.0.5", "3.30.10", "3.30.02", "3.00"};
inline constexpr std::string_view kWrittenVersion = "Version  3.00";
inline constexpr std::string_view kWrittenKind = "SCC File";

// The writer's fabric: kind Aida, maker Generic.
inline constexpr std::uint8_t kWrittenFabricKind = 121;
inline constexpr std::uint8_t kWrittenFabricMaker = 251;

// Counts are 16-bit in the header.
inline constexpr std::int32_t kMaxCount = 32767;

}  // namespace scc
