// Versions 5, 6 and 7.
#include <gtest/gtest.h>

#include <string>

#include "formats/pcstitch/pcstitch_layout_5_to_7.h"
#include "pcstitch_test_support.h"

namespace {

using PCStitch7 = PCStitchTest;

// A w x h pattern of one colour and no stitches.
pcs::Pattern7 Small7(char version = '7', std::int16_t w = 2, std::int16_t h = 3) {
  pcs::Pattern7 p;
  p.version = version;
  // Tests expect this number back for version 7 alone, though the builder is given one for all
  // three.
  p.number = version == '7' ? 70022 : version == '6' ? 60005 : 50003;
  p.width = w;
  p.height = h;
  p.colours.emplace_back();
  // One run of value 0xFF00 leaves all cells empty. It must cover exactly w x h cells, because
  // runs that stop short fail as surely as runs that go too far. The product is cast to 16 bits,
  // so w and h have to stay small.
  p.runs = {pcs::Run7{static_cast<std::int16_t>(w * h), 0xFF00}};
  return p;
}

TEST_F(PCStitch7, HeaderAndTexts) {
  pcs::Pattern7 p = Small7('7');
  p.fabric_x = 18;
  p.fabric_y = 16;
  p.fabric_colour = 0xA42835;
  p.texts = {" Author ", "(c)", "Title", "Aida", "Notes"};
  p.keywords = " roses ";
  p.web_page = "www.example.com";
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.FileVersionReal, 7);
  EXPECT_EQ(pattern_.FileVersionNumber, 70022);
  // The number 70022 is split from the right in pairs of digits: 22, then 00, then 7.
  EXPECT_EQ(pattern_.FileVersionText, "7.00.22");
  EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
  EXPECT_EQ(pattern_.PatternWidth, 2);
  EXPECT_EQ(pattern_.PatternHeight, 3);
  EXPECT_EQ(pattern_.FabricCountX, 18);
  EXPECT_EQ(pattern_.FabricCountY, 16);
  EXPECT_EQ(pattern_.PatternAuthor, "Author");
  EXPECT_EQ(pattern_.PatternCopyright, "(c)");
  EXPECT_EQ(pattern_.PatternTitle, "Title");
  EXPECT_EQ(pattern_.FabricName, "Aida");
  EXPECT_EQ(pattern_.PatternNotes, "Notes");
  EXPECT_EQ(pattern_.PatternKeywords, " roses ");  // stored untrimmed
  EXPECT_EQ(pattern_.PatternWebPage, "www.example.com");
  EXPECT_EQ(pattern_.Palette[0].Rgb[0], 0xA42835);
  // The name follows from the fabric colour 0xA42835, as white gives Bright White in versions 5
  // and 6.
  EXPECT_EQ(pattern_.FabricColorName, "Navy Blue");
}

TEST_F(PCStitch7, Versions5And6HaveAWhiteFabricAndNoVersionNumber) {
  for (char version : {'5', '6'}) {
    ASSERT_TRUE(Read(pcs::Build(Small7(version)))) << version;
    EXPECT_EQ(pattern_.FileVersionReal, version - '0');
    // The builder was given 60005 or 50003, but the number is reported as 0 for these versions.
    EXPECT_EQ(pattern_.FileVersionNumber, 0);
    EXPECT_EQ(pattern_.FileVersionText, "");
    EXPECT_EQ(pattern_.Palette[0].Rgb[0], 0xFFFFFF);
    EXPECT_EQ(pattern_.FabricColorName, "Bright White");
  }
}

