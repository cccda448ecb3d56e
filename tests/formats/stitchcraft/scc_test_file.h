#pragma once
// A StitchCraft file laid out byte by byte for the tests: the header with
// its offset table, the colour records, the grid, back stitches, shape
// marks, extra records, colour blocks and their texts, each at the offset
// the header stores. The blocks are laid out in another order than our
// writer's, so that a reader must follow the stored offsets.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/byte_fields.h"
#include "model/color.h"

struct SccTestColor {
  std::uint8_t Product = 1;
  std::uint8_t Brand = 1;
  std::string Number;
  Color Rgb = 0;
  std::uint16_t Symbol = 0x4E41;  // "A"
};

// A back stitch (Word = colour) or a shape mark (Word = shape code).
struct SccTestLine {
  std::int16_t Word = 0;
  std::int16_t X1 = 0;
  std::int16_t Y1 = 0;
  std::int16_t X2 = 0;
  std::int16_t Y2 = 0;
};

struct SccTestBlock {
  std::string Name;
  std::uint8_t ColorCode = 1;
  std::int16_t X1 = 0;
  std::int16_t Y1 = 0;
  std::int16_t X2 = 0;
  std::int16_t Y2 = 0;
  std::string Text;
  // The stored text length; by default the text's own.
  std::optional<std::int16_t> TextLength;
};

// A block whose stored text length is its text's.
SccTestBlock Block(std::string name, std::uint8_t color_code, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                   std::int16_t y2, std::string text);

struct SccTestFile {
  std::string Mark = "StitchCraft";
  std::string VersionField = "Version  3.00";
  std::string Kind = "SCC File";
  std::int16_t Width = 2;
  std::int16_t Height = 2;
  float FabricAcross = 55.109f;  // 14 stitches per inch
  float FabricDown = 55.109f;
  std::uint8_t FabricKind = 121;
  std::uint8_t FabricMaker = 251;
  std::string FabricColorName;
  Color FabricRgb = 0xFFFFFF;
  std::vector<SccTestColor> Colors;
  // Column by column (x outer, y inner); missing values are 0.
  std::vector<std::uint16_t> Grid;
  std::vector<SccTestLine> BackStitches;
  std::vector<SccTestLine> ShapeMarks;
  std::int16_t ExtraRecords = 0;
  std::vector<SccTestBlock> Blocks;
  // Bytes after the block texts (the reserved bytes and anything else).
  std::string Tail;

  // Stored counts other than the lists' own.
  std::optional<std::int16_t> BackStitchCount;
  std::optional<std::int16_t> ColorCount;
  std::optional<std::int16_t> ShapeMarkCount;
  std::optional<std::int16_t> BlockCount;

  // Sets the grid value of cell (x, y), 1-based.
  SccTestFile& Cell(int x, int y, std::uint16_t value);
  std::string Build() const;
};

// Overwrites a little-endian field of a built file.
void PatchShort(std::string& bytes, std::size_t offset, std::int16_t value);
void PatchLong(std::string& bytes, std::size_t offset, std::int32_t value);
std::int16_t ShortAt(const std::string& bytes, std::size_t offset);
