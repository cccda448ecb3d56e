// Completion of PCStitch threads, alone and as the reader calls it.
#include "formats/pcstitch/pcstitch_floss.h"

#include <gtest/gtest.h>

#include "pcstitch_test_support.h"

namespace {

// Threads are put into palette entry 1 by hand and completed in place by NormalizePCStitchFloss,
// then the same rules are checked on whole files built in memory and passed through Read. The last
// argument picks the thread: 1 works on index 0 of the paired fields and 2 on index 1, the blend.
// Both threads share one set of craft numbers and one symbol code, so the order of the two calls
// matters. The pattern is kept between calls within a test, so a later call sees what an earlier
// one left behind.
class PCStitchFloss : public PCStitchTest {
 protected:
  PaletteEntry& Entry() { return pattern_.Palette[1]; }
  void Thread(const char* brand, const char* number, const char* name) {
    Entry().BrandCode[0] = brand;
    Entry().FlossNumber[0] = number;
    Entry().FlossName[0] = name;
  }
};

TEST_F(PCStitchFloss, BrandFromTheBrandList) {
  Thread("ANC", "403", "Black");
  NormalizePCStitchFloss(pattern_, 1, 1);
  // The brand code alone gives three separate numbers and the description: ANC gives 2, 3 and 4,
  // where DMC gives 0, 1 and 1.
  EXPECT_EQ(Entry().MakerBrandId, 2);
  EXPECT_EQ(Entry().CraftProductId, 3);
  EXPECT_EQ(Entry().CraftBrandId, 4);
  EXPECT_EQ(Entry().LineDescription[0], "Anchor Stranded Cotton");
  EXPECT_EQ(Entry().FlossNumber[0], "403");
  EXPECT_FALSE(Entry().HasBlend());
}

TEST_F(PCStitchFloss, BrandMissingFromTheList) {
  Thread("XYZ", "12", "Red");
  NormalizePCStitchFloss(pattern_, 1, 1);
  // An unlisted code is not a failure. It gets the numbers 253, 254 and 254, and the code itself
  // stays in the entry.
  EXPECT_EQ(Entry().MakerBrandId, 253);
  EXPECT_EQ(Entry().CraftProductId, 254);
  EXPECT_EQ(Entry().CraftBrandId, 254);
  EXPECT_EQ(Entry().LineDescription[0], "Unknown");
  EXPECT_EQ(Entry().BrandCode[0], "XYZ");
}

TEST_F(PCStitchFloss, ThreadOneWrittenAsABlend) {
  // The cut at "/" leaves 310 and Black in thread 1 and moves 321 and Red to the blend thread. The
  // new half does not inherit DMC: its brand becomes CUS, and it copies the colour of thread 1.
  Thread("DMC", "310/321", "Black/Red");
  Entry().Rgb[0] = 0x102030;
  NormalizePCStitchFloss(pattern_, 1, 1);
  EXPECT_EQ(Entry().FlossNumber[0], "310");
  EXPECT_EQ(Entry().FlossName[0], "Black");
  EXPECT_EQ(Entry().FlossNumber[1], "321");
  EXPECT_EQ(Entry().FlossName[1], "Red");
  EXPECT_EQ(Entry().BrandCode[1], "CUS");
  EXPECT_EQ(Entry().LineDescription[1], "Unknown");
  EXPECT_EQ(Entry().Rgb[1], 0x102030);
  // A name alone with a "/" splits too.
  pattern_.Palette[2].BrandCode[0] = "DMC";
  pattern_.Palette[2].FlossNumber[0] = "321";
  // The first "/" decides, so the rest, "Blue/Green", stays in one piece. The number has no "/"
  // and leaves the blend number empty.
  pattern_.Palette[2].FlossName[0] = "Red/Blue/Green";
  NormalizePCStitchFloss(pattern_, 2, 1);
  EXPECT_EQ(pattern_.Palette[2].FlossName[0], "Red");
  EXPECT_EQ(pattern_.Palette[2].FlossName[1], "Blue/Green");
  EXPECT_EQ(pattern_.Palette[2].FlossNumber[1], "");
  EXPECT_EQ(pattern_.Palette[2].BrandCode[1], "CUS");
}

// There is no third thread to take the second half, so completing thread 2 keeps "1" and "a" and
// drops the rest. Its brand and colour are its own and must survive, unlike in a split of thread
// 1.
TEST_F(PCStitchFloss, ASlashInTheBlendThreadOnlyCutsIt) {
  Thread("DMC", "310", "Black");
  Entry().BrandCode[1] = "ANC";
  Entry().FlossNumber[1] = "1/2";
  Entry().FlossName[1] = "a/b";
  Entry().Rgb[1] = 0x00FF00;
  NormalizePCStitchFloss(pattern_, 1, 2);
  EXPECT_EQ(Entry().FlossNumber[1], "1");
  EXPECT_EQ(Entry().FlossName[1], "a");
  EXPECT_EQ(Entry().BrandCode[1], "ANC");
  EXPECT_EQ(Entry().Rgb[1], 0x00FF00);
  EXPECT_EQ(Entry().BlendMakerBrandId(), 2);
  EXPECT_EQ(Entry().LineDescription[1], "Anchor Stranded Cotton");
  EXPECT_EQ(Entry().MakerBrandId, 0);  // thread 1's is its own
}

TEST_F(PCStitchFloss, NoBrandBecomesDmc310) {
  // An empty brand code makes the number and name meaningless, so 999 Mauve is replaced as a whole
  // by DMC 310 Black. The colour read for the thread is kept.
  Thread("", "999", "Mauve");
  Entry().Rgb[0] = 0x123456;
  NormalizePCStitchFloss(pattern_, 1, 1);
  EXPECT_EQ(Entry().BrandCode[0], "DMC");
  EXPECT_EQ(Entry().FlossNumber[0], "310");
  EXPECT_EQ(Entry().FlossName[0], "Black");
  EXPECT_EQ(Entry().MakerBrandId, 0);
  EXPECT_EQ(Entry().CraftProductId, 1);
  EXPECT_EQ(Entry().CraftBrandId, 1);
  EXPECT_EQ(Entry().LineDescription[0], "DMC Stranded Cotton");
  EXPECT_EQ(Entry().Rgb[0], 0x123456);
}

TEST_F(PCStitchFloss, DmcNumbersSpeltOneWay) {
  // The match is on the exact text: "0" and "000" become Blanc but "01" does not, and "white" in
  // lower case stays. Blanc and Ecru replace the name too, while B5200 keeps it.
  const struct {
    const char* number;
    const char* name;
    const char* new_number;
    const char* new_name;
  } cases[] = {
      {"White", "x", "Blanc", "White"}, {"0", "x", "Blanc", "White"}, {"000", "x", "Blanc", "White"},
      {"", "x", "Blanc", "White"},      {"1", "x", "Ecru", "Ecru"},   {"5200", "x", "B5200", "x"},
      {"white", "x", "white", "x"},     {"01", "x", "01", "x"},       {"310", "x", "310", "x"},
  };
  for (const auto& c : cases) {
    // All three fields are set again because the previous case may have rewritten the number and
    // the name.
    Thread("DMC", c.number, c.name);
    NormalizePCStitchFloss(pattern_, 1, 1);
    EXPECT_EQ(Entry().FlossNumber[0], c.new_number) << c.number;
    EXPECT_EQ(Entry().FlossName[0], c.new_name) << c.number;
  }
  // The same "0" under another brand is an ordinary number and must not turn into Blanc.
  Thread("ANC", "0", "x");
  NormalizePCStitchFloss(pattern_, 1, 1);
  EXPECT_EQ(Entry().FlossNumber[0], "0");
  // The blend thread is respelt by its own brand.
  Entry().BrandCode[1] = "DMC";
  // Thread 1 is still ANC here, so Ecru can come from BrandCode[1] alone.
  Entry().FlossNumber[1] = "1";
  NormalizePCStitchFloss(pattern_, 1, 2);
  EXPECT_EQ(Entry().FlossNumber[1], "Ecru");
  EXPECT_EQ(Entry().FlossName[1], "Ecru");
}

TEST_F(PCStitchFloss, ControlSymbolCodesMoveUp) {
  // Codes 1 to 31 move up by 32, so 5 becomes 37 and 31 becomes 63. Zero stays, as do codes from
  // 32 up; a moved code lies above 31, so completing the second thread of a blend does not move it
  // again.
  for (auto [code, moved] : {std::pair{0, 0}, {1, 33}, {5, 37}, {31, 63}, {32, 32}, {200, 200}}) {
    Thread("DMC", "310", "Black");
    Entry().SymbolCode = static_cast<std::int16_t>(code);
    NormalizePCStitchFloss(pattern_, 1, 1);
    EXPECT_EQ(Entry().SymbolCode, moved) << code;
  }
}

// Through the reader: the blend thread first, then thread 1.
TEST_F(PCStitchFloss, ColourRecords) {
  pcs::Pattern p = SmallPattern('9', 1, 1);
  pcs::Colour blend;
  // The spaces must be trimmed before the brand is looked up, or DMC would count as unlisted.
  blend.brand_code = " DMC ";
  blend.number = "321";
  blend.brand_name = "DMC";
  blend.source = 7;
  blend.name = "Red";
  // The first byte ends up lowest in the stored number: 0x10, 0x20, 0x30 becomes 0x302010.
  blend.rgb = {0x10, 0x20, 0x30};
  blend.blend = true;
  blend.blend_brand_code = "ANC";
  blend.blend_number = "403";
  blend.blend_name = "Black";
  blend.blend_rgb = {1, 2, 3};
  // Line and knot styles are translated separately: code 4 gives back stitch style 4 but knot
  // style 2.
  blend.line_style = 4;
  blend.knot_style = 4;
  blend.symbol_font = "Symbols";
  blend.symbol = 5;
  // A colour has six counts and none for knots. The 0 for full and the -2 for quarter fall back to
  // the defaults 2 and 4, while petite keeps its own 4 against a default of 5.
  blend.strands = {0, 3, -2, 4, 0, 0};
  pcs::Colour unknown;
  unknown.brand_code = "XYZ";
  p.colours = {blend, unknown};
  p.default_strands = {2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(Read(pcs::Build(p)));
  const PaletteEntry& e = pattern_.Palette[1];
  EXPECT_EQ(e.BrandCode[0], "DMC");
  EXPECT_EQ(e.FlossNumber[0], "321");
  EXPECT_EQ(e.FlossName[0], "Red");
  EXPECT_EQ(e.SourceFlag, 1);
  EXPECT_EQ(e.Rgb[0], 0x302010);
  EXPECT_EQ(e.BrandCode[1], "ANC");
  EXPECT_EQ(e.FlossNumber[1], "403");
  EXPECT_EQ(e.Rgb[1], 0x030201);
  EXPECT_EQ(e.BlendMakerBrandId(), 2);
  EXPECT_EQ(e.LineDescription[1], "Anchor Stranded Cotton");
  // Thread 1 went last: its brand's numbers stay.
  EXPECT_EQ(e.MakerBrandId, 0);
  EXPECT_EQ(e.CraftProductId, 1);
  EXPECT_EQ(e.CraftBrandId, 1);
  EXPECT_EQ(e.DefaultBackStitchStyle, 4);
  EXPECT_EQ(e.DefaultKnotStyle, 2);
  EXPECT_EQ(e.SymbolFont, "Symbols");
  EXPECT_EQ(e.SymbolCode, 37);
  // The default strand counts in the file's order: full, half, quarter,
  // petite, three-quarter, knot, back stitch.
  const auto& fabric = pattern_.Palette[0].StrandsByKind;
  EXPECT_EQ(fabric[kStrandsFull], 2);
  EXPECT_EQ(fabric[kStrandsHalf], 3);
  EXPECT_EQ(fabric[kStrandsQuarter], 4);
  EXPECT_EQ(fabric[kStrandsPetite], 5);
  EXPECT_EQ(fabric[kStrandsThreeQuarter], 6);
  EXPECT_EQ(fabric[kStrandsKnot], 7);
  EXPECT_EQ(fabric[kStrandsBackStitch], 8);
  // Below 1 takes the fabric entry's; the knot count stays 0.
  EXPECT_EQ(e.StrandsByKind[kStrandsFull], 2);
  EXPECT_EQ(e.StrandsByKind[kStrandsHalf], 3);
  EXPECT_EQ(e.StrandsByKind[kStrandsQuarter], 4);
  EXPECT_EQ(e.StrandsByKind[kStrandsPetite], 4);
  EXPECT_EQ(e.StrandsByKind[kStrandsThreeQuarter], 6);
  EXPECT_EQ(e.StrandsByKind[kStrandsBackStitch], 8);
  EXPECT_EQ(e.StrandsByKind[kStrandsKnot], 0);
  // The second colour's unknown brand; entry 0 takes entry 1's numbers.
  EXPECT_EQ(pattern_.Palette[2].CraftProductId, 254);
  EXPECT_EQ(pattern_.Palette[2].HasBlend(), false);
  EXPECT_EQ(pattern_.Palette[0].CraftProductId, 1);
  EXPECT_EQ(pattern_.Palette[0].CraftBrandId, 1);
  // Entry 0, the fabric, is not counted.
  EXPECT_EQ(pattern_.ColorCount, 2);
}

TEST_F(PCStitchFloss, EntryZeroTakesEntryOnesStitchCraftNumbers) {
  pcs::Pattern p = SmallPattern('A', 1, 1);
  p.colours[0].brand_code = "ANC";
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.Palette[0].CraftProductId, 3);
  EXPECT_EQ(pattern_.Palette[0].CraftBrandId, 4);
  // The maker number is not handed down: entry 1 has 2 here, entry 0 stays at 0.
  EXPECT_EQ(pattern_.Palette[0].MakerBrandId, 0);
  // Without colours entry 1 is empty.
  p.colours.clear();
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.Palette[0].CraftProductId, 0);
}

TEST_F(PCStitchFloss, StrandCountsAbove255Fail) {
  pcs::Pattern p = SmallPattern('9', 1, 1);
  // Counts are stored in one byte, so 255 is the highest that fits and 256 fails the whole read.
  p.colours[0].strands[1] = 256;
  EXPECT_FALSE(Read(pcs::Build(p)));
  p.colours[0].strands[1] = 255;
  EXPECT_TRUE(Read(pcs::Build(p)));
  // A colour's negative count falls back to the default, but a negative default has nothing to
  // fall back to and fails.
  p.default_strands[6] = -1;
  EXPECT_FALSE(Read(pcs::Build(p)));
}

TEST_F(PCStitchFloss, TheLastColoursListIsPassedOver) {
  pcs::Pattern p = SmallPattern('9', 1, 1);
  p.colours.resize(2);
  // The list comes before the stitches, so it must be stepped over by its exact length. The right
  // colour in cell (1, 1) shows that reading went on at the right place.
  p.colour_list_flag = -1;
  p.colour_list_count = 3;
  p.block.runs = {OneLayerRun(1, 1, 1)};
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.Grid.Get(1, 1).TopLeft, 2);
}

}  // namespace
