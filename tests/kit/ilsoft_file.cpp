/*
 * Builds pattern files in four sub-formats: header, grid, colour and name records, objects, then
 * texts. Two stream classes encode the grid, each counting the cells it has covered so that Finish
 * can fill the rest of the canvas, and the object functions give ready records as strings.
 * ILSoftFile::Bytes joins these in file order. It writes no section offsets or lengths, so each
 * fixed size and count must hold, or everything after it shifts.
 */
#include "kit/ilsoft_file.h"

#include <algorithm>
#include <stdexcept>

#include "kit/byte_builder.h"

namespace {

constexpr int kMaxSkip = 25;
constexpr int kMaxItemCells = 25;
constexpr int kMaxRunCells = 128;

void Reserved(ByteBuilder& b, std::size_t count) {
  b.Bytes(std::string(count, static_cast<char>(ILSoftFile::kReservedFill)));
}

// The item byte of n cells of A, B and both code bytes, 0 when there is none.
std::uint8_t FullCellItem(int cells) {
  // A byte z covers z / 4 + 1 cells: 47 gives 12 and 55 gives 14, while 13, 15, 19 and 20 have no
  // byte. 69 and 71 both give 18, and the first is used.
  static constexpr std::uint8_t kItems[] = {3,  7,  11, 15, 19, 23, 27, 31, 35, 39, 43, 47,
                                            55, 61, 67, 69, 71, 81, 83, 87, 91, 95, 99};
  for (std::uint8_t z : kItems)
    if (z / 4 + 1 == cells) return z;
  return 0;
}

}  // namespace

ILSoftItemStream& ILSoftItemStream::Raw(std::initializer_list<std::uint8_t> bytes, int cells) {
  for (std::uint8_t byte : bytes) bytes_.push_back(static_cast<char>(byte));
  position_ += cells;
  return *this;
}

ILSoftItemStream& ILSoftItemStream::Raw(std::string_view bytes, int cells) {
  bytes_.append(bytes);
  position_ += cells;
  return *this;
}

std::uint8_t ILSoftItemStream::SkipByte(int columns) {
  if (columns < 1 || columns > kMaxSkip) throw std::invalid_argument("skip of 1..25 columns");
  if (columns == kMaxSkip) return 128;
  if (columns == 1) return 250;
  // 24 columns give 158 and each column fewer adds 4, so 2 columns give 246.
  return static_cast<std::uint8_t>(158 + (24 - columns) * 4);
}

bool ILSoftItemStream::HasFullCellItem(int cells) { return FullCellItem(cells) != 0; }

ILSoftItemStream& ILSoftItemStream::MoveTo(int column, int row) {
  // Cells are numbered row by row: with a side of 1000, column 5 of row 2 is 2005. From position
  // 1945 that is 60 columns, written as skips of 25, 25 and 10.
  const std::int64_t target = std::int64_t{row} * side_ + column;
  if (target < position_) throw std::invalid_argument("the item stream only moves forward");
  while (position_ < target) {
    const int columns = static_cast<int>(std::min<std::int64_t>(kMaxSkip, target - position_));
    Raw({SkipByte(columns), 0}, columns);
  }
  return *this;
}

ILSoftItemStream& ILSoftItemStream::Cell(std::uint8_t a, std::uint8_t b, std::uint16_t code) {
  // The code goes high byte first, unlike the words of ILSoftRunWords; the leading 3 is the
  // one-cell item byte.
  return Raw({3, a, b, static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code & 0xFF)}, 1);
}

ILSoftItemStream& ILSoftItemStream::Run(std::uint8_t a, int count) {
  while (count > 0) {
    // Takes the largest group that has an item byte: 45 cells become 25, 18 and 2, because 20 has
    // none. One cell has a byte, so the search ends.
    int cells = std::min(count, kMaxItemCells);
    while (!HasFullCellItem(cells)) --cells;
    bytes_.push_back(static_cast<char>(FullCellItem(cells)));
    for (int i = 0; i < cells; ++i) Raw({a, 0, 0, 1}, 1);
    count -= cells;
  }
  return *this;
}