TEST_F(PCStitch7, ScanOnlyAndSizeOnly) {
  for (char version : {'5', '6', '7'}) {
    const std::string bytes = pcs::Build(Small7(version));
    // The first 61 bytes hold all that a scan needs, version 7's number included. The width stays
    // 0 because the scan ends before the size.
    ASSERT_TRUE(ReadScanOnly(bytes.substr(0, 61))) << version;
    EXPECT_EQ(pattern_.FileVersionReal, version - '0');
    EXPECT_EQ(pattern_.FileVersionNumber, version == '7' ? 70022 : 0);
    EXPECT_EQ(pattern_.FileVersionText, version == '7' ? "7.00.22" : "");
    EXPECT_EQ(pattern_.PatternWidth, 0);
    // The size is complete within 268 bytes. The fabric colour gets no name, since that belongs to
    // the full read.
    ASSERT_TRUE(ReadSizeOnly(bytes.substr(0, 268))) << version;
    EXPECT_EQ(pattern_.PatternWidth, 2);
    EXPECT_EQ(pattern_.PatternHeight, 3);
    EXPECT_EQ(pattern_.FabricColorName, "");
  }
}

TEST_F(PCStitch7, Version5Palette) {
  pcs::Pattern7 p = Small7('5');
  p.symbol_font = "Font 5";
  p.colours[0].rgb = 0x123456;
  // The colours have no brand of their own here and take DMC from the fabric entry, which is why
  // "0" is respelt as Blanc and the name "x" is replaced.
  p.colours[0].number = "0";
  p.colours[0].name = "x";
  p.colours[0].symbol = 200;
  p.colours.push_back(pcs::Colour7{});
  // One cross count spreads over the five cross kinds and the other goes to back stitches; knots
  // have no count and keep 1, giving 3, 3, 3, 3, 3, 4, 1.
  p.colours[1].cross_strands = 3;
  p.colours[1].back_strands = 4;
  ASSERT_TRUE(Read(pcs::Build(p)));
  const PaletteEntry& e = pattern_.Palette[1];
  EXPECT_EQ(e.Rgb[0], 0x123456);
  EXPECT_EQ(e.BrandCode[0], "DMC");  // the fabric entry's
  EXPECT_EQ(e.FlossNumber[0], "Blanc");
  EXPECT_EQ(e.FlossName[0], "White");
  EXPECT_EQ(e.SymbolCode, 200);
  EXPECT_EQ(e.SymbolFont, "Font 5");
  EXPECT_EQ(pattern_.Palette[0].SymbolFont, "Font 5");
  // No strands: 2 for the crosses, 1 for back stitches and knots.
  EXPECT_EQ(e.StrandsByKind, (std::array<std::uint8_t, 7>{2, 2, 2, 2, 2, 1, 1}));
  EXPECT_EQ(pattern_.Palette[2].StrandsByKind, (std::array<std::uint8_t, 7>{3, 3, 3, 3, 3, 4, 1}));
  EXPECT_FALSE(e.HasBlend());
}

TEST_F(PCStitch7, Version6PaletteKinds) {
  // The three palette kinds must give the same result: a brand stated once for the whole palette
  // is copied to the colour and looked up from there.
  for (std::int16_t kind : {1, 2, 3}) {
    pcs::Pattern7 p = Small7('6');
    p.palette_kind = kind;
    p.palette_brand_name = "Anchor";
    p.palette_brand_code = "ANC";
    // Line style codes are translated, not copied: 3 becomes 4.
    p.colours[0].line_style = 3;
    ASSERT_TRUE(Read(pcs::Build(p))) << kind;
    const PaletteEntry& e = pattern_.Palette[1];
    EXPECT_EQ(e.BrandCode[0], "ANC");
    EXPECT_EQ(e.BrandName[0], "Anchor");
    EXPECT_EQ(e.MakerBrandId, 2);
    EXPECT_EQ(e.DefaultBackStitchStyle, 4);
    EXPECT_EQ(e.SymbolFont, "PCStitch 5");
  }
}

