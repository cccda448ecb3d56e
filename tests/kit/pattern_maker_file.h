#pragma once
// Lays out Pattern Maker pattern files (PAT and XSD) for tests, field by
// field from the format's tables, independently of the reader. Reserved
// bytes are filled with kReservedFill so that a reader that skips the wrong
// number of bytes reads nonsense.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One palette record with what follows it in the colour tables.
struct PatternMakerColour {
  std::uint8_t Brand = 0;
  std::string Number;  // in 3.0x files an Int16, written from this decimal text
  std::string Name;
  std::uint32_t Rgb = 0;
  // A blended colour (versions 4 and 5): the record's brand byte is 252 and
  // its tail holds both threads.
  bool Blended = false;
  std::uint8_t Brand1 = 0;
  std::string Number1;
  std::uint8_t Brand2 = 0;
  std::string Number2;
  std::uint8_t Strands1 = 0;
  std::uint8_t Strands2 = 0;
  std::array<std::string, 9> Notes;  // slots 1..5, in 5.x 1..9 (versions 4 and 5)
  // Full and half, three-quarter, quarter and petite, back stitch and knot
  // (versions 4 and 5).
  std::array<std::int16_t, 4> Strands{};
  std::int16_t Symbol = 0;
};

// An extra cell record: stitch flags and six colours, each stored as its
// palette index minus 1.
struct PatternMakerCellRecord {
  std::uint16_t Flags = 0;
  std::array<std::uint8_t, 6> Colours{};
};

// A glyph entry of a lettering font's part.
struct PatternMakerGlyph {
  std::int16_t Mode = 2;                    // 2 or 5 a segment, 3 an outline, else the part's end
  std::array<std::int16_t, 4> Segment{};    // x1, y1, x2, y2
  std::vector<std::pair<std::int16_t, std::int16_t>> Points;  // written in at least 7 slots
  std::optional<std::int16_t> PointCount;   // written instead of Points.size()
};

struct PatternMakerFontPart {
  std::int16_t Flag = 0;  // 1: the part's data follow
  std::int16_t AnchorX = 0;
  std::int16_t AnchorY = 0;
  std::vector<PatternMakerGlyph> Glyphs;
  std::optional<std::int16_t> EntryCount;  // written instead of Glyphs.size()
};

struct PatternMakerFont {
  std::string Name;
  std::array<PatternMakerFontPart, 3> Parts;
  int Padding = 0;  // zero bytes after the parts
};

// An object record: its type word and the fields after it (after the two
// reserved bytes of 5.x files).
struct PatternMakerObject {
  std::int16_t Type = 3;
  std::string Fields;

  // Colours are stored as the palette index minus 1.
  static PatternMakerObject Knot(std::int16_t x, std::int16_t y, std::int16_t colour);
  static PatternMakerObject Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                                 std::int16_t colour, std::int16_t type = 2);
  static PatternMakerObject Lettering(std::int16_t colour, std::int16_t x, std::int16_t y,
                                      std::array<std::int16_t, 4> transform, std::int16_t repeat,
                                      std::int16_t font);
  static PatternMakerObject Bead(std::int16_t x, std::int16_t y, std::uint8_t colour);
  static PatternMakerObject End(std::int16_t type = 3);
};

struct PatternMakerFile {
  static constexpr std::uint8_t kReservedFill = 0xEE;

  std::uint16_t Version = 0x0407;
  std::int16_t Kind = 0;
  std::int16_t Magic = 20916;
  std::int16_t Width = 1;  // above 999 written twice, 725 bytes apart
  std::int16_t Height = 1;
  std::optional<std::int32_t> ExtraRecordCount;  // CellRecords.size() unless set; Int32 in 5.16
  std::optional<std::int16_t> ObjectCount;       // Objects.size() unless set
  std::int16_t FabricCountX = 14;
  std::int16_t FabricCountY = 14;
  std::vector<PatternMakerColour> Colours;
  // Line style codes by record number (1..150, 5.x 1..240); the others 0.
  std::map<int, std::int16_t> LineStyles;
  std::string SymbolFont = "PM Symbols";
  // Versions 4 and 5.
  std::string FabricColourName = "White";
  std::uint32_t FabricRgb = 0xFFFFFF;
  std::string Title, Author, Company, Copyright, Notes, FabricName;
  std::array<std::int16_t, 4> FabricStrands{2, 2, 2, 2};
  std::int16_t BlockEntries = 0;  // 5.x: k of the block before the grid

  // Plain grids (3.0x, 4.07, 4.11): the cell codes row by row.
  std::vector<std::uint16_t> GridCodes;
  // Scrambled grids (4.12, 5.x): the key and the blocks before scrambling,
  // in 4.12 as cell codes (16-bit units), in 5.x as words.
  std::array<std::int32_t, 4> GridKey{};
  std::vector<std::vector<std::uint32_t>> GridBlocks;
  std::vector<PatternMakerCellRecord> CellRecords;
  std::vector<PatternMakerFont> Fonts;  // 5.x
  std::vector<PatternMakerObject> Objects;

  // The bytes from the first one up to the grid.
  std::string Head() const;
  // The bytes from the grid on: the grid, the cell records, the fonts and
  // the objects.
  std::string Tail() const;
  // The whole file.
  std::string Bytes() const { return Head() + Tail(); }
  // The colour count written: Colours.size().
  std::int16_t ColourCount() const { return static_cast<std::int16_t>(Colours.size()); }
};

// The scrambling of the 4.12 and 5.x grids, written from the format's
// description: a mask made of one byte of each key word, rotated after each
// word by counts taken from the key words, and a sum that starts at K0 and
// grows by K1 after each word. Scrambling and descrambling are the same.
class PatternMakerScrambler {
 public:
  explicit PatternMakerScrambler(const std::array<std::int32_t, 4>& key);
  std::uint32_t Next(std::uint32_t word);

 private:
  std::uint32_t mask_;
  std::uint32_t sum_;
  std::uint32_t step_;
  std::array<int, 16> rotations_{};
  int next_ = 0;
};

// The grid blocks of a 4.12 file (two codes a word, a last odd code as an
// Int16) or a 5.x file (a word each), scrambled under the key; without the
// key itself and the bytes in front of it.
std::string ScrambledGridBlocks(std::uint16_t version, const std::array<std::int32_t, 4>& key,
                                const std::vector<std::vector<std::uint32_t>>& blocks);

// 5.x grid words: a cell code in the high half, or a reference to an extra
// cell record.
std::uint32_t CodeWord(std::uint16_t code, std::uint16_t low = 0);
std::uint32_t ReferenceWord(std::uint16_t record, std::uint16_t low = 0);

// Offsets of the header's fields, for tests that patch them.
int PatternMakerWidthOffset(std::uint16_t version);
int PatternMakerColourCountOffset(std::uint16_t version);
