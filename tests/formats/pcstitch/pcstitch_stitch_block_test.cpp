// Stitch blocks, objects and trailing blocks of versions 8 to 10.
#include <gtest/gtest.h>

#include <string>

#include "formats/pcstitch/pcstitch_stitch_block.h"
#include "pcstitch_test_support.h"

namespace {

using PCStitchBlocks = PCStitchTest;

// Three colours (file numbers 0..2, palette 1..3) and a 2 x 3 pattern.
pcs::Pattern ThreeColourPattern(char version = '9') {
  pcs::Pattern p = SmallPattern(version, 2, 3);
  // Growing the list to three keeps the first colour and fills up with default ones, so the
  // indexes used below exist.
  p.colours.resize(3);
  p.colours[1].line_style = 3;  // default wavy
  // Stored style 2 becomes knot style 3 and stored line style 3 becomes 5; the tests below expect
  // these mapped values wherever a stitch falls back on its colour.
  p.colours[2].knot_style = 2;
  return p;
}

TEST_F(PCStitchBlocks, RunsFillTheColumnsTopToBottom) {
  pcs::Pattern p = ThreeColourPattern();
  // With three rows, the first four cells are column 1 and (2, 1); the second run goes on at (2,
  // 2). File colours 0 and 1 become palette entries 1 and 2.
  p.block.runs = {OneLayerRun(4, 0, 1), OneLayerRun(2, 1, 1)};
  ASSERT_TRUE(Read(pcs::Build(p)));
  for (int y = 1; y <= 3; ++y) EXPECT_EQ(pattern_.Grid.Get(1, y), (StitchCell{1, 1, 1, 1, 0})) << y;
  EXPECT_EQ(pattern_.Grid.Get(2, 1).TopLeft, 1);
  EXPECT_EQ(pattern_.Grid.Get(2, 2).TopLeft, 2);
  EXPECT_EQ(pattern_.Grid.Get(2, 3).TopLeft, 2);
  EXPECT_EQ(pattern_.Palette[1].UsageFlags, kUsedByCells);
  EXPECT_EQ(pattern_.Palette[2].UsageFlags, kUsedByCells);
  // Being in the palette does not mark a colour as used; only stitches do.
  EXPECT_EQ(pattern_.Palette[3].UsageFlags, 0);
}

TEST_F(PCStitchBlocks, LayersOfARunCombine) {
  pcs::Pattern p = SmallPattern('9', 2, 1);
  p.colours.resize(7);
  // A run holds a cell count and layers of colour and kind. Both layers go to both cells: colour 4
  // fills the first quarter as entry 5 and colour 6 the fourth as entry 7.
  p.block.runs = {pcs::Run{2, {{4, 41}, {6, 44}}, {}}};
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.Grid.Get(1, 1), (StitchCell{5, 0, 0, 7, 0}));
  EXPECT_EQ(pattern_.Grid.Get(2, 1), (StitchCell{5, 0, 0, 7, 0}));
}

TEST_F(PCStitchBlocks, PetiteMarksBelongToTheirRun) {
  pcs::Pattern p = SmallPattern('9', 1, 3);
  p.colours.resize(6);
  // The fifth cell value adds up the petite marks of a run: kinds 54 and 52 give 8 + 2 = 10. The
  // marks must start again at 0 for the next run, or the plain full cross would carry them.
  p.block.runs = {pcs::Run{1, {{4, 51}}, {}}, pcs::Run{1, {{4, 54}, {5, 52}}, {}}, OneLayerRun(1, 4, 1)};
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.Grid.Get(1, 1), (StitchCell{5, 0, 0, 0, 1}));
  EXPECT_EQ(pattern_.Grid.Get(1, 2), (StitchCell{0, 6, 0, 5, 10}));
  EXPECT_EQ(pattern_.Grid.Get(1, 3), (StitchCell{5, 5, 5, 5, 0}));
}

