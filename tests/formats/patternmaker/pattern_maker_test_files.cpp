#include "pattern_maker_test_files.h"

#include <cstdio>

const std::vector<std::uint16_t>& PatternMakerVersions() {
  static const std::vector<std::uint16_t> versions = {0x0306, 0x0308, 0x0407, 0x040B, 0x040C, 0x050F, 0x0510};
  return versions;
}

PatternMakerFile SampleFile(std::uint16_t version) {
  const bool v3 = version < 0x0400;
  const bool v5 = version >= 0x0500;
  PatternMakerFile f;
  f.Version = version;
  f.Kind = 3;
  f.Width = 4;
  f.Height = 3;
  f.FabricCountX = 14;
  f.FabricCountY = 16;

  PatternMakerColour black;
  black.Brand = 0;
  black.Number = "310";
  black.Name = "Black";
  black.Rgb = 0x000000;
  black.Strands = {2, 1, 1, 1};
  black.Symbol = 65;
  black.Notes[0] = "Outlines";
  f.Colours.push_back(black);

  PatternMakerColour anchor;
  anchor.Brand = 1;
  anchor.Number = "403";
  anchor.Name = "Black";
  anchor.Rgb = 0x101010;
  anchor.Symbol = 300;  // beyond the symbol codes: 0
  f.Colours.push_back(anchor);

  if (v3) {
    PatternMakerColour madeira;
    madeira.Brand = 2;
    madeira.Number = "1005";
    madeira.Name = "Green";
    madeira.Rgb = 0x00A000;
    madeira.Symbol = 67;
    f.Colours.push_back(madeira);
  } else {
    // Black blended with white: thread 2 is colour 4 and takes its name and
    // colour; thread 1 finds colour 1.
    PatternMakerColour blend;
    blend.Blended = true;
    blend.Number = "ignored";
    blend.Name = "ignored";
    blend.Rgb = 0x808080;
    blend.Brand1 = 0;
    blend.Number1 = "310";
    blend.Brand2 = 0;
    blend.Number2 = "white";
    blend.Strands1 = 1;
    blend.Strands2 = 1;
    blend.Strands = {1, 1, 1, 1};
    blend.Symbol = 67;
    f.Colours.push_back(blend);
  }

  PatternMakerColour white;
  white.Brand = 0;
  white.Number = v3 ? "0" : "white";
  white.Name = "Snow";
  white.Rgb = 0xFFFFFF;
  white.Symbol = 68;
  white.Notes[1] = "Highlights";
  f.Colours.push_back(white);

  if (!v3) {
    PatternMakerColour bead;
    bead.Brand = 200;
    bead.Number = "00968";
    bead.Name = "Red";
    bead.Rgb = v5 ? 0x800000FFu : 0x0000FFu;  // 5.x sets flags in the top byte
    bead.Strands = {0, 0, 0, 1};
    bead.Symbol = 255;
    bead.Notes[v5 ? 8 : 4] = "Sew on last";
    f.Colours.push_back(bead);
  }

  f.LineStyles = {{1, 3}, {2, 9}, {5, 1}, {7, 2}, {100, 4}};
  f.SymbolFont = "PM Symbols";
  f.FabricColourName = "Ivory";
  f.FabricRgb = v5 ? 0x80F0FAFFu : 0xF0FAFFu;
  f.Title = "Sampler";
  f.Author = "A. Stitcher";
  f.Company = "Needle & Co";
  f.Copyright = "Free to stitch";
  f.Notes = "Start in the middle.";
  f.FabricName = "Aida";
  f.FabricStrands = {3, 2, 1, 1};
  f.BlockEntries = 2;

  // The 4 x 3 grid: full crosses, empty cells, runs and references to the
  // three cell records.
  if (version == 0x040C) {
    f.GridKey = {-0x12345678, 0x0BADF00D, 0x7F00FF01, 0x2468ACE0};
    f.GridBlocks = {{0x4002, 0x0000, 0x0001, 0x8000, 0x0F00},  // an odd count: a last Int16
                    {0x4003, 0x0003, 0x8001, 0x0002, 0x8002, 0x0001}};
  } else if (v5) {
    f.GridKey = version == 0x050F ? std::array<std::int32_t, 4>{0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10}
                                  : std::array<std::int32_t, 4>{-1, -0x7FFFFFFF, 0x13579BDF, -0x2468ACE0};
    f.GridBlocks = {{CodeWord(0x4002, 0xBEEF), CodeWord(0x0000), CodeWord(0x0001, 5), ReferenceWord(0, 0x1234),
                     CodeWord(0x0F00)},
                    {CodeWord(0x4003), CodeWord(0x0003), ReferenceWord(1), CodeWord(0x0002), ReferenceWord(2),
                     CodeWord(0x0001, 0xFFFF)}};
  } else {
    // Plain codes: bits 12 to 14 play no part, a low byte of 255 is colour 0.
    f.GridCodes = {0x0000, 0x0001, 0x8000, 0x0F00,  //
                   0x00FF, 0x0003, 0x8001, 0x4002,  //
                   0x1001, 0x0002, 0x0000, 0x8002};
  }
  f.CellRecords = {{0x0003, {0, 1, 0, 0, 0, 0}},   // both halves
                   {0x0106, {0, 3, 1, 0, 0, 0}},   // half, petite quarter 0
                   {0x0820, {0, 0, 0, 0, 0, 2}}};  // petite quarter 3

  f.Objects = {PatternMakerObject::Knot(3, 4, 0), PatternMakerObject::Line(1, 2, 3, 4, 1),
               PatternMakerObject::Line(8, 0, 8, 6, 0, 5), PatternMakerObject::Bead(5, 5, 3)};
  if (v5) {
    // A font of segments only, used twice, and one with an outline.
    PatternMakerFont block;
    block.Name = "Block";
    block.Parts[0] = {1, 0, 0, {{2, {0, 0, 0, 4}}, {5, {0, 4, 2, 4}}}, {}};
    block.Parts[1] = {1, 3, 0, {{2, {3, 0, 5, 0}}}, {}};
    block.Parts[2] = {1, 2, 1, {{2, {2, 1, 2, 5}}, {4, {}}}, {}};  // mode 4 ends the part
    block.Padding = 12;
    PatternMakerFont script;
    script.Name = "Script";
    PatternMakerGlyph curve;
    curve.Mode = 3;
    curve.Points = {{0, 0}, {30, 15}, {60, 0}};
    script.Parts[0] = {1, 0, 0, {curve}, {}};
    script.Padding = 24;
    f.Fonts = {block, script};
    f.Objects.push_back(PatternMakerObject::Lettering(1, 10, 12, {1, 0, 0, 1}, 2, 0));
    f.Objects.push_back(PatternMakerObject::Lettering(0x7F02, 30, 12, {-1, 0, 0, 1}, 0, 1));
    f.Objects.push_back(PatternMakerObject::Lettering(3, 40, 2, {1, 0, 0, 1}, 1, 0));
  }
  // The list ends before the count: the record after the end is not read.
  f.Objects.push_back(PatternMakerObject::End());
  f.Objects.push_back(PatternMakerObject::Knot(9, 9, 1));
  return f;
}

std::string SampleFileName(std::uint16_t version) {
  char name[16];
  std::snprintf(name, sizeof name, "pm%d%02d.%s", version >> 8, version & 0xFF, version >= 0x0500 ? "xsd" : "pat");
  return name;
}
