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
  return f;
}

std::string SampleFileName(std::uint16_t version) {
  char name[16];
  std::snprintf(name, sizeof name, "pm%d%02d.%s", version >> 8, version & 0xFF, version >= 0x0500 ? "xsd" : "pat");
  return name;
}