TEST_F(PCStitchBlocks, LayerKinds) {
  // The kinds form groups: 1 is the full cross, 31 to 34 leave out one quarter, counted from the
  // fourth back to the first, 41 to 44 fill a single quarter, 51 to 54 do so with a petite mark of
  // 1, 2, 4 or 8, and 60 and 61 fill the two diagonals.
  const struct {
    std::int32_t kind;
    StitchCell cell;
  } cases[] = {
      {1, {1, 1, 1, 1, 0}},  {31, {1, 1, 1, 0, 0}}, {32, {1, 1, 0, 1, 0}}, {33, {1, 0, 1, 1, 0}},
      {34, {0, 1, 1, 1, 0}}, {41, {1, 0, 0, 0, 0}}, {42, {0, 1, 0, 0, 0}}, {43, {0, 0, 1, 0, 0}},
      {44, {0, 0, 0, 1, 0}}, {51, {1, 0, 0, 0, 1}}, {52, {0, 1, 0, 0, 2}}, {53, {0, 0, 1, 0, 4}},
      {54, {0, 0, 0, 1, 8}}, {60, {1, 0, 0, 1, 0}}, {61, {0, 1, 1, 0, 0}},
      // Any other kind adds nothing.
      {0, {}}, {2, {}}, {35, {}}, {45, {}}, {55, {}}, {62, {}}, {-1, {}},
  };
  for (const auto& c : cases) {
    pcs::Pattern p = SmallPattern('9', 1, 1);
    p.block.runs = {OneLayerRun(1, 0, c.kind)};
    ASSERT_TRUE(Read(pcs::Build(p))) << c.kind;
    EXPECT_EQ(pattern_.Grid.Get(1, 1), c.cell) << c.kind;
    // A kind that adds nothing must not mark its colour as used either.
    EXPECT_EQ(pattern_.Palette[1].UsageFlags, c.cell.IsEmpty() ? 0 : kUsedByCells) << c.kind;
  }
}

TEST_F(PCStitchBlocks, ColoursCountFromZeroAndColour255AddsNothing) {
  pcs::Pattern p = SmallPattern('9', 3, 1);
  // Only the low byte of a cell's colour counts: 511 is 255 there and adds nothing. 254 is the
  // last usable number and becomes entry 255. In the second run the layer of colour 255 drops out
  // while its neighbour stays.
  p.block.runs = {OneLayerRun(1, 254, 1), pcs::Run{1, {{1, 41}, {255, 44}}, {}}, OneLayerRun(1, 511, 1)};
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.Grid.Get(1, 1).TopLeft, 255);
  EXPECT_EQ(pattern_.Palette[0].UsageFlags, kUsedByCells);  // index 255 marks the fabric
  EXPECT_EQ(pattern_.Grid.Get(2, 1), (StitchCell{2, 0, 0, 0, 0}));
  EXPECT_TRUE(pattern_.Grid.Get(3, 1).IsEmpty());
}

TEST_F(PCStitchBlocks, EmptyRunsLeaveTheCellsBelow) {
  pcs::Pattern p = ThreeColourPattern();
  p.block.runs = {OneLayerRun(6, 0, 1)};
  pcs::Object lettering;
  lettering.font = "Script";
  lettering.w = 2;
  lettering.h = 3;
  // An empty run (-1), a run of no layers, a layer of kind 0 and a full cross.
  lettering.block.runs = {pcs::Run{1, {}, {}}, pcs::Run{1, {}, 0}, OneLayerRun(1, 1, 0), OneLayerRun(3, 2, 41)};
  p.objects = {lettering};
  // The object covers the whole pattern. Its first three one-cell runs add nothing and leave
  // column 1 as the main block made it; the last run changes only the first quarter in column 2.
  ASSERT_TRUE(Read(pcs::Build(p)));
  for (int y = 1; y <= 3; ++y) EXPECT_EQ(pattern_.Grid.Get(1, y), (StitchCell{1, 1, 1, 1, 0})) << y;
  for (int y = 1; y <= 3; ++y) EXPECT_EQ(pattern_.Grid.Get(2, y), (StitchCell{3, 1, 1, 1, 0})) << y;
}