// Stops on the last cell, index side * side - 1, not past it; a stream that has already covered
// that cell makes MoveTo throw.
ILSoftItemStream& ILSoftItemStream::Finish() { return MoveTo(side_ - 1, side_ - 1); }

ILSoftRunWords& ILSoftRunWords::Word(std::uint16_t word, int cells) {
  bytes_.push_back(static_cast<char>(word & 0xFF));
  bytes_.push_back(static_cast<char>(word >> 8));
  position_ += cells;
  return *this;
}

ILSoftRunWords& ILSoftRunWords::Byte(std::uint8_t byte, int cells) {
  bytes_.push_back(static_cast<char>(byte));
  position_ += cells;
  return *this;
}

ILSoftRunWords& ILSoftRunWords::Run(std::uint8_t colour, int count) {
  // On the 300 side a coloured run is written cell by cell with a zero low byte; colour 0 still
  // goes in runs of up to 128.
  const bool single_cells = side_ == 300 && colour != 0;
  while (count > 0) {
    if (single_cells) {
      Word(static_cast<std::uint16_t>(colour << 8), 1);
      --count;
      continue;
    }
    const int cells = std::min(count, kMaxRunCells);
    Word(static_cast<std::uint16_t>(colour << 8 | RunByte(cells)), cells);
    count -= cells;
  }
  return *this;
}

ILSoftRunWords& ILSoftRunWords::Finish() {
  // The 90000 cells of an empty 300 canvas become 703 runs of 128 and one of 16; a full canvas
  // adds nothing.
  return Run(0, static_cast<int>(std::int64_t{side_} * side_ - position_));
}

namespace ilsoft_objects {

namespace {
ByteBuilder Kind(std::int16_t kind) {
  ByteBuilder b;
  b.I16(kind);
  return b;
}
std::string Trailing(ByteBuilder& b) {
  Reserved(b, 2);
  return b.Data();
}
}  // namespace

std::string BackStitch(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::uint16_t colour) {
  ByteBuilder b = Kind(1);
  b.I16(x1).I16(y1).I16(x2).I16(y2).U16(colour);
  return Trailing(b);
}

std::string Knot(std::int16_t x, std::int16_t y, std::int16_t colour) {
  ByteBuilder b = Kind(2);
  b.I16(x).I16(y);
  Reserved(b, 4);
  b.I16(colour);
  return Trailing(b);
}

std::string ShapeMark(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  ByteBuilder b = Kind(3);
  b.I16(x1).I16(y1).I16(x2).I16(y2);
  Reserved(b, 2);
  return Trailing(b);
}

std::string Bead(std::int16_t x, std::int16_t y, std::int16_t colour) {
  ByteBuilder b = Kind(4);
  b.I16(x).I16(y);
  Reserved(b, 4);
  b.I16(colour);
  return Trailing(b);
}

std::string Empty() {
  ByteBuilder b = Kind(5);
  return Trailing(b);
}

std::string FineBackStitch(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t colour) {
  ByteBuilder b = Kind(6);
  b.I16(x1).I16(y1).I16(x2).I16(y2).I16(colour);
  return Trailing(b);
}

std::string End(std::int16_t kind) {
  ByteBuilder b = Kind(kind);
  return Trailing(b);
}

std::string Gold2BackStitch(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                            std::uint16_t colour_word) {
  return ByteBuilder().I16(x1).I16(y1).I16(x2).I16(y2).U16(colour_word).Data();
}

// These records have no kind word, so a 999 where the next record's first x would stand ends the
// list.
std::string Gold2End() { return ByteBuilder().I16(999).Data(); }

}  // namespace ilsoft_objects

