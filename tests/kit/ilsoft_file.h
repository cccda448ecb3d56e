#pragma once
// Lays out I.L.SOFT and X-Stitch Designer Gold chart files for tests, field
// by field from the format's tables and independently of the reader: the
// item stream and run words of the grid, the object records and the four
// file layouts. Skipped blocks are filled with kReservedFill so that a
// reader that skips the wrong number of bytes reads nonsense.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The grid of sub-formats 1 and 2 as items, keeping the cursor the items
// move: column and row from 0 on a canvas of `side` cells a side.
class ILSoftItemStream {
 public:
  explicit ILSoftItemStream(int side = 1000) : side_(side) {}

  // Bytes that move the cursor by `cells` positions.
  ILSoftItemStream& Raw(std::initializer_list<std::uint8_t> bytes, int cells);
  ILSoftItemStream& Raw(std::string_view bytes, int cells);
  // Skip items (two bytes each) up to the position; never backwards.
  ILSoftItemStream& MoveTo(int column, int row);
  // One cell as item 3: A, B and the 16-bit cell code.
  ILSoftItemStream& Cell(std::uint8_t a, std::uint8_t b, std::uint16_t code);
  // `count` cells of colour a and code 1, in items of up to 25 cells.
  ILSoftItemStream& Run(std::uint8_t a, int count);
  // Skips to the last row and column, where the stream ends.
  ILSoftItemStream& Finish();

  int Column() const { return static_cast<int>(position_ % side_); }
  int Row() const { return static_cast<int>(position_ / side_); }
  const std::string& Bytes() const { return bytes_; }

  // The item byte of a skip of 1..25 columns.
  static std::uint8_t SkipByte(int columns);
  // Whether an item byte of n cells of A, B and both code bytes exists.
  static bool HasFullCellItem(int cells);

 private:
  int side_;
  std::int64_t position_ = 0;  // row * side + column
  std::string bytes_;
};

// The grid of sub-formats 3 (run words) and 4 (runs of empty cells and
// single coloured cells), keeping the cursor.
class ILSoftRunWords {
 public:
  // Side 500 writes sub-format 3's runs, 300 sub-format 4's.
  explicit ILSoftRunWords(int side) : side_(side) {}

  // A word with its low byte first, moving the cursor by `cells`.
  ILSoftRunWords& Word(std::uint16_t word, int cells);
  ILSoftRunWords& Byte(std::uint8_t byte, int cells);
  // Cells of one colour (0 empty): 3.0 in words of up to 128 cells, 2.0
  // colours a word per cell (low byte 0, so no counter starts).
  ILSoftRunWords& Run(std::uint8_t colour, int count);
  // Empty cells up to the end of the canvas.
  ILSoftRunWords& Finish();

  std::int64_t Position() const { return position_; }
  const std::string& Bytes() const { return bytes_; }

  // The low byte of a run of 1..128 cells.
  static std::uint8_t RunByte(int cells) { return static_cast<std::uint8_t>(257 - 2 * cells); }

 private:
  int side_;
  std::int64_t position_ = 0;
  std::string bytes_;
};

// Object records of sub-formats 1 to 3 (kind, fields, two trailing bytes)
// and back stitches of sub-format 4.
namespace ilsoft_objects {
std::string BackStitch(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint16_t colour);
std::string Knot(std::int16_t x, std::int16_t y, std::int16_t colour);
std::string ShapeMark(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
std::string Bead(std::int16_t x, std::int16_t y, std::int16_t colour);
std::string Empty();
// Coordinates in thirtieths of a half cell.
std::string FineBackStitch(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t colour);
std::string End(std::int16_t kind = 0);
// Sub-format 4: the colour word's low byte is the palette index + 56.
std::string Gold2BackStitch(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                            std::uint16_t colour_word);
std::string Gold2End();
}  // namespace ilsoft_objects

struct ILSoftTextBox {
  std::array<std::int16_t, 4> Box{1, 1, 10, 10};
  std::string Text;  // UTF-8, written in Windows-1252
};

struct ILSoftColour {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
};

struct ILSoftFile {
  static constexpr std::uint8_t kReservedFill = 0x5A;

  // 1 Stitch R-XP, 2 Stitch2000/PP, 3 Designer Gold 3.0, 4 Designer Gold 2.0.
  explicit ILSoftFile(int variant);

  int Variant;
  std::int16_t Major;
  std::int16_t Minor;
  std::string Identification;  // 22 bytes, set from the variant
  std::int16_t Width = 40;
  std::int16_t Height = 30;
  std::string Grid;  // an empty canvas of the variant unless set
  // From entry 0; missing records are black and nameless. Sub-format 4's
  // entries 64..71 are written in its extra block.
  std::vector<ILSoftColour> Colours;
  std::vector<std::string> Names;
  std::vector<std::string> Objects;
  bool WriteObjectEnd = true;
  std::vector<ILSoftTextBox> TextBoxes;
  bool WriteTextBoxEnd = true;  // a box of four zeros
  std::vector<std::int16_t> SymbolWords;  // from entry 0; the rest 0
  std::string Notes;
  std::array<std::string, 4> FontNames;

  // Canvas side, colour and name records of the variant.
  int CanvasSide() const;
  int ColourRecords() const;
  int NameRecords() const;

  std::string Bytes() const;
};