TEST_F(PCStitchBlocks, TwoBlocksOverOneCellCombine) {
  pcs::Pattern p = ThreeColourPattern();
  p.block.runs = {OneLayerRun(6, 0, 60)};
  pcs::Object object;
  object.type = 2;
  object.x0 = 1;
  object.y0 = 2;
  object.w = 1;
  object.h = 1;
  // The object's origin (1, 2) counts from 0, so its single cell is (2, 3). Kind 34 fills the
  // second to fourth quarters with entry 3 and replaces the 1 in the fourth, while the first
  // quarter keeps the 1 from the block below.
  object.block.runs = {OneLayerRun(1, 2, 34)};
  p.objects = {object};
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.Grid.Get(2, 3), (StitchCell{1, 3, 3, 3, 0}));
  EXPECT_EQ(pattern_.Grid.Get(1, 1), (StitchCell{1, 0, 0, 1, 0}));
  EXPECT_EQ(pattern_.NameTally.Count(), 0);  // only lettering counts its font
  // Entry 0 of the tally is there from the start and is left out of the count; fonts begin at
  // entry 1.
  EXPECT_EQ(pattern_.NameTally[0].Name, "6104");
}

TEST_F(PCStitchBlocks, RunsThatDoNotFitTheirBlockFail) {
  // The block has 2 x 3 = 6 cells. The third case guards the remainder: subtracting a length of -1
  // would raise it to 7 and let the next run pass.
  const std::vector<pcs::Run> cases[] = {
      {OneLayerRun(7, 0, 1)},                        // beyond the cells left
      {OneLayerRun(4, 0, 1), OneLayerRun(3, 0, 1)},  // the second one
      {OneLayerRun(-1, 0, 1), OneLayerRun(7, 0, 1)},
      {pcs::Run{6, {}, 0x7FFFFFFF}},                 // layers beyond the data
  };
  for (const auto& runs : cases) {
    pcs::Pattern p = ThreeColourPattern();
    p.block.runs = runs;
    EXPECT_FALSE(Read(pcs::Build(p)));
  }
  pcs::Pattern p = ThreeColourPattern();
  pcs::Object object;
  // Two negative sides multiply to +6, which would match the run of six cells, so the sides cannot
  // be checked by their product alone.
  object.w = -2;
  object.h = -3;
  object.block.runs = {OneLayerRun(6, 0, 1)};
  p.objects = {object};
  EXPECT_FALSE(Read(pcs::Build(p)));
  // Runs of no cells are read and place nothing.
  p.objects.clear();
  p.block.runs = {OneLayerRun(0, 1, 1), OneLayerRun(6, 0, 1)};
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.Palette[2].UsageFlags, kUsedByCells);  // its layer was decoded
}