TEST_F(PCStitch7, Version7Palette) {
  pcs::Pattern7 p = Small7('7');
  // This default goes to the fabric entry first, and colours without a cross count take it from
  // there.
  p.default_cross = 3;
  p.default_back = 0;  // not above 0: the reset's 1 stays
  pcs::Colour7& c = p.colours[0];
  c.brand_code = "DMC";
  c.brand_name = "DMC";
  // A "/" splits thread 1 as in the other versions: 3865 moves to the blend with brand CUS and the
  // first thread's colour.
  c.number = "321/3865";
  c.name = "Red/Winter White";
  c.rgb = 0x2020C0;
  c.symbol_font = "Symbols 7";
  c.symbol = 7;
  // With 0 here the five cross kinds fall back to the default of 3, while the 2 for back stitches
  // is the colour's own.
  c.cross_strands = 0;
  c.back_strands = 2;
  c.line_style = 5;
  // Source 3 is stored as 2, one lower, but 0 stays 0 for the next colour.
  c.source = 3;
  pcs::Colour7 blend;
  // This colour brings its own blend thread, so brand, name and colour are kept as read and
  // nothing is split off.
  blend.blend_brand_code = "ANC";
  blend.blend_brand_name = "Anchor";
  blend.blend_number = "1";
  blend.blend_name = "White";
  blend.blend_rgb = 0xFFFFFF;
  blend.source = 0;
  p.colours.push_back(blend);
  ASSERT_TRUE(Read(pcs::Build(p)));
  const PaletteEntry& e = pattern_.Palette[1];
  EXPECT_EQ(pattern_.Palette[0].StrandsByKind[kStrandsFull], 3);
  EXPECT_EQ(pattern_.Palette[0].StrandsByKind[kStrandsBackStitch], 1);
  EXPECT_EQ(e.StrandsByKind, (std::array<std::uint8_t, 7>{3, 3, 3, 3, 3, 2, 1}));
  EXPECT_EQ(e.FlossNumber[0], "321");
  EXPECT_EQ(e.FlossName[0], "Red");
  EXPECT_EQ(e.FlossNumber[1], "3865");
  EXPECT_EQ(e.FlossName[1], "Winter White");
  EXPECT_EQ(e.BrandCode[1], "CUS");
  EXPECT_EQ(e.Rgb[1], 0x2020C0);
  EXPECT_EQ(e.SymbolFont, "Symbols 7");
  EXPECT_EQ(e.SymbolCode, 39);
  EXPECT_EQ(e.DefaultBackStitchStyle, 6);
  EXPECT_EQ(e.SourceFlag, 2);
  const PaletteEntry& b = pattern_.Palette[2];
  EXPECT_EQ(b.BrandCode[1], "ANC");
  EXPECT_EQ(b.BrandName[1], "Anchor");
  EXPECT_EQ(b.FlossNumber[1], "1");  // only DMC numbers are respelt
  EXPECT_EQ(b.Rgb[1], 0xFFFFFF);
  EXPECT_EQ(b.BlendMakerBrandId(), 2);
  EXPECT_EQ(b.CraftProductId, 1);  // thread 1 went last
  EXPECT_EQ(b.SourceFlag, 0);
}

TEST_F(PCStitch7, PaletteFailures) {
  // The version is an argument because the three records differ, so the same change may fail in
  // one version and pass in another.
  const auto reads = [this](char version, auto change) {
    pcs::Pattern7 p = Small7(version);
    change(p);
    return Read(pcs::Build(p));
  };
  for (char version : {'5', '6', '7'}) {
    // The count is written in place of the real number of colours; both 256 and a negative count
    // must be refused before any entry beyond the palette is touched.
    EXPECT_FALSE(reads(version, [](pcs::Pattern7& p) { p.colour_count = 256; })) << version;
    EXPECT_FALSE(reads(version, [](pcs::Pattern7& p) { p.colour_count = -1; })) << version;
    EXPECT_FALSE(reads(version, [](pcs::Pattern7& p) { p.colours[0].cross_strands = 256; })) << version;
    EXPECT_FALSE(reads(version, [](pcs::Pattern7& p) { p.colours[0].back_strands = 300; })) << version;
    // 255 is the most a one-byte strand count holds, so 256 above is the first to fail.
    EXPECT_TRUE(reads(version, [](pcs::Pattern7& p) { p.colours[0].cross_strands = 255; })) << version;
  }
  EXPECT_FALSE(reads('6', [](pcs::Pattern7& p) { p.colours[0].line_style = 6; }));
  EXPECT_FALSE(reads('7', [](pcs::Pattern7& p) { p.colours[0].line_style = 6; }));
  EXPECT_TRUE(reads('5', [](pcs::Pattern7& p) { p.colours[0].line_style = 6; }));  // not in its record
  EXPECT_FALSE(reads('7', [](pcs::Pattern7& p) { p.colours[0].source = 257; }));
  // Being stored one lower, 256 still fits a byte as 255, and 257 does not.
  EXPECT_TRUE(reads('7', [](pcs::Pattern7& p) { p.colours[0].source = 256; }));
  EXPECT_FALSE(reads('7', [](pcs::Pattern7& p) { p.default_cross = 256; }));
}