ILSoftFile::ILSoftFile(int variant) : Variant(variant) {
  switch (variant) {
    case 1:
      // The name is written without a length or padding, so each one has 22 characters; the two
      // spaces here count.
      Major = 4, Minor = 1, Identification = "I.L.SOFT Stitch R-XP  ";
      break;
    case 2:
      Major = 4, Minor = 0, Identification = "I.L.SOFT Stitch2000/PP";
      break;
    case 3:
      Major = 3, Minor = 0, Identification = "X-Stitch Designer Gold";
      break;
    case 4:
      Major = 2, Minor = 0, Identification = "X-Stitch Designer Gold";
      break;
    default:
      throw std::invalid_argument("sub-formats 1..4");
  }
}

int ILSoftFile::CanvasSide() const { return Variant <= 2 ? 1000 : Variant == 3 ? 500 : 300; }
int ILSoftFile::ColourRecords() const { return Variant <= 2 ? 200 : Variant == 3 ? 150 : 64; }
int ILSoftFile::NameRecords() const { return Variant <= 2 ? 200 : Variant == 3 ? 125 : 64; }

std::string ILSoftFile::Bytes() const {
  const bool stitch = Variant <= 2;
  const bool gold2 = Variant == 4;
  const auto colour_record = [&](ByteBuilder& b, int i) {
    // A missing entry gets the default colour, so the number of records stays fixed.
    const ILSoftColour c = i < static_cast<int>(Colours.size()) ? Colours[static_cast<std::size_t>(i)] : ILSoftColour{};
    b.U8(c.Red).U8(c.Green).U8(c.Blue);
    if (!gold2) Reserved(b, 1);
  };
  const auto name_record = [&](ByteBuilder& b, int i) {
    b.FixedText(i < static_cast<int>(Names.size()) ? Names[static_cast<std::size_t>(i)] : "", 50);
  };

  ByteBuilder b;
  b.I16(Major).I16(Minor).Bytes(Identification);
  if (!gold2) Reserved(b, 68);
  b.I16(Width).I16(Height);
  Reserved(b, gold2 ? 256 : 188);
  if (!Grid.empty()) {
    b.Bytes(Grid);
  } else if (stitch) {
    b.Bytes(ILSoftItemStream(CanvasSide()).Finish().Bytes());
  } else {
    b.Bytes(ILSoftRunWords(CanvasSide()).Finish().Bytes());
  }

  for (int i = 0; i < ColourRecords(); ++i) colour_record(b, i);
  if (stitch) Reserved(b, 400);
  for (int i = 0; i < NameRecords(); ++i) name_record(b, i);
  if (gold2) {
    // The last 8 of the 72 colours come after the first 64 names, so Colours[64] to Colours[71]
    // are written here.
    for (int i = 64; i < 72; ++i) colour_record(b, i);
    for (int i = 64; i < 72; ++i) name_record(b, i);
  }
  if (stitch) Reserved(b, 2500);

  for (const std::string& object : Objects) b.Bytes(object);
  if (WriteObjectEnd) b.Bytes(gold2 ? ilsoft_objects::Gold2End() : ilsoft_objects::End());

  if (stitch) {
    Reserved(b, 12);
    for (const ILSoftTextBox& box : TextBoxes) {
      for (std::int16_t v : box.Box) b.I16(v);
      b.FixedText(box.Text, 300);
    }
    // The list has no count: a box of zeros ends it.
    if (WriteTextBoxEnd) b.I16(0).I16(0).I16(0).I16(0).Zeros(300);
    // Writes 250 words whatever the list holds: missing ones are 0, further ones are dropped.
    for (int i = 0; i < 250; ++i)
      b.I16(i < static_cast<int>(SymbolWords.size()) ? SymbolWords[static_cast<std::size_t>(i)] : 0);
    Reserved(b, 1250);
  } else {
    Reserved(b, gold2 ? 208 : 600);
  }
  b.FixedText(Notes, gold2 ? 600 : 2000);
  if (stitch) {
    Reserved(b, 16);
    for (const std::string& font : FontNames) {
      Reserved(b, 12);
      b.FixedText(font, 48);
    }
  }
  return b.Data();
}
