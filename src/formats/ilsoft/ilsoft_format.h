#pragma once
// Constants of the I.L.SOFT (Stitch R-XP, Stitch2000/PP) and X-Stitch
// Designer Gold chart files: the identification texts, the four sub-formats
// and the lengths of the blocks the reader skips.
#include <cstdint>
#include <string_view>

namespace ilsoft {

// The 22-character identification texts, compared byte for byte.
inline constexpr std::string_view kStitchRXP = "I.L.SOFT Stitch R-XP  ";
inline constexpr std::string_view kStitch2000 = "I.L.SOFT Stitch2000/PP";
inline constexpr std::string_view kIlsoftDesignerGold = "X-Stitch Designer Gold";
inline constexpr int kIdentificationLength = 22;

// LoadedFormatVariant of each sub-format.
enum Variant : std::int16_t {
  kVariantStitchRXP = 1,
  kVariantStitch2000 = 2,
  kVariantGold3 = 3,
  kVariantGold2 = 4,
};

// What the sub-formats differ in.
struct Layout {
  std::int16_t Variant;
  int CanvasSide;         // the square canvas the grid covers
  int ColourRecords;      // entries 0..ColourRecords - 1
  int ColourRecordSize;   // red, green, blue and, in 4 bytes, a reserved byte
  int NameRecords;        // entries 0..NameRecords - 1
  int ExtraRecords;       // colour and name records of the extra block
  int HeaderSkip;         // after the identification text, before the size
  int SizeSkip;           // after the size, before the grid
  int PaletteSkip;        // after the colour records, before the names
  int ObjectSkip;         // after the names, before the objects
  int TrailerSkip;        // after the objects (or the symbol words), before the notes
  int NotesLength;
  bool HasTextBoxes;      // text boxes, symbol words and font records
};

inline constexpr Layout kLayouts[] = {
    {kVariantStitchRXP, 1000, 200, 4, 200, 0, 68, 188, 400, 2500, 1250, 2000, true},
    {kVariantStitch2000, 1000, 200, 4, 200, 0, 68, 188, 400, 2500, 1250, 2000, true},
    {kVariantGold3, 500, 150, 4, 125, 0, 68, 188, 0, 0, 600, 2000, false},
    {kVariantGold2, 300, 64, 3, 64, 8, 0, 256, 0, 0, 208, 600, false},
};

inline const Layout& LayoutOf(std::int16_t variant) { return kLayouts[variant - 1]; }

// Every file's grid starts here (0-based offset).
inline constexpr int kGridOffset = 286;

// Name records: a NUL-padded text.
inline constexpr int kNameLength = 50;

// Sub-format 4's back-stitch colour byte is the palette index plus this.
inline constexpr int kGold2ColourBase = 56;
// Sub-format 4's back-stitch list ends with this first word.
inline constexpr std::int16_t kGold2ObjectEnd = 999;

// Text boxes, symbol words and font records (sub-formats 1 and 2).
inline constexpr int kTextBoxSkip = 12;      // before the text boxes
inline constexpr int kTextBoxLength = 300;
inline constexpr int kTextBoxLowest = 1;     // each of a box's four values...
inline constexpr int kTextBoxHighest = 1000; // ...lies here, else the list ends
inline constexpr char kSkippedBoxText = '\xBB';  // a box holding only "»"
inline constexpr int kSymbolWords = 250;
inline constexpr int kFontSkip = 16;         // after the notes
inline constexpr int kFontRecords = 4;
inline constexpr int kFontRecordSkip = 12;   // in front of each font name
inline constexpr int kFontNameLength = 48;
inline constexpr int kSymbolFontRecord = 1;  // 0-based: the second record

}  // namespace ilsoft