TEST_F(PCStitch7, RunsGoDownTheColumns) {
  pcs::Pattern7 p = Small7('7', 2, 3);
  p.colours.resize(2);
  // The high byte is the stitch code and the low byte the palette entry itself, counted from 1, so
  // 0x0101 is a full cross in entry 1. Version 4 counts its colours from 0 instead.
  p.runs = {{6, 0x0101}};
  ASSERT_TRUE(Read(pcs::Build(p)));
  for (int x = 1; x <= 2; ++x)
    for (int y = 1; y <= 3; ++y) EXPECT_EQ(pattern_.Grid.Get(x, y), (StitchCell{1, 1, 1, 1, 0}));
  // With columns of three cells, the run of 4 fills column 1 and the top of column 2; the run of 2
  // takes the rest. Going by rows would put colour 2 into column 1.
  p.runs = {{4, 0x0101}, {2, 0x0102}};
  ASSERT_TRUE(Read(pcs::Build(p)));
  for (int y = 1; y <= 3; ++y) EXPECT_EQ(pattern_.Grid.Get(1, y).TopLeft, 1) << y;
  EXPECT_EQ(pattern_.Grid.Get(2, 1).TopLeft, 1);
  EXPECT_EQ(pattern_.Grid.Get(2, 2).TopLeft, 2);
  EXPECT_EQ(pattern_.Grid.Get(2, 3).TopLeft, 2);
  // Petite marks belong to their run; unlisted codes give empty cells.
  p.runs = {{1, 0x0D01}, {1, 0x0101}, {1, 0x0801}, {1, 0x1101}, {0, 0x0102}, {2, 0xFF00}};
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.Grid.Get(1, 1), (StitchCell{1, 0, 0, 0, 1}));
  EXPECT_EQ(pattern_.Grid.Get(1, 2), (StitchCell{1, 1, 1, 1, 0}));
  EXPECT_TRUE(pattern_.Grid.Get(1, 3).IsEmpty());
  EXPECT_TRUE(pattern_.Grid.Get(2, 1).IsEmpty());
}

TEST_F(PCStitch7, RunsThatDoNotFitFail) {
  // Six cells are to be filled. The first two lists reach 7, the last stops at 5, and the third
  // adds up to 6 but only by way of a negative length.
  for (const std::vector<pcs::Run7>& runs : std::vector<std::vector<pcs::Run7>>{
           {{7, 0x0101}}, {{4, 0x0101}, {3, 0x0101}}, {{-1, 0x0101}, {7, 0x0101}}, {{5, 0x0101}}}) {
    pcs::Pattern7 p = Small7('7', 2, 3);
    p.runs = runs;
    EXPECT_FALSE(Read(pcs::Build(p)));
  }
  // A side of 0, a negative side and 4001 are refused whatever runs follow, so the runs are left
  // out.
  for (auto [w, h] : {std::pair{0, 3}, {2, 0}, {4001, 1}, {-2, 3}}) {
    pcs::Pattern7 p = Small7('7', static_cast<std::int16_t>(w), static_cast<std::int16_t>(h));
    p.runs.clear();
    EXPECT_FALSE(Read(pcs::Build(p))) << w << 'x' << h;
  }
}