TEST_F(PCStitchBlocks, BackStitchesInHalfCells) {
  pcs::Pattern p = ThreeColourPattern();
  // A run without layers uses up the six cells, so that the block's cell data is complete and the
  // stitches after it are reached.
  p.block.runs = {pcs::Run{6, {}, {}}};
  p.block.back_stitches = {
      {3, 4, 5, 3, 4, 9, 0, 2},  // dashed
      {0, 0, 1, 1, 1, 3, 1, 0},  // the colour's default: wavy
      {1, 1, 0, 1, 1, 10, 2, 6},  // unknown positions count as 0
      {0, 0, 2, 0, 0, 4, -1, 1},  // colour -1 is the fabric
  };
  pcs::Object object;
  object.type = 2;
  object.x0 = 10;
  object.y0 = 20;
  object.block.back_stitches = {{1, 1, 7, 2, 2, 8, 0, 5}};
  p.objects = {object};
  // A position from 1 to 9 names a point in the cell, row by row in steps of half a cell. Cell (3,
  // 4) with position 5 gives x = 2*3 + 1 = 7 and y = 2*4 + 1 = 9. The expected values list both x
  // before both y.
  ASSERT_TRUE(Read(pcs::Build(p)));
  ASSERT_EQ(pattern_.BackStitchCount(), 5);
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{7, 8, 9, 10, 1, 1}));
  EXPECT_EQ(pattern_.BackStitches[2], (BackStitch{0, 4, 0, 2, 2, 5}));
  EXPECT_EQ(pattern_.BackStitches[3], (BackStitch{2, 2, 2, 2, 3, 6}));
  EXPECT_EQ(pattern_.BackStitches[4], (BackStitch{1, 0, 0, 1, 0, 0}));
  // The object's origin (10, 20) is added before doubling: x = 2*(10 + 1) + 0 = 22 and y = 2*(20 +
  // 1) + 2 = 44 for position 7.
  EXPECT_EQ(pattern_.BackStitches[5], (BackStitch{22, 25, 44, 46, 1, 2}));
  EXPECT_EQ(pattern_.Palette[1].UsageFlags, kUsedByBackStitches);
  EXPECT_EQ(pattern_.Palette[0].UsageFlags, kUsedByBackStitches);
}

TEST_F(PCStitchBlocks, KnotsAndBeads) {
  pcs::Pattern p = ThreeColourPattern();
  p.block.runs = {pcs::Run{6, {}, {}}};
  p.block.knots = {{0, 0, 0, 0, 3}, {2, 1, 6, 2, -1}, {1, 1, 1, 1, 4}};
  p.block.beads = {{1, 2, 9, 1, 0}, {0, 0, 12, 258, 0}};
  ASSERT_TRUE(Read(pcs::Build(p)));
  ASSERT_EQ(pattern_.KnotCount(), 3);
  // For knots and beads an unknown position counts as -1 in both directions, not as 0 as for back
  // stitches, so cell (0, 0) gives (-1, -1).
  EXPECT_EQ(pattern_.FrenchKnots[1], (PointStitch{-1, -1, 1, 4}));
  EXPECT_EQ(pattern_.FrenchKnots[2], (PointStitch{6, 3, 3, 3}));  // the colour's knot style
  EXPECT_EQ(pattern_.FrenchKnots[3], (PointStitch{2, 2, 2, 2}));
  ASSERT_EQ(pattern_.BeadCount(), 2);
  // Position 9 adds a whole cell each way: x = 2*1 + 2 = 4 and y = 2*2 + 2 = 6.
  EXPECT_EQ(pattern_.Beads[1], (PointStitch{4, 6, 2, 0}));
  EXPECT_EQ(pattern_.Beads[2], (PointStitch{-1, -1, 3, 0}));  // 258 and 255 is 2
  EXPECT_EQ(pattern_.Palette[1].UsageFlags, kUsedByKnots);
  // The flags add up when one colour serves several kinds of stitch.
  EXPECT_EQ(pattern_.Palette[2].UsageFlags, kUsedByKnots | kUsedByBeads);
  EXPECT_EQ(pattern_.Palette[3].UsageFlags, kUsedByKnots | kUsedByBeads);
}

