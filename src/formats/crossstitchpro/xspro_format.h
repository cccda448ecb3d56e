#pragma once
// Layout of Cross Stitch Pro files (.xsm, .xsp, .xsu), shared by the reader
// and the writer. Only the first sections lie at fixed offsets; the rest
// follow one another.
#include <array>
#include <cstdint>
#include <string_view>

namespace xspro {

// The first byte is the version times 100.
inline constexpr std::uint8_t kVersion133 = 133;
inline constexpr std::uint8_t kVersion132 = 132;

// The format marks a file of a supported version may carry (besides 0,
// which any version may).
inline constexpr std::array<std::uint32_t, 12> kFormatMarks{
    0xF5C28F5C, 0x147AE148, 0x28F5C28F, 0xB851EB85, 0x1EB851EC, 0xE147AE14,
    0x7AE147AE, 0x851EB852, 0xA3D70A3D, 0x3D70A3D7, 0x33333333, 0x66666666};
// Marks whose files store adjusted colours; the first only in version 1.33.
inline constexpr std::uint32_t kAdjustedIn133Mark = 0x33333333;
inline constexpr std::uint32_t kAdjustedMarks[] = {0xB851EB85, 0xE147AE14};

// Section sizes, in the order they follow one another.
inline constexpr int kAfterBuild = 31;        // offsets 6..36
inline constexpr int kBeforeSize = 30;        // after the preview
inline constexpr int kBeforeColors = 31;
inline constexpr int kThreads = 219;          // palette entries 1..219
inline constexpr int kNameRecordSize = 31;
inline constexpr int kNameTextSize = 28;
inline constexpr int kBlockOf133 = 880;       // before the grid, 1.33 only
inline constexpr int kObjectRecordSize = 18;
inline constexpr int kAfterObjectsOf133 = 4;  // 1.33 only
inline constexpr int kBeforeNotes = 438;

// Names that mark a palette entry as unused.
inline constexpr std::string_view kUnusedNames[] = {"Unbenützt", "Unused", "Ikke i brug", "Ubrukt"};

// Cell records: the first byte says how the cell is divided.
inline constexpr std::uint8_t kEmptyRecord = 255;
inline constexpr std::uint8_t kRisingRecord = 0;   // "/": TR and BL
inline constexpr std::uint8_t kFallingRecord = 1;  // "\": TL and BR
inline constexpr std::uint8_t kHalvesRecord = 2;   // "\" in one colour, "/" in another
// First bytes 3..254 start a record of four quarters, BR and the first
// byte stored plus this.
inline constexpr int kQuarterOffset = 3;

// A back stitch whose colour byte follows, coordinates in half cells.
inline constexpr std::uint8_t kHalfCellStitch = 253;

// Object kinds: knots and beads at the four points of a cell.
inline constexpr std::uint8_t kKnotKinds[] = {3, 24, 25, 26};
inline constexpr std::uint8_t kBeadKinds[] = {4, 5, 6, 7};

// What our writer writes: version 1.33.016.
inline constexpr std::uint32_t kWrittenMark = 0x3D70A3D7;
inline constexpr std::uint8_t kWrittenBuild = 16;
inline constexpr int kPreviewSide = 100;      // pixels
inline constexpr float kPreviewTwips = 1500;  // the picture's side
inline constexpr float kPreviewDrawTwips = 1425;  // what the chart may fill
inline constexpr int kMaxWrittenColors = 219;
inline constexpr std::int64_t kGridOffset = 48663;
inline constexpr int kMaxNotePiece = 255;
inline constexpr std::string_view kSymbolFont = "Cross Stitch 2";

}  // namespace xspro