TEST_F(PCStitch7, PartialCells) {
  pcs::Pattern7 p = Small7('7', 2, 3);
  // Three colours are needed because the records below use entries up to 3.
  p.colours.resize(3);
  // A record gives x and y counted from 1, then four values packed like those of the runs, with
  // 0xFF00 for an unused place. Code 0x09 fills the top-left quarter and 0x0C the fourth, so the
  // first record gives 2, 0, 0, 3.
  p.partials = {
      {1, 1, {0x0902, 0x0C03, 0xFF00, 0xFF00}},
      {2, 1, {0x0D02, 0x1003, 0x0101, 0xFF00}},  // the petite marks of the record
      {2, 2, {0x0902, 0x1103, 0x0800, 0xFF00}},  // unlisted codes add nothing
      {3, 1, {0x0101, 0xFF00, 0xFF00, 0xFF00}},  // outside: ignored
  };
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.Grid.Get(1, 1), (StitchCell{2, 0, 0, 3, 0}));
  // The petite codes 0x0D and 0x10 set marks 1 and 8, together 9. The full cross in the same
  // record takes all four quarters for colour 1 but leaves the marks standing.
  EXPECT_EQ(pattern_.Grid.Get(2, 1), (StitchCell{1, 1, 1, 1, 9}));
  EXPECT_EQ(pattern_.Grid.Get(2, 2), (StitchCell{2, 0, 0, 0, 0}));
}

TEST_F(PCStitch7, BackStitchesFromCellsAndPositions) {
  pcs::Pattern7 p = Small7('7');
  p.colours.resize(2);
  // Each end is a cell counted from 1 and a position from 1 to 9, going across and then down in
  // half cells. Cell (3, 2) starts at 4, 2: position 5, the middle, gives 5, 3 and position 9
  // gives 6, 4. Positions 0 and 10 count as the top-left corner.
  p.back_stitches = {{3, 2, 5, 3, 2, 9, 1, 2}, {1, 1, 1, 1, 1, 0, 2, 0}, {1, 1, 10, 2, 2, 4, 0, 5}};
  ASSERT_TRUE(Read(pcs::Build(p)));
  ASSERT_EQ(pattern_.BackStitchCount(), 3);
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{5, 6, 3, 4, 1, 1}));
  EXPECT_EQ(pattern_.BackStitches[2], (BackStitch{0, 0, 0, 0, 2, 0}));
  // Position 4 of cell (2, 2) is the middle of its left side: 2 across and 2 + 1 = 3 down. Style
  // code 5 becomes 6, and colour 0 is accepted and marks entry 0 as used.
  EXPECT_EQ(pattern_.BackStitches[3], (BackStitch{0, 2, 0, 3, 0, 6}));
  EXPECT_EQ(pattern_.Palette[1].UsageFlags, kUsedByBackStitches);
  EXPECT_EQ(pattern_.Palette[0].UsageFlags, kUsedByBackStitches);
  // Version 5 has no style byte; 6 and 7 fail on a code above 5.
  p.back_stitches = {{1, 1, 1, 2, 2, 9, 1, 6}};
  EXPECT_FALSE(Read(pcs::Build(p)));
  // Cell 16385 starts at 16384 x 2 = 32768, one more than a signed 16-bit position holds.
  p.back_stitches = {{16385, 1, 1, 2, 2, 9, 1, 0}};
  EXPECT_FALSE(Read(pcs::Build(p)));
}

