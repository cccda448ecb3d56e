#pragma once
// The fixed-layout records of the pattern model. Field names, order and widths
// are the ones the pattern files store.
#include <array>
#include <cstdint>
#include <string>

#include "model/color.h"

// One grid cell: palette indices of the four quarters (0 = empty) and the
// form byte that says how the quarters are stitched. All five 0 = empty cell.
struct StitchCell {
  std::uint8_t TopLeft = 0;
  std::uint8_t TopRight = 0;
  std::uint8_t BottomLeft = 0;
  std::uint8_t BottomRight = 0;
  std::uint8_t FormFlags = 0;

  bool IsEmpty() const { return (TopLeft | TopRight | BottomLeft | BottomRight | FormFlags) == 0; }
  friend bool operator==(const StitchCell&, const StitchCell&) = default;
};
static_assert(sizeof(StitchCell) == 5);

// A back stitch between two points in half cells. Style bits 0..4 are the
// line style; bits 5..7 belong to the chart-to-embroidery conversion.
struct BackStitch {
  std::int16_t X1 = 0;
  std::int16_t X2 = 0;
  std::int16_t Y1 = 0;
  std::int16_t Y2 = 0;
  std::uint8_t ColorIndex = 0;
  std::uint8_t Style = 0;
  friend bool operator==(const BackStitch&, const BackStitch&) = default;
};

// A French knot, a bead (half cells) or an embroidery stitch (0.05 mm). The
// style byte is the knot style, 0 for beads, the stitch kind for embroidery.
// The coordinates are 32-bit: a design as wide as a design may be (32,767
// tenths of a millimetre) reaches 65,534 in 0.05 mm; knots and beads keep
// the 16-bit values their files hold.
struct PointStitch {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::uint8_t ColorIndex = 0;
  std::uint8_t Style = 0;
  friend bool operator==(const PointStitch&, const PointStitch&) = default;
};

// A point of a quilting path in micrometres, Y growing downwards.
struct QuiltPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::uint8_t Jump = 0;  // 1 = move to this point without sewing
  friend bool operator==(const QuiltPoint&, const QuiltPoint&) = default;
};

// A grey box or ellipse drawn under the cells (half cells).
struct ShapeMark {
  std::int16_t X1 = 0;
  std::int16_t X2 = 0;
  std::int16_t Y1 = 0;
  std::int16_t Y2 = 0;
  std::uint8_t Unused = 0;
  std::uint8_t ShapeKind = 0;
  friend bool operator==(const ShapeMark&, const ShapeMark&) = default;
};

// A named box drawn over the cells in its own colour (half cells).
struct ColorBlock {
  std::string Name;
  std::int16_t ReservedWord = 0;
  Color BlockColor = 0;
  std::int16_t X1 = 0;
  std::int16_t X2 = 0;
  std::int16_t Y1 = 0;
  std::int16_t Y2 = 0;
  std::string ReservedText;
  Color DisplayColor = 0;  // derived for the output target, never stored
  friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

// One counted name (lettering fonts). Entry 0's Name is the hex text key of
// the list's heading. A name ending in the character code 1 is "marked".
struct NameTallyEntry {
  std::int16_t Count = 0;
  std::string Name;
  friend bool operator==(const NameTallyEntry&, const NameTallyEntry&) = default;
};

// A pattern inside a container file: 1-based start and length in bytes.
struct LibraryMember {
  std::string Name;
  std::int32_t Start = 0;
  std::int32_t Length = 0;
  friend bool operator==(const LibraryMember&, const LibraryMember&) = default;
};

// Bits of PaletteEntry::UsageFlags.
enum ColorUsage : std::uint8_t {
  kUsedByCells = 1,
  kUsedByBackStitches = 2,
  kUsedByKnots = 4,
  kUsedByBeads = 8,
  kUsedByMachineStitches = 16,
};

// Order of PaletteEntry::StrandsByKind.
enum StrandKind : int {
  kStrandsFull = 0,
  kStrandsHalf = 1,
  kStrandsThreeQuarter = 2,
  kStrandsQuarter = 3,
  kStrandsPetite = 4,
  kStrandsBackStitch = 5,
  kStrandsKnot = 6,
};

// One colour of the chart: thread 1 and an optional blend thread. Each pair
// is a two-element array: [0] thread 1, [1] the blend thread (the "Blend..."
// field of the pair).
struct PaletteEntry {
  using TextPair = std::array<std::string, 2>;

  std::uint8_t SourceFlag = 0;
  TextPair BrandCode;
  TextPair BrandName;
  std::uint8_t MakerBrandId = 0;  // Pattern Maker brand byte of thread 1
  std::uint8_t ReservedByte = 0;
  std::uint8_t CraftProductId = 0;
  std::uint8_t CraftBrandId = 0;
  TextPair LineDescription;
  std::array<Color, 2> Rgb{0, 0};  // Rgb[1] == kNoColor: no blend thread
  TextPair FlossNumber;
  TextPair FlossName;
  std::array<std::uint8_t, 2> StrandCount{0, 0};
  std::array<std::uint8_t, 7> StrandsByKind{};
  std::int16_t SymbolCode = 0;
  std::int16_t DisplaySymbolCode = 0;
  std::string SymbolFont;
  std::uint8_t DefaultBackStitchStyle = 0;
  std::uint8_t DefaultKnotStyle = 0;
  std::uint8_t UsageFlags = 0;
  // Display colours (slots 1..6), derived for the current output target.
  Color FillColor = 0;
  Color BlendFillColor = 0;
  Color SymbolColor = 0;
  Color SymbolEdgeColor = 0;
  Color LightEdgeColor = 0;
  Color DarkEdgeColor = 0;

  bool HasBlend() const { return Rgb[1] != kNoColor; }
  // The blend thread's Pattern Maker brand number is the byte beside
  // MakerBrandId, which the own format stores as ReservedByte.
  std::uint8_t& BlendMakerBrandId() { return ReservedByte; }
  std::uint8_t BlendMakerBrandId() const { return ReservedByte; }
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};