TEST_F(PCStitchBlocks, ColoursBeyondAPaletteIndexFail) {
  // The block is valid apart from the change, so a failed read can be put down to the changed
  // colour.
  const auto fails = [this](auto change) {
    pcs::Pattern p = ThreeColourPattern();
    p.block.runs = {pcs::Run{6, {}, {}}};
    change(p.block);
    return !Read(pcs::Build(p));
  };
  // Colour 255 would need entry 256. Unlike the cells, where it adds nothing, the stitch lists
  // refuse it; -1 is the one negative number back stitches accept.
  EXPECT_TRUE(fails([](pcs::Block& b) { b.back_stitches = {{0, 0, 1, 0, 0, 1, 255, 0}}; }));
  EXPECT_TRUE(fails([](pcs::Block& b) { b.back_stitches = {{0, 0, 1, 0, 0, 1, -2, 0}}; }));
  EXPECT_TRUE(fails([](pcs::Block& b) { b.knots = {{0, 0, 1, 255, 0}}; }));
  EXPECT_TRUE(fails([](pcs::Block& b) { b.beads = {{0, 0, 1, 255, 0}}; }));
  // Beads use the low byte only: 511 becomes 255 and fails, while 510 becomes 254 and passes.
  EXPECT_TRUE(fails([](pcs::Block& b) { b.beads = {{0, 0, 1, 511, 0}}; }));
  EXPECT_FALSE(fails([](pcs::Block& b) { b.back_stitches = {{0, 0, 1, 0, 0, 1, 254, 0}}; }));
  EXPECT_FALSE(fails([](pcs::Block& b) { b.knots = {{0, 0, 1, 254, 0}}; }));
  EXPECT_FALSE(fails([](pcs::Block& b) { b.beads = {{0, 0, 1, 510, 0}}; }));
}

TEST_F(PCStitchBlocks, StylesOutsideTheirTablesFail) {
  // Stored line styles count from 1 and knot styles from 0, hence the shift by one in the first
  // loop and none in the second.
  const std::uint8_t line_styles[] = {0, 1, 5, 4, 2, 6};
  for (int v = 1; v <= 6; ++v) EXPECT_EQ(MapPCStitchLineStyle(v), line_styles[v - 1]);
  const std::uint8_t knot_styles[] = {0, 1, 3, 4, 2, 5};
  for (int v = 0; v <= 5; ++v) EXPECT_EQ(MapPCStitchKnotStyle(v), knot_styles[v]);
  for (int v : {0, 7, -1}) EXPECT_THROW(MapPCStitchLineStyle(v), std::out_of_range) << v;
  for (int v : {6, -1}) EXPECT_THROW(MapPCStitchKnotStyle(v), std::out_of_range) << v;

  const auto reads = [this](auto change) {
    pcs::Pattern p = ThreeColourPattern();
    p.block.runs = {pcs::Run{6, {}, {}}};
    change(p);
    return Read(pcs::Build(p));
  };
  // On a back stitch 0 means the colour's own style, but the colour itself has nothing to fall
  // back on, so 0 fails here. The same holds for a negative knot style.
  EXPECT_FALSE(reads([](pcs::Pattern& p) { p.colours[0].line_style = 0; }));
  EXPECT_FALSE(reads([](pcs::Pattern& p) { p.colours[0].line_style = 7; }));
  EXPECT_FALSE(reads([](pcs::Pattern& p) { p.colours[0].knot_style = 6; }));
  EXPECT_FALSE(reads([](pcs::Pattern& p) { p.colours[0].knot_style = -1; }));
  EXPECT_FALSE(reads([](pcs::Pattern& p) { p.block.back_stitches = {{0, 0, 1, 0, 0, 1, 0, 7}}; }));
  EXPECT_FALSE(reads([](pcs::Pattern& p) { p.block.knots = {{0, 0, 1, 0, 6}}; }));
  // Any negative style on a knot, not just -1, selects the colour's style.
  EXPECT_TRUE(reads([](pcs::Pattern& p) { p.block.knots = {{0, 0, 1, 0, -5}}; }));
}