TEST_F(PCStitch7, KnotsAndBeads) {
  pcs::Pattern7 p = Small7('7');
  p.colours.resize(3);
  // Kind 5 makes a bead; the others are knots whose kind gives the style: 1 becomes 2, and the
  // unlisted 9 becomes 0. Positions drop by one, so 4, 6 is stored as 3, 5. Knots and beads are
  // numbered separately, each from 1 in file order.
  p.knots = {{4, 6, 1, 0}, {1, 1, 2, 5}, {2, 2, 1, 1}, {3, 3, 3, 5}, {5, 5, 2, 9}};
  ASSERT_TRUE(Read(pcs::Build(p)));
  ASSERT_EQ(pattern_.KnotCount(), 3);
  ASSERT_EQ(pattern_.BeadCount(), 2);
  EXPECT_EQ(pattern_.FrenchKnots[1], (PointStitch{3, 5, 1, 0}));
  EXPECT_EQ(pattern_.FrenchKnots[2], (PointStitch{1, 1, 1, 2}));
  EXPECT_EQ(pattern_.FrenchKnots[3], (PointStitch{4, 4, 2, 0}));
  EXPECT_EQ(pattern_.Beads[1], (PointStitch{0, 0, 2, 0}));
  EXPECT_EQ(pattern_.Beads[2], (PointStitch{2, 2, 3, 0}));
  EXPECT_EQ(pattern_.Palette[1].UsageFlags, kUsedByKnots);
  // Entry 2 has both a bead and a knot, so the flags must be added together and not overwritten.
  EXPECT_EQ(pattern_.Palette[2].UsageFlags, kUsedByKnots | kUsedByBeads);
  EXPECT_EQ(pattern_.Palette[3].UsageFlags, kUsedByBeads);
  // Versions 5 and 6 have no kind: every record is a knot of style 0.
  p.version = '6';
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.KnotCount(), 5);
  EXPECT_EQ(pattern_.BeadCount(), 0);
  // The fourth record was a bead in version 7; here its kind is not in the file, so it becomes a
  // knot.
  EXPECT_EQ(pattern_.FrenchKnots[4], (PointStitch{2, 2, 3, 0}));
}

TEST_F(PCStitch7, StyleTables) {
  const std::uint8_t lines[] = {0, 5, 1, 4, 2, 6};
  for (std::uint8_t code = 0; code <= 5; ++code) EXPECT_EQ(MapPCStitch7LineStyle(code), lines[code]);
  // An unknown line style throws, which is how a damaged code ends the read, while an unknown knot
  // style quietly becomes 0.
  EXPECT_THROW(MapPCStitch7LineStyle(6), std::out_of_range);
  // Code 5 gives 0 because the table knows no beads; version 7 has to sort those out by the kind
  // itself.
  const std::uint8_t knots[] = {0, 2, 3, 4, 5, 0, 0};
  for (std::uint8_t code = 0; code <= 6; ++code) EXPECT_EQ(MapPCStitch7KnotStyle(code), knots[code]);
  EXPECT_EQ(MapPCStitch7KnotStyle(255), 0);
}

