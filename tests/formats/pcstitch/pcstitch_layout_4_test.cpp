// Version 4 patterns, and the version digits read with their layout.
#include <gtest/gtest.h>

#include <string>

#include "pcstitch_test_support.h"

namespace {

using PCStitch4 = PCStitchTest;

// A 2 x 1 pattern: one colour in slot 1, a full cross and a top-left quarter.
pcs::Pattern4 TwoCells() {
  // Runs are pairs of a length and a value. Colours and forms come in two separate passes over the
  // same cells, so both lists here add up to 2. Colour 0 means slot 1, which is palette entry 1;
  // form 0 is the full cross and form 7 the top-left quarter.
  pcs::Pattern4 p;
  p.width = 2;
  p.height = 1;
  p.slots = {pcs::Slot4{0x0000FF, 321, "Red", 65}};
  p.colour_runs = {{2, 0}};
  p.form_runs = {{1, 0}, {1, 7}};
  return p;
}

TEST_F(PCStitch4, TwoPassGrid) {
  ASSERT_TRUE(Read(pcs::Build(TwoCells())));
  EXPECT_EQ(pattern_.FileVersionReal, 4);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
  EXPECT_EQ(pattern_.Grid.Get(1, 1), (StitchCell{1, 1, 1, 1, 0}));
  EXPECT_EQ(pattern_.Grid.Get(2, 1), (StitchCell{1, 0, 0, 0, 0}));
  EXPECT_EQ(pattern_.Palette[1].UsageFlags, kUsedByCells);
}

TEST_F(PCStitch4, GridRunsGoRowByRow) {
  pcs::Pattern4 p = TwoCells();
  p.width = 3;
  p.height = 2;
  p.slots.push_back(pcs::Slot4{0x00FF00, 700, "Green", 66});
  // The run of 4 fills row 1 and goes on into the first cell of row 2, and the last two cells take
  // colour 1, palette entry 2. The run of no cells between them must not shift anything.
  p.colour_runs = {{4, 0}, {0, 1}, {2, 1}};
  p.form_runs = {{3, 0}, {3, 10}};
  ASSERT_TRUE(Read(pcs::Build(p)));
  for (int x = 1; x <= 3; ++x) EXPECT_EQ(pattern_.Grid.Get(x, 1), (StitchCell{1, 1, 1, 1, 0})) << x;
  EXPECT_EQ(pattern_.Grid.Get(1, 2), (StitchCell{0, 0, 0, 1, 0}));
  EXPECT_EQ(pattern_.Grid.Get(2, 2), (StitchCell{0, 0, 0, 2, 0}));
  EXPECT_EQ(pattern_.Grid.Get(3, 2), (StitchCell{0, 0, 0, 2, 0}));
}

TEST_F(PCStitch4, Colour255AndUnlistedFormsLeaveCellsEmpty) {
  pcs::Pattern4 p = TwoCells();
  p.width = 4;
  // Cell 1 has a good form but colour 255, and cells 2 and 3 have a good colour but forms 11 and
  // 128. Either fault empties the cell without failing the read, and cell 4 shows that the two
  // passes stay in step.
  p.colour_runs = {{1, 255}, {3, 0}};
  p.form_runs = {{1, 0}, {1, 11}, {1, 128}, {1, 10}};
  ASSERT_TRUE(Read(pcs::Build(p)));
  for (int x = 1; x <= 3; ++x) EXPECT_TRUE(pattern_.Grid.Get(x, 1).IsEmpty()) << x;
  EXPECT_EQ(pattern_.Grid.Get(4, 1), (StitchCell{0, 0, 0, 1, 0}));
  EXPECT_EQ(pattern_.Palette[0].UsageFlags, kUsedByCells);  // the empty colour is entry 0
}

TEST_F(PCStitch4, Overlays) {
  pcs::Pattern4 p = TwoCells();
  // Two grey slots are added so that colour 2 of the overlays has an entry, number 3.
  p.slots.resize(3, pcs::Slot4{0x808080, 1, "Grey", 66});
  // Positions count from 0, so {1, 0} is grid cell (2, 1). The value packs the form in the high
  // byte and the colour in the low one: 0x0602 is form 6 with colour 2. Overlays outside the
  // pattern are passed over, not treated as errors.
  p.overlays = {
      {0, 0, 0x0602},  // on the full cross (form 0): ignored
      {1, 0, 0x0602},  // on the quarter: colour 3 to top-right and bottom-left
      {1, 0, 0x0BFF},  // colour 255 has no palette index: nothing
      {1, 0, 0x0C01},  // an unlisted form: nothing
      {2, 0, 0x0001},  // outside the pattern
      {-1, 0, 0x0001},
  };
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.Grid.Get(1, 1), (StitchCell{1, 1, 1, 1, 0}));
  // The overlay fills the two quarters named by its form and leaves the top-left quarter of the
  // first pass in place.
  EXPECT_EQ(pattern_.Grid.Get(2, 1), (StitchCell{1, 3, 3, 0, 0}));
}