TEST_F(PCStitchBlocks, CoordinatesBeyond16BitsFail) {
  pcs::Pattern p = ThreeColourPattern();
  p.block.runs = {pcs::Run{6, {}, {}}};
  // Coordinates are doubled: 16384 gives 32768, one more than a signed 16-bit value can hold,
  // while 16383 gives 32766 and fits.
  p.block.back_stitches = {{16384, 0, 1, 0, 0, 1, 0, 1}};
  EXPECT_FALSE(Read(pcs::Build(p)));
  p.block.back_stitches = {{16383, 0, 1, 0, 0, 1, 0, 1}};
  EXPECT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.BackStitches[1].X1, 32766);
  p.block.back_stitches.clear();
  // -16384 doubles to -32768, the lowest value that fits, and position 1 adds nothing to it.
  p.block.knots = {{-16384, 0, 1, 0, 1}};
  EXPECT_TRUE(Read(pcs::Build(p)));
  p.block.knots = {{-16384, 0, 0, 0, 1}};  // -32768 - 1
  EXPECT_FALSE(Read(pcs::Build(p)));
}

TEST_F(PCStitchBlocks, StitchCountsAreCheckedAgainstTheData) {
  pcs::Pattern p = ThreeColourPattern();
  p.block.runs = {pcs::Run{6, {}, {}}};
  p.block.back_stitches = {{0, 0, 1, 0, 0, 1, 0, 1}};
  p.block.knots = {{0, 0, 1, 0, 1}};
  p.block.beads = {{0, 0, 1, 0, 1}};
  const std::string bytes = pcs::Build(p);
  ASSERT_TRUE(Read(bytes));
  // The back-stitch count, a record, the knot count, a record, the bead
  // count, a record, the object count and the trailing Integer end the file.
  const std::size_t at = bytes.size() - (4 + 24 + 4 + 18 + 4 + 14 + 4 + 2);
  // The check makes sure that the offset counted from the end really hits the back-stitch count of
  // 1.
  ASSERT_EQ(bytes.substr(at, 4), std::string("\x01\0\0\0", 4));
  // A count of 2 needs 48 bytes and 70 follow, so the size alone does not rule it out; the read
  // fails because the second record swallows the data behind it. The others are negative or far
  // beyond the data.
  for (std::int32_t count : {2, -1, 0x7FFFFFFF, 100000000}) {
    std::string hostile = bytes;
    for (int k = 0; k < 4; ++k) hostile[at + k] = static_cast<char>(static_cast<std::uint32_t>(count) >> (8 * k));
    EXPECT_FALSE(Read(hostile)) << count;
  }
}

TEST_F(PCStitchBlocks, LetteringFontsAreTallied) {
  pcs::Pattern p = ThreeColourPattern();
  p.block.runs = {pcs::Run{6, {}, {}}};
  for (const char* font : {"Script", " Block ", "Script", "Script"}) {
    pcs::Object object;
    object.font = font;
    p.objects.push_back(object);
  }
  // Three objects carry the font Script, but this one no longer counts, which leaves the 2
  // expected below.
  p.objects[3].type = 3;  // not lettering
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.NameTally[0].Name, "6104");
  ASSERT_EQ(pattern_.NameTally.Count(), 2);
  EXPECT_EQ(pattern_.NameTally[1], (NameTallyEntry{2, "Script"}));
  EXPECT_EQ(pattern_.NameTally[2], (NameTallyEntry{1, " Block "}));  // untrimmed
}