TEST_F(PCStitch7, Version5FurtherKnotsAndStyles) {
  pcs::Pattern7 p = Small7('5');
  p.colours.resize(2);
  p.back_stitches = {{1, 1, 1, 2, 2, 9, 1, 0}, {1, 1, 1, 2, 2, 9, 2, 0}};
  // These knots do have a style code: 2 becomes 3.
  p.extra_knots = {{4, 6, 2, 2}, {1, 1, 1, 7}};
  // Every entry pairs a back stitch number, counted from 1, with a line style code: stitch 2 gets
  // code 1, stored as 5. Number 0 names no stitch and is passed over without an error.
  p.styles = {{2, 1}, {0, 3}};
  ASSERT_TRUE(Read(pcs::Build(p)));
  ASSERT_EQ(pattern_.KnotCount(), 2);
  EXPECT_EQ(pattern_.FrenchKnots[1], (PointStitch{3, 5, 2, 3}));
  EXPECT_EQ(pattern_.FrenchKnots[2], (PointStitch{0, 0, 1, 0}));  // style 7: 0, no bead
  EXPECT_EQ(pattern_.BeadCount(), 0);
  EXPECT_EQ(pattern_.BackStitches[1].Style, 0);
  EXPECT_EQ(pattern_.BackStitches[2].Style, 5);
  EXPECT_EQ(pattern_.Palette[2].UsageFlags, kUsedByKnots | kUsedByBackStitches);

  // Bits 0xF0000 in the count: both lists are absent.
  p.knot_count_word = 0x000F0002;
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.KnotCount(), 0);
  EXPECT_EQ(pattern_.BackStitches[2].Style, 0);

  // The file may end after its back stitches, or after the knots.
  p.knot_count_word.reset();
  // With both lists left out the file ends right after the back stitches, so this end of data must
  // count as "no lists" and not as a failure.
  p.version5_lists = false;
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.KnotCount(), 0);
  p.version5_lists = true;
  const std::string full = pcs::Build(p);
  // The 4 bytes are the style count and the 6 its two records of 3 bytes. Cutting both leaves the
  // knots whole and the back stitches with their style of 0.
  ASSERT_TRUE(Read(full.substr(0, full.size() - 4 - 6)));
  EXPECT_EQ(pattern_.KnotCount(), 2);
  EXPECT_EQ(pattern_.BackStitches[2].Style, 0);
  // A record cut off still fails; a count cut short counts as 0.
  EXPECT_FALSE(Read(full.substr(0, full.size() - 1)));
  // Two bytes more are gone, so the cut falls inside the last knot.
  EXPECT_FALSE(Read(full.substr(0, full.size() - 4 - 6 - 2)));
  // Half of the style count is left, which reads as no styles.
  EXPECT_TRUE(Read(full.substr(0, full.size() - 6 - 2)));

  // Two back stitches exist, so number 3 is one too many; -1 is refused though 0 is not; and style
  // code 6 is beyond the table.
  for (const pcs::Style5& bad : {pcs::Style5{3, 1}, pcs::Style5{-1, 1}, pcs::Style5{1, 6}}) {
    p.styles = {bad};
    EXPECT_FALSE(Read(pcs::Build(p))) << bad.number << ' ' << int(bad.style);
  }
  // The bad style has to go, or it could cause the failure instead of the count.
  p.styles.clear();
  p.knot_count_word = 0x00100000;  // no 0xF0000 bits: a count beyond the data
  EXPECT_FALSE(Read(pcs::Build(p)));
}

TEST_F(PCStitch7, StitchCountsAreCheckedAgainstTheData) {
  pcs::Pattern7 p = Small7('7');
  p.knots = {{1, 1, 1, 0}};
  p.back_stitches = {{1, 1, 1, 1, 1, 9, 1, 0}};
  const std::string bytes = pcs::Build(p);
  ASSERT_TRUE(Read(bytes));
  // The knot count sits before its one record, the back stitches' and theirs.
  const std::size_t knots_at = bytes.size() - (4 + 6 + 4 + 14);
  // 2 is one more than there is, 0xFFFFFFFF is -1 as a signed number, and 0x7FFFFFFF is so large
  // that multiplying it by a record size overflows 32 bits.
  for (std::uint32_t count : {2u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
    std::string hostile = bytes;
    // Counts are stored with the lowest byte first. A knot count of 2 takes the back stitch count
    // and two bytes of its record as a second knot, so what follows is read from the wrong place
    // and must still fail.
    for (int k = 0; k < 4; ++k) hostile[knots_at + k] = static_cast<char>(count >> (8 * k));
    EXPECT_FALSE(Read(hostile)) << count;
    // The good bytes are restored first, so that the back stitch count is tested by itself.
    hostile = bytes;
    for (int k = 0; k < 4; ++k) hostile[bytes.size() - 18 + k] = static_cast<char>(count >> (8 * k));
    EXPECT_FALSE(Read(hostile)) << count;
  }
}

}  // namespace