TEST_F(PCStitch4, Slots) {
  pcs::Pattern4 p = TwoCells();
  p.slots = {pcs::Slot4{0x0000FF, 321, "Red", 3}, pcs::Slot4{0x00FF00, 700, "Green\0x", 66},
             pcs::Slot4{-1, 0, "", 67}, pcs::Slot4{-1, 5200, "\0Hidden", 68},
             pcs::Slot4{0xFF0000, 1, "Blue", 69}};
  // A literal converted to a string ends at its first null, so the names are set again with their
  // length to get the bytes after the null into the file. The reader stops at the null too:
  // "Green" for slot 2 and an empty name for slot 4.
  p.slots[1].name = std::string("Green\0x", 7);
  p.slots[3].name = std::string("\0Hidden", 7);
  ASSERT_TRUE(Read(pcs::Build(p)));
  // The last used slot sets the count, so the unused slots 3 and 4 are counted and keep the
  // numbering of slot 5.
  EXPECT_EQ(pattern_.ColorCount, 5);
  const auto& e = pattern_.Palette;
  EXPECT_EQ(e[0].SymbolFont, "Arial");
  EXPECT_EQ(e[1].Rgb[0], 0x0000FF);
  EXPECT_EQ(e[1].FlossNumber[0], "321");
  EXPECT_EQ(e[1].FlossName[0], "Red");
  EXPECT_EQ(e[1].SymbolCode, 35);  // moved up by 32
  EXPECT_EQ(e[2].FlossName[0], "Green");
  // Unused slots below the last used one are named and completed too.
  EXPECT_EQ(e[3].Rgb[0], 0);
  EXPECT_EQ(e[3].FlossNumber[0], "Blanc");
  EXPECT_EQ(e[3].FlossName[0], "White");
  // Number 5200 gets its B, but the name stays as read, here empty. Number 1 in slot 5 loses the
  // name Blue to Ecru.
  EXPECT_EQ(e[4].FlossNumber[0], "B5200");
  EXPECT_EQ(e[4].FlossName[0], "");
  EXPECT_EQ(e[5].FlossNumber[0], "Ecru");
  EXPECT_EQ(e[5].FlossName[0], "Ecru");
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(e[k].BrandCode[0], "DMC") << k;
    EXPECT_EQ(e[k].BrandName[0], "DMC") << k;
    EXPECT_EQ(e[k].LineDescription[0], "DMC Stranded Cotton") << k;
    EXPECT_EQ(e[k].SymbolFont, "Arial") << k;
    EXPECT_EQ(e[k].StrandsByKind, e[0].StrandsByKind) << k;
    EXPECT_EQ(e[k].CraftProductId, 1) << k;
  }
  // The brand is filled in as far as entry 100, well past the five colours counted.
  EXPECT_EQ(e[100].BrandCode[0], "DMC");
  EXPECT_EQ(e[101].BrandCode[0], "");
}

TEST_F(PCStitch4, BackStitchesInWholeCells) {
  pcs::Pattern4 p = TwoCells();
  // The record lists both ends as x, y in whole cells; the pattern stores half cells, both x
  // before both y. The line from (0, 0) to (2, 1) therefore becomes 0, 4, 0, 2. Colour -1 maps to
  // entry 0.
  p.back_stitches = {{0, 0, 2, 1, 0}, {1, 1, 1, 0, -1}};
  ASSERT_TRUE(Read(pcs::Build(p)));
  // Counting starts at 1 in the stored list, so the first stitch is at index 1.
  ASSERT_EQ(pattern_.BackStitchCount(), 2);
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{0, 4, 0, 2, 1, 0}));
  EXPECT_EQ(pattern_.BackStitches[2], (BackStitch{2, 2, 2, 0, 0, 0}));
  EXPECT_EQ(pattern_.Palette[1].UsageFlags, kUsedByCells | kUsedByBackStitches);
  // Doubling must stay within 16 bits: 16384 gives 32768 and -16385 gives -32770, both just out of
  // range. Colour 255 is refused here, though in the grid it merely empties a cell.
  for (const pcs::BackStitch4& bad : {pcs::BackStitch4{0, 0, 1, 1, 255}, pcs::BackStitch4{16384, 0, 1, 1, 0},
                                      pcs::BackStitch4{0, 0, 1, -16385, 0}}) {
    p.back_stitches = {bad};
    EXPECT_FALSE(Read(pcs::Build(p)));
  }
  p.back_stitches.clear();
  p.back_stitch_count = -1;
  EXPECT_FALSE(Read(pcs::Build(p)));
  p.back_stitch_count = 30000;  // more than the file holds, caught before the grid
  EXPECT_FALSE(Read(pcs::Build(p)));
}

