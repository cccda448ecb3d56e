#include "ilsoft_fixtures.h"

#include "kit/ilsoft_file.h"

namespace {

namespace obj = ilsoft_objects;

// Stitch R-XP: full, half, quarter and three-quarter cells of two colours,
// a skip in the middle of a row, brands, a blend, every object kind, text
// boxes, symbols and the symbol font.
std::string StitchRXP() {
  ILSoftFile f(1);
  ILSoftItemStream items;
  items.MoveTo(100, 50).Run(1, 4).Cell(2, 0, 0x0003).Cell(0, 3, 0x0003).Cell(2, 3, 0x1204);
  items.MoveTo(100, 51).Cell(3, 0, 0x0004).Raw({130, 0}, 25).Cell(1, 2, 0xFF00);
  items.MoveTo(100, 52).Raw({0, 4, 0, 5, 1, 5, 1, 255, 0}, 2).Cell(0, 0, 0x0001);
  f.Grid = items.Finish().Bytes();
  f.Colours = {{255, 255, 240}, {0, 0, 0}, {200, 20, 30}, {240, 240, 240}, {10, 90, 20}, {250, 200, 0}};
  f.Names = {"Cloth", "DMC: 310", "Anchor: 46", "DMC: 3865+blanc", "MAD|1213 Moss green", "Kreinik: 002"};
  f.Objects = {obj::BackStitch(200, 100, 210, 100, 5), obj::FineBackStitch(6000, 3030, 6300, 3030, 1),
               obj::Knot(203, 103, 4),                obj::Bead(205, 103, 2),
               obj::ShapeMark(200, 100, 208, 106),    obj::Empty()};
  f.TextBoxes = {{{10, 10, 200, 60}, "Finish with a backstitch outline."}, {{20, 20, 30, 30}, "»"}};
  f.SymbolWords = {0, 33, 34, 35, 36, 37};
  f.Notes = "Stitched on 14-count Aida.\r\n";
  f.FontNames = {"Arial", "Cross Stitch 3", "", ""};
  return f.Bytes();
}

// Stitch2000/PP: each item layout of cell bytes once, filler and "other"
// items, and an object on the canvas's left edge that widens the pattern by
// an empty column.
std::string Stitch2000() {
  ILSoftFile f(2);
  f.Major = 4;
  f.Minor = 0;
  ILSoftItemStream items;
  items.MoveTo(0, 10);
  items.Raw({0, 1, 0, 2}, 1);                        // item 0: code 0 writes nothing
  items.Raw({2, 0, 0, 1}, 1);                        // item 2: A 0, B kept: full B
  items.Raw({4, 1, 2, 0x12, 2, 1}, 2);               // item 4: code 4608 twice
  items.Raw({9, 1, 0, 1, 2, 0, 0, 1, 1, 0, 1}, 3);   // item 9: inner cell with both code bytes
  items.Raw({14, 2, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1, 1, 0, 0, 1}, 4);  // item 14
  items.Raw({6, 1, 0, 1, 77, 2, 0, 1}, 2);           // item 6: a byte between cells
  items.Raw({255, 9}, 0);                            // filler
  items.Raw({8, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 3);      // "other": nine bytes, three columns
  items.Raw({3, 0, 2, 0x11, 0x00}, 1);               // code 4352 with A 0
  f.Grid = items.Finish().Bytes();
  f.Colours = {{255, 255, 255}, {30, 60, 90}, {90, 60, 30}};
  f.Names = {"", "DMC|3750 Very dark antique blue", "Madeira: 2008"};
  f.Objects = {obj::BackStitch(-2, 20, 4, 22, 1)};
  f.Notes = "\r\n";
  return f.Bytes();
}

// X-Stitch Designer Gold 3.0: runs of up to 128 cells, one across a row's
// end, an entry beyond the name records, and a back stitch in a colour
// beyond the colour records.
std::string DesignerGold3() {
  ILSoftFile f(3);
  ILSoftRunWords runs(500);
  runs.Run(0, 2 * 500 + 495).Run(1, 10).Run(0, 490).Run(126, 3).Run(0, 2).Run(2, 200);
  f.Grid = runs.Finish().Bytes();
  f.Colours.resize(150);
  f.Colours[1] = {250, 250, 250};
  f.Colours[2] = {128, 0, 64};
  f.Colours[126] = {1, 2, 3};
  f.Names.resize(125);
  f.Names[1] = "DMC: Blanc";
  f.Names[2] = "Rajmahal: 311";
  f.Objects = {obj::BackStitch(990, 4, 998, 6, 2), obj::BackStitch(0, 6, 4, 6, 149),
               obj::BackStitch(0, 8, 4, 8, 200),  obj::Knot(991, 5, 126), obj::End(-1)};
  f.WriteObjectEnd = false;
  f.Notes = "Gold 3 notes";
  return f.Bytes();
}

// X-Stitch Designer Gold 2.0: single coloured cells with a counter that
// reads a word and a single byte, a zero byte followed by a word, extra
// palette entries and back stitches counted from 56.
std::string DesignerGold2() {
  ILSoftFile f(4);
  ILSoftRunWords runs(300);
  runs.Run(0, 300 * 20 + 40);
  runs.Word(0x0103, 1).Word(0x4200, 1).Byte(3, 1);  // counter 3: a word, then a byte
  runs.Word(0x0201, 1).Byte(0, 0).Word(0x4300, 1);  // counter 1: a zero byte, then a word
  runs.Run(65, 2);
  f.Grid = runs.Finish().Bytes();
  f.Colours.resize(72);
  f.Colours[1] = {10, 20, 30};
  f.Colours[2] = {40, 50, 60};
  f.Colours[3] = {70, 80, 90};
  f.Colours[65] = {200, 100, 0};
  f.Colours[66] = {0, 100, 200};
  f.Colours[67] = {50, 50, 50};
  f.Names.resize(72);
  f.Names[1] = "DMC: 321";
  f.Names[2] = "ANC|1 White";
  f.Names[65] = "DMC|666";
  f.Names[66] = "Mill Hill: 00557";
  f.Objects = {obj::Gold2BackStitch(80, 40, 90, 44, 56 + 3), obj::Gold2BackStitch(84, 40, 84, 46, 56 + 67)};
  f.Notes = "\r\nGold 2 notes";
  return f.Bytes();
}

// The text-file extension of the same programs holds a Stitch R-XP layout.
std::string StitchRXPText() {
  ILSoftFile f(1);
  ILSoftItemStream items;
  items.MoveTo(500, 500).Run(1, 3);
  f.Grid = items.Finish().Bytes();
  f.Colours = {{255, 255, 255}, {0, 0, 128}};
  f.Names = {"", "Appleton: 564"};
  f.TextBoxes = {{{1, 1, 1, 1}, "A"}, {{2, 2, 2, 2}, "B"}};
  return f.Bytes();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ILSoftFixtures() {
  return {{"stitch_rxp.pt7", StitchRXP()},
          {"stitch_2000.jgg", Stitch2000()},
          {"gold_3.pt6", DesignerGold3()},
          {"gold_2.pt5", DesignerGold2()},
          {"stitch_rxp_text.rxt", StitchRXPText()}};
}
