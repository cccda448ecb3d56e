#pragma once
// Constants of the program's own pattern format, UXS: a little-endian,
// complete record of the pattern model.
#include <cstdint>
#include <string_view>

namespace uxs {

inline constexpr std::string_view kSignature = "Tolvarenne UXS";
inline constexpr std::int32_t kCurrentVersion = 10800;

// The versions at which the format gained a feature; older files lack it.
inline constexpr std::int32_t kBeadsVersion = 10100;             // bead records
inline constexpr std::int32_t kKindWordVersion = 10200;          // the kind word
inline constexpr std::int32_t kTallyHeadingVersion = 10300;      // name entries from entry 0
inline constexpr std::int32_t kStrandCountsVersion = 10400;      // ReservedByte and strand counts
inline constexpr std::int32_t kEmbroideryJumpsVersion = 10500;   // EmbroideryJumpCount
inline constexpr std::int32_t kCellDictionaryVersion = 10700;    // cell dictionary and index runs
inline constexpr std::int32_t kWideStitchesVersion = 10800;      // 32-bit embroidery stitches

// The version a file is written in: a design whose stitches all fit 16 bits
// is written as before the wide stitches, so that the programs before them
// read it; only a larger one needs the current version.
inline constexpr std::int32_t kNarrowStitchesVersion = kCellDictionaryVersion;

// The kind word.
inline constexpr std::int16_t kKindChart = 0;
inline constexpr std::int16_t kKindEmbroidery = -1;
inline constexpr std::int16_t kKindQuilt = -2;

// Write modes: keep the source's identity, or present the file as our own
// design.
inline constexpr int kModeKeepSource = 1;
inline constexpr int kModeOwnDesign = 2;
inline constexpr float kOwnDesignVersion = 1.7f;

// Record sizes.
inline constexpr int kCellSize = 5;
inline constexpr int kPointSize = 6;
inline constexpr int kWidePointSize = 10;  // an embroidery stitch from kWideStitchesVersion
inline constexpr int kLineSize = 10;
inline constexpr int kQuiltPointSize = 9;
inline constexpr int kRunSize = 4;         // count and dictionary index
inline constexpr int kOldRunSize = 2 + 5;  // count and cell
inline constexpr int kMinBlockSize = 2 + 2 + 4 + 8 + 2 + 4;
inline constexpr int kMinNameEntrySize = 2 + 2;

// A run covers at most this many cells, and the dictionary holds at most
// this many entries besides the empty cell.
inline constexpr int kMaxRun = 32767;
inline constexpr int kMaxDictionary = 32767;
// The most shape marks or colour blocks a file can count.
inline constexpr int kMaxInt16Count = 32767;

}  // namespace uxs