TEST_F(PCStitch4, NotesFabricAndVersion) {
  pcs::Pattern4 p = TwoCells();
  p.notes = "  Stitch from the centre.  ";
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.PatternNotes, "Stitch from the centre.");
  EXPECT_EQ(pattern_.FabricColorName, "Bright White");
  EXPECT_EQ(pattern_.FileVersionNumber, 0);
  EXPECT_EQ(pattern_.FileVersionText, "");
  EXPECT_EQ(pattern_.FabricCountX, 13);
  // The length of 3 keeps the null in the text. Inside the notes a null turns into a space and
  // does not end them, unlike in a slot name.
  p.notes = std::string("a\0b", 3);
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.PatternNotes, "a b");
}

TEST_F(PCStitch4, LeadingByteAndOtherVersionDigits) {
  pcs::Pattern4 p = TwoCells();
  // One extra byte moves everything after it, so the right colour in the second cell shows that
  // the whole layout was shifted along with it.
  p.leading_byte = true;
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.FileVersionReal, 4);
  EXPECT_EQ(pattern_.Grid.Get(2, 1).TopLeft, 1);
  p.leading_byte = false;
  // The digit is read as hexadecimal, so F gives 15 and B gives 11, and an unreadable one gives 0.
  // The version 4 layout is used for all of them, which the grid check confirms.
  for (auto [digit, version] : {std::pair{'3', 3}, {'F', 15}, {'0', 0}, {'B', 11}, {'?', 0}}) {
    p.version = digit;
    ASSERT_TRUE(Read(pcs::Build(p))) << digit;
    EXPECT_EQ(pattern_.FileVersionReal, version) << digit;
    EXPECT_EQ(pattern_.Grid.Get(1, 1).TopLeft, 1) << digit;
  }
}

TEST_F(PCStitch4, ScanOnlyAndSizeOnly) {
  pcs::Pattern4 p = TwoCells();
  p.leading_byte = true;
  const std::string bytes = pcs::Build(p);
  // One byte is enough for the version. The scan must stop there, leaving the variant and the
  // width at 0.
  ASSERT_TRUE(ReadScanOnly(bytes.substr(0, 1)));
  EXPECT_EQ(pattern_.FileVersionReal, 4);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 0);
  EXPECT_EQ(pattern_.PatternWidth, 0);
  // Five bytes are enough for the size. Entry 0 still has no symbol font, as the read ends before
  // the palette is set up.
  ASSERT_TRUE(ReadSizeOnly(bytes.substr(0, 5)));
  EXPECT_EQ(pattern_.PatternWidth, 2);
  EXPECT_EQ(pattern_.PatternHeight, 1);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
  EXPECT_EQ(pattern_.Palette[0].SymbolFont, "");
}

TEST_F(PCStitch4, RunsBeyondTheGridAndBadSizesFail) {
  // Every change starts from a fresh good pattern, so a failure has one cause.
  const auto reads = [this](auto change) {
    pcs::Pattern4 p = TwoCells();
    change(p);
    return Read(pcs::Build(p));
  };
  EXPECT_FALSE(reads([](pcs::Pattern4& p) { p.colour_runs = {{3, 0}}; }));
  // Lengths are checked as a running total: 1 + 2 passes the two cells although each run alone
  // would fit.
  EXPECT_FALSE(reads([](pcs::Pattern4& p) { p.colour_runs = {{1, 0}, {2, 0}}; }));
  // The form pass has its own check; the colour runs are still good here.
  EXPECT_FALSE(reads([](pcs::Pattern4& p) { p.form_runs = {{1, 0}, {2, 0}}; }));
  EXPECT_FALSE(reads([](pcs::Pattern4& p) { p.width = 0; }));
  EXPECT_FALSE(reads([](pcs::Pattern4& p) { p.height = -1; }));
  EXPECT_FALSE(reads([](pcs::Pattern4& p) { p.width = 4001; }));
  // Runs of no cells are read and skipped.
  EXPECT_TRUE(reads([](pcs::Pattern4& p) { p.colour_runs = {{0, 5}, {2, 0}}; }));
}

}  // namespace