TEST_F(PCStitchBlocks, GroupMembers) {
  pcs::Pattern p = ThreeColourPattern();
  // Three columns of three rows make nine cells, the length of the empty run that follows.
  p.width = 3;
  p.block.runs = {pcs::Run{9, {}, {}}};
  pcs::Object group;
  group.type = 4;
  // Only lettering is tallied, so a font text on a group must leave the tally empty.
  group.font = "not a font";
  pcs::GroupMember at_zero{0, -5, 1, 1, 1, {}};
  at_zero.block.runs = {OneLayerRun(1, 1, 1)};
  pcs::GroupMember no_stitches{0, 0, 1, 1, 13, {}};
  pcs::GroupMember low_bits{2, 0x10001, 1, 2, 2, {}};  // y is the low 16 bits: 1
  low_bits.block.runs = {OneLayerRun(2, 2, 41)};
  low_bits.block.knots = {{0, 0, 1, 0, 0}};
  group.members = {at_zero, no_stitches, low_bits};
  p.objects = {group};
  ASSERT_TRUE(Read(pcs::Build(p)));
  // A member at 0 is placed at 1: its first cell is (2, 2).
  EXPECT_EQ(pattern_.Grid.Get(2, 2), (StitchCell{2, 2, 2, 2, 0}));
  // The third member starts at x 2 and y 1, both counted from 0, so its two cells are (3, 2) and
  // (3, 3).
  EXPECT_EQ(pattern_.Grid.Get(3, 2), (StitchCell{3, 0, 0, 0, 0}));
  EXPECT_EQ(pattern_.Grid.Get(3, 3), (StitchCell{3, 0, 0, 0, 0}));
  EXPECT_EQ(pattern_.Grid.Get(2, 3), StitchCell{});
  // The knot moves with its member: x = 2*2 = 4 and y = 2*1 = 2.
  EXPECT_EQ(pattern_.FrenchKnots[1], (PointStitch{4, 2, 1, 0}));
  EXPECT_EQ(pattern_.NameTally.Count(), 0);
}

TEST_F(PCStitchBlocks, Version8ObjectMembers) {
  pcs::Pattern p = ThreeColourPattern('8');
  p.number = 80203;
  p.block.runs = {pcs::Run{6, {}, {}}};
  pcs::Object lettering;
  lettering.font = "Script";
  pcs::Member8 member{1, 0x00000002, 1, 1, {}};
  member.block.runs = {OneLayerRun(1, 2, 1)};
  pcs::Member8 upper_bits{0, 0x00010000, 0, 0, {}};  // no stitches, 10 bytes
  // Members without stitches stand on both sides of the real one, so a wrong length for them would
  // shift all that is read afterwards.
  lettering.members8 = {upper_bits, member, upper_bits};
  pcs::Object other = lettering;
  other.type = 2;
  other.members8.clear();
  // The object in the middle has the same font but type 2, so the tally reaches 2 and not 3.
  p.objects = {lettering, other, lettering};
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.Grid.Get(2, 3), (StitchCell{3, 3, 3, 3, 0}));
  ASSERT_EQ(pattern_.NameTally.Count(), 1);
  EXPECT_EQ(pattern_.NameTally[1], (NameTallyEntry{2, "Script"}));
}

TEST_F(PCStitchBlocks, TrailingBlocks) {
  for (char version : {'8', '9', 'A'}) {
    pcs::Pattern p = ThreeColourPattern(version);
    p.block.runs = {pcs::Run{6, {}, {}}};
    p.trailing = -1;
    pcs::ExtraBlock extra{1, 1, 1, 2, {}};
    extra.block.runs = {OneLayerRun(2, 0, 61)};
    extra.block.beads = {{0, 0, 5, 2, 0}};
    // A trailing value of -1 announces further blocks. The same block comes twice: its cells are
    // simply written again, but its bead is added each time, so two are expected.
    p.extra_blocks = {extra, extra};
    ASSERT_TRUE(Read(pcs::Build(p))) << version;
    EXPECT_EQ(pattern_.Grid.Get(2, 2), (StitchCell{0, 1, 1, 0, 0}));
    EXPECT_EQ(pattern_.Grid.Get(2, 3), (StitchCell{0, 1, 1, 0, 0}));
    EXPECT_EQ(pattern_.BeadCount(), 2);
    // The block's origin (1, 1) and position 5 give 2*1 + 1 = 3 in both directions, as for the
    // beads of an object.
    EXPECT_EQ(pattern_.Beads[2], (PointStitch{3, 3, 3, 0}));
    // Any other value ends the section.
    p.trailing = 5;
    ASSERT_TRUE(Read(pcs::Build(p))) << version;
    EXPECT_EQ(pattern_.BeadCount(), 0);
  }
}

}  // namespace
