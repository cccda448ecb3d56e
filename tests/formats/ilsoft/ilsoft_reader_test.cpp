// Whole files of the four sub-formats read into the model: identification,
// the scan-only and size-only modes, names, objects, texts, the palette
// compaction and the crop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/ilsoft/ilsoft_reader.h"
#include "ilsoft_test_support.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/floss_tables.h"
#include "model/main_state.h"

namespace {

namespace obj = ilsoft_objects;

// A full stitch as the model holds it: one palette index in all four quarters. The index is the
// one after the palette compaction, so it can differ from the colour number written to the file.
StitchCell SolidCell(std::uint8_t colour) { return {colour, colour, colour, colour, 0}; }

// A sub-format 1 or 2 grid with one full cell of each colour from
// canvas (0, 0) on.
std::string CellsOfColours(const std::vector<std::uint8_t>& colours) {
  ILSoftItemStream items;
  // Code 1 fills the cell with the first colour when that is not 0, so the second colour 0 never
  // shows. Each cell also marks its colour as used, which keeps that entry in the compacted
  // palette.
  for (std::uint8_t c : colours) items.Cell(c, 0, 1);
  return items.Finish().Bytes();
}

using ILSoftReader = ILSoftTest;

// Each string is exactly 22 characters and differs from a known identification in case, padding or
// position only. Neither a scan nor a full read may fold case or trim before comparing.
TEST_F(ILSoftReader, IdentificationIsComparedExactly) {
  for (const char* identification :
       {"i.l.soft Stitch R-XP  ", "I.L.SOFT Stitch R-XP\0\0", "I.L.SOFT Stitch R-XP .", "I.L.SOFT STITCH2000/PP",
        "X-Stitch Designer gold", " X-Stitch Designer Gol"}) {
    ILSoftFile f = OneCellFile(1);
    // The explicit length matters for the case padded with two zero bytes: built from the pointer
    // alone, the string would end after 20 characters.
    f.Identification = std::string(identification, 22);
    EXPECT_FALSE(ReadScanOnly(f.Bytes())) << identification;
    EXPECT_FALSE(Read(f.Bytes())) << identification;
  }
}

// A scan reports the version but must leave the sub-format and the size at 0, so a caller cannot
// take a scanned pattern for a loaded one.
TEST_F(ILSoftReader, ScanOnlySetsTheVersionAndNoSubFormat) {
  struct Case {
    int Variant;
    std::int16_t Major;
    std::int16_t Minor;
  };
  for (const Case c : {Case{1, 4, 1}, Case{2, 3, 5}, Case{3, 3, 0}, Case{4, 2, 0}}) {
    ILSoftFile f = OneCellFile(c.Variant);
    f.Major = c.Major;
    f.Minor = c.Minor;
    ASSERT_TRUE(ReadScanOnly(f.Bytes())) << c.Variant;
    // Major and minor combine as major + minor / 10, so 3 and 5 give 3.5. A tenth has no exact
    // float form, hence the tolerant comparison.
    EXPECT_FLOAT_EQ(pattern_.FileVersionReal, static_cast<float>(c.Major) + static_cast<float>(c.Minor) * 0.1F);
    EXPECT_EQ(pattern_.LoadedFormatVariant, 0);
    EXPECT_EQ(pattern_.PatternWidth, 0);
  }
  // The identification and version are all a scan needs.
  EXPECT_TRUE(ReadScanOnly(OneCellFile(1).Bytes().substr(0, 26)));
}

TEST_F(ILSoftReader, SizeOnlyGivesTheCanvasSideWhateverTheStoredSize) {
  for (const auto& [variant, side] : std::vector<std::pair<int, int>>{{1, 1000}, {2, 1000}, {3, 500}, {4, 300}}) {
    ILSoftFile f = OneCellFile(variant);
    // The stored size deliberately disagrees with every canvas side. Getting 1000, 500 or 300 back
    // shows that the size comes from the sub-format; no crop has happened yet in this mode, unlike
    // in a full read.
    f.Width = 12;
    f.Height = 34;
    ASSERT_TRUE(ReadSizeOnly(f.Bytes())) << variant;
    EXPECT_EQ(pattern_.PatternWidth, side);
    EXPECT_EQ(pattern_.PatternHeight, side);
    EXPECT_EQ(pattern_.LoadedFormatVariant, variant);
  }
}

TEST_F(ILSoftReader, EachSubFormatReadsItsLayout) {
  for (int variant = 1; variant <= 4; ++variant) {
    // The cell is placed away from the canvas corner, so the 1 x 1 result below also depends on
    // the crop moving it to grid position (1, 1).
    ILSoftFile f = OneCellFile(variant, 10, 5);
    f.Colours[1] = {0x11, 0x22, 0x33};
    ASSERT_TRUE(Read(f.Bytes())) << variant;
    EXPECT_EQ(pattern_.LoadedFormatVariant, variant);
    EXPECT_EQ(pattern_.PatternWidth, 1);
    EXPECT_EQ(pattern_.PatternHeight, 1);
    EXPECT_EQ(pattern_.Grid.Width(), 1);
    EXPECT_EQ(pattern_.Grid(1, 1), SolidCell(1));
    EXPECT_EQ(pattern_.ColorCount, 1);
    // Red sits in the lowest byte: the record 0x11, 0x22, 0x33 becomes 0x332211.
    EXPECT_EQ(Entry(1).Rgb[0], 0x332211);
    EXPECT_EQ(Entry(1).BrandCode[0], "DMC");
    EXPECT_EQ(Entry(1).FlossNumber[0], "310");
    EXPECT_EQ(Entry(1).UsageFlags, kUsedByCells);
    // A used entry takes over the strand counts of entry 0, the fabric.
    EXPECT_EQ(Entry(1).StrandsByKind, Entry(0).StrandsByKind);
    EXPECT_EQ(Entry(0).Rgb[0], 0xFFFFFF);
    EXPECT_EQ(pattern_.FabricCountX, 13);
  }
}

// An X-Stitch Designer Gold file of another version has no known layout.
TEST_F(ILSoftReader, OtherDesignerGoldVersionsAreOnlyRecognised) {
  // Both Designer Gold layouts are told apart by version, 3.0 or 2.0. With 2.5 the scan still
  // succeeds because it needs no layout, while the size and full reads have to fail and leave the
  // sub-format at 0.
  ILSoftFile f = OneCellFile(3);
  f.Major = 2;
  f.Minor = 5;
  EXPECT_TRUE(ReadScanOnly(f.Bytes()));
  EXPECT_FLOAT_EQ(pattern_.FileVersionReal, 2.5F);
  EXPECT_FALSE(ReadSizeOnly(f.Bytes()));
  EXPECT_FALSE(Read(f.Bytes()));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 0);
}

// Two record forms are covered: "Brand: number" and "CODE|number name". Blanks around the parts
// are dropped, but brand names are matched with case, so "dmc: 310" becomes a custom brand that
// keeps its number 310. A record in neither form gets "#" and its own index as number, as entry 10
// gets "#10".
TEST_F(ILSoftReader, NameRecordsGiveBrandNumberNameAndBlend) {
  ILSoftFile f(1);
  f.Names = {"ignored", "DMC: 310", " Anchor : 403 ", "Kreinik: 5760", "Mill Hill: 00479", "Paternayan: 220",
             "Bucilla: 12", "dmc: 310", "ANC|403 Black", "DMC|310", "", "Just a name", "DMC: 310+ blanc ",
             "DMC|310+321"};
  // Fourteen records cover the fabric at 0 and the entries 1 to 13.
  f.Colours.resize(14);
  f.Colours[12] = {1, 2, 3};
  std::vector<std::uint8_t> colours;
  // Every entry gets a cell, since unused ones are dropped. That way entry numbers in the pattern
  // equal record numbers in the file and the table below can be indexed by i - 1.
  for (std::uint8_t i = 1; i <= 13; ++i) colours.push_back(i);
  f.Grid = CellsOfColours(colours);
  ASSERT_TRUE(Read(f.Bytes()));
  ASSERT_EQ(pattern_.ColorCount, 13);

  struct Expected {
    const char* Code;
    const char* Number;
    const char* Name;
  };
  const Expected expected[] = {
      {"DMC", "310", "No Description"}, {"ANC", "403", "No Description"},  {"KRE", "5760", "No Description"},
      {"MHB", "00479", "No Description"}, {"CUS", "220", "No Description"}, {"CUS", "12", "No Description"},
      {"CUS", "310", "No Description"}, {"ANC", "403", "Black"},            {"DMC", "310", "No Description"},
      {"CUS", "#10", "Blank"},          {"CUS", "#11", "Blank"},            {"DMC", "310", "No Description"},
      {"DMC", "310", "No Description"},
  };
  for (int i = 1; i <= 13; ++i) {
    const Expected& e = expected[i - 1];
    EXPECT_EQ(Entry(i).BrandCode[0], e.Code) << i;
    EXPECT_EQ(Entry(i).FlossNumber[0], e.Number) << i;
    EXPECT_EQ(Entry(i).FlossName[0], e.Name) << i;
    EXPECT_EQ(Entry(i).SymbolFont, "Arial") << i;
  }
  EXPECT_EQ(Entry(3).CraftBrandId, 27);
  EXPECT_EQ(Entry(4).BrandName[0], "Mill Hill");
  EXPECT_EQ(Entry(5).BrandName[0], "Unknown");
  EXPECT_EQ(Entry(5).LineDescription[0], "Unknown brand");

  // "+" names a blend thread of the same brand and colour.
  EXPECT_FALSE(Entry(1).HasBlend());
  // The record is "DMC: 310+ blanc ": the text after the plus sign is trimmed and becomes the
  // second thread, while the record's single colour serves both threads.
  const PaletteEntry& blend = Entry(12);
  ASSERT_TRUE(blend.HasBlend());
  EXPECT_EQ(blend.FlossNumber[1], "blanc");
  EXPECT_EQ(blend.BrandCode[1], "DMC");
  EXPECT_EQ(blend.Rgb[1], blend.Rgb[0]);
  EXPECT_EQ(blend.Rgb[0], 0x030201);
  EXPECT_EQ(blend.LineDescription[1], "DMC Stranded Cotton");
  EXPECT_EQ(Entry(13).FlossNumber[1], "321");
}

// Entries from 64 on count from 1 again when they need a made-up number: 64 gives "#1" and 65
// gives "#2". The bar form is read at entry 5 but not at 65, whereas the colon form and blends
// work in both blocks.
TEST_F(ILSoftReader, TheExtraEntriesOfDesignerGold2AreNumberedInTheirBlock) {
  ILSoftFile f(4);
  f.Names.resize(72);
  f.Colours.resize(72);
  f.Names[5] = "DMC|310 Black";
  f.Names[64] = "";
  f.Names[65] = "DMC|310";  // no bar form in the extra block
  f.Names[66] = "DMC: 321";
  f.Names[71] = "Anchor: 1+2";
  f.Colours[71] = {9, 8, 7};
  ILSoftRunWords runs(300);
  // Used entries are renumbered in file order, so 5, 64, 65, 66 and 71 become entries 1 to 5 in
  // the checks below.
  for (std::uint8_t c : {5, 64, 65, 66, 71}) runs.Run(c, 1);
  f.Grid = runs.Finish().Bytes();
  ASSERT_TRUE(Read(f.Bytes()));
  ASSERT_EQ(pattern_.ColorCount, 5);
  EXPECT_EQ(Entry(1).FlossNumber[0], "310");
  EXPECT_EQ(Entry(1).FlossName[0], "Black");
  EXPECT_EQ(Entry(2).FlossNumber[0], "#1");
  EXPECT_EQ(Entry(2).BrandCode[0], "CUS");
  EXPECT_EQ(Entry(3).FlossNumber[0], "#2");
  EXPECT_EQ(Entry(3).FlossName[0], "Blank");
  EXPECT_EQ(Entry(4).BrandCode[0], "DMC");
  EXPECT_EQ(Entry(4).FlossNumber[0], "321");
  EXPECT_EQ(Entry(5).BrandCode[0], "ANC");
  EXPECT_EQ(Entry(5).FlossNumber[1], "2");
  EXPECT_EQ(Entry(5).Rgb[1], 0x070809);
}

// There are 150 colour records but only 125 name records, so 124 is the last entry with a name.
// Entries beyond it stay empty, unlike an empty name record, which gives a custom "#" number and
// "Blank".
TEST_F(ILSoftReader, DesignerGold3EntriesWithoutNameRecordsKeepTheirResetNames) {
  ILSoftFile f(3);
  f.Colours.resize(150);
  f.Colours[125] = {1, 1, 1};
  f.Colours[140] = {2, 2, 2};
  f.Names.resize(125);
  f.Names[124] = "DMC: 3865";
  ILSoftRunWords runs(500);
  runs.Run(124, 1).Run(125, 1);
  f.Grid = runs.Finish().Bytes();
  // Colours of 128 and more are reached by objects only.
  f.Objects = {obj::BackStitch(0, 0, 2, 0, 140)};
  ASSERT_TRUE(Read(f.Bytes()));
  ASSERT_EQ(pattern_.ColorCount, 3);
  EXPECT_EQ(Entry(1).FlossNumber[0], "3865");
  for (int i : {2, 3}) {
    EXPECT_EQ(Entry(i).BrandCode[0], "") << i;
    EXPECT_EQ(Entry(i).FlossNumber[0], "") << i;
    EXPECT_EQ(Entry(i).FlossName[0], "") << i;
  }
  EXPECT_EQ(Entry(2).Rgb[0], 0x010101);
  EXPECT_EQ(Entry(3).Rgb[0], 0x020202);
  EXPECT_EQ(Entry(3).UsageFlags, kUsedByBackStitches);
}

// The cell and the objects together use colours 1 to 4 without a gap, so the compaction leaves the
// numbers unchanged and the expected values can be compared with the file's colours directly.
TEST_F(ILSoftReader, ObjectKindsBecomeStitchesMarksAndBeads) {
  ILSoftFile f(1);
  f.Grid = CellsOfColours({1});
  f.Colours.resize(5);
  // Only the low byte of a plain back stitch's colour counts: 0x0102 is colour 2.
  f.Objects = {obj::BackStitch(2, 4, 6, 8, 0x0102),  obj::Knot(3, 3, 3),    obj::ShapeMark(0, 0, 4, 4),
               obj::Bead(5, 5, 4),                   obj::Empty(),          obj::FineBackStitch(60, 90, -29, 150, 0),
               obj::End(7)};
  // The list already closes with its own end record, so the builder must not add another.
  f.WriteObjectEnd = false;
  ASSERT_TRUE(Read(f.Bytes()));
  ASSERT_EQ(pattern_.ColorCount, 4);
  ASSERT_EQ(pattern_.BackStitchCount(), 2);
  // The model lists both columns before both rows, so the file's points (2, 4) and (6, 8) appear
  // as 2, 6, 4, 8.
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{2, 6, 4, 8, 2, 0}));
  // Thirtieths of a half cell, truncated toward zero; colour 0 is taken as 1.
  EXPECT_EQ(pattern_.BackStitches[2], (BackStitch{2, 0, 3, 5, 1, 0}));
  ASSERT_EQ(pattern_.KnotCount(), 1);
  EXPECT_EQ(pattern_.FrenchKnots[1], (PointStitch{3, 3, 3, 0}));
  ASSERT_EQ(pattern_.BeadCount(), 1);
  EXPECT_EQ(pattern_.Beads[1], (PointStitch{5, 5, 4, 0}));
  ASSERT_EQ(pattern_.ShapeMarkCount(), 1);
  EXPECT_EQ(pattern_.ShapeMarks[1], (ShapeMark{0, 4, 0, 4, 0, 1}));
  EXPECT_EQ(Entry(1).UsageFlags, kUsedByCells | kUsedByBackStitches);
  EXPECT_EQ(Entry(2).UsageFlags, kUsedByBackStitches);
  EXPECT_EQ(Entry(3).UsageFlags, kUsedByKnots);
  EXPECT_EQ(Entry(4).UsageFlags, kUsedByBeads);
  // The objects reach half cell 8 (column 4) and row 5 (half cell 10 / 2).
  EXPECT_EQ(pattern_.PatternWidth, 4);
  EXPECT_EQ(pattern_.PatternHeight, 5);
}

TEST_F(ILSoftReader, ObjectColoursOutsideAByteFail) {
  // Plain back stitches are left out because their colour is cut to its low byte and cannot leave
  // the range. Knots, beads and fine back stitches use the whole value, so 256 and -1 refuse the
  // file, while the limits 255 and 0 are accepted below.
  for (const std::string& object : {obj::Knot(1, 1, 256), obj::Bead(1, 1, -1), obj::FineBackStitch(0, 0, 30, 0, 256)}) {
    ILSoftFile f = OneCellFile(1, 0, 0);
    f.Objects = {object};
    EXPECT_FALSE(Read(f.Bytes()));
  }
  ILSoftFile f = OneCellFile(1, 0, 0);
  f.Objects = {obj::Knot(1, 1, 255), obj::Bead(1, 1, 0)};
  EXPECT_TRUE(Read(f.Bytes()));
}

TEST_F(ILSoftReader, DesignerGold2BackStitchesCountTheirColourFrom56) {
  ILSoftFile f = OneCellFile(4, 0, 0);
  f.Colours.resize(5);
  // Colours here are 56 plus the entry: 60 - 56 is entry 4. In 0x0139 only the low byte 0x39, or
  // 57, counts, which gives entry 1.
  f.Objects = {obj::Gold2BackStitch(0, 0, 2, 2, 60), obj::Gold2BackStitch(2, 2, 4, 0, 0x0139)};
  ASSERT_TRUE(Read(f.Bytes()));
  ASSERT_EQ(pattern_.BackStitchCount(), 2);
  ASSERT_EQ(pattern_.ColorCount, 2);
  EXPECT_EQ(pattern_.BackStitches[1].ColorIndex, 2);  // entry 4 after entry 1
  EXPECT_EQ(pattern_.BackStitches[2].ColorIndex, 1);  // low byte 57: entry 1
  EXPECT_EQ(Entry(2).UsageFlags, kUsedByBackStitches);

  // 55 lies below the base of 56 and would give entry -1, so the whole read fails.
  f.Objects = {obj::Gold2BackStitch(0, 0, 2, 2, 55)};
  EXPECT_FALSE(Read(f.Bytes()));
}

TEST_F(ILSoftReader, TextBoxesFollowTheNotesUnderNumberedHeadings) {
  ILSoftFile f = OneCellFile(1);
  f.Notes = "\r\nMain notes";
  // The box holding only "»" is passed over without using up a number, so the third box is headed
  // "Text box 2". Coordinates from 1 to 1000 are accepted; the 1001 in the fourth box ends the
  // list, which is why no end record is written.
  f.TextBoxes = {{{1, 1, 10, 10}, "First"},
                 {{5, 5, 20, 20}, "»"},
                 {{1000, 1000, 1000, 1000}, "Second ä"},
                 {{3, 3, 1001, 3}, "Not copied"}};
  f.WriteTextBoxEnd = false;
  ASSERT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(pattern_.PatternNotes,
            "Main notes\r\n\r\nText box 1:\r\nFirst\r\n\r\nText box 2:\r\nSecond ä");

  // A value 0 ends the list; that box is read whole but not copied.
  f.Notes.clear();
  f.TextBoxes = {{{1, 1, 10, 10}, "Only"}, {{0, 1, 1, 1}, "Ends the list"}};
  ASSERT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(pattern_.PatternNotes, "Text box 1:\r\nOnly");
}

TEST_F(ILSoftReader, DesignerGoldNotesHaveNoTextBoxes) {
  for (int variant : {3, 4}) {
    ILSoftFile f = OneCellFile(variant);
    f.Notes = "\r\nGold notes ";
    ASSERT_TRUE(Read(f.Bytes())) << variant;
    // Only the longer notes lose their blanks and line breaks at the ends.
    EXPECT_EQ(pattern_.PatternNotes, variant == 3 ? "Gold notes" : "\r\nGold notes ") << variant;
  }
}

TEST_F(ILSoftReader, SymbolWordsAreLimitedTo32Through255) {
  ILSoftFile f(2);
  f.Grid = CellsOfColours({1, 2, 3, 4});
  // The symbol code is the word plus 32, then limited: 5 gives 37, -40 gives -8 and so 32, 300
  // gives 332 and so 255. The word 32767 needs a sum wider than 16 bits; wrapped to a negative
  // value it would end at 32 instead of 255. The first word belongs to the fabric.
  f.SymbolWords = {5, -40, 300, 32767, 0};
  ASSERT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(Entry(0).SymbolCode, 37);
  EXPECT_EQ(Entry(1).SymbolCode, 32);
  EXPECT_EQ(Entry(2).SymbolCode, 255);
  EXPECT_EQ(Entry(3).SymbolCode, 255);
  EXPECT_EQ(Entry(4).SymbolCode, 32);
}

TEST_F(ILSoftReader, TheSecondFontRecordNamesTheSymbolFont) {
  ILSoftFile f = OneCellFile(1);
  f.FontNames = {"First font", "Cross Stitch 3", "Third", "Fourth"};
  ASSERT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(Entry(0).SymbolFont, "Cross Stitch 3");
  EXPECT_EQ(Entry(1).SymbolFont, "Cross Stitch 3");

  // An empty second record falls back to Arial; the names in the other three records are not used
  // in its place.
  f.FontNames = {"First font", "", "Third", "Fourth"};
  ASSERT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(Entry(1).SymbolFont, "Arial");
}

TEST_F(ILSoftReader, ThePaletteKeepsTheUsedEntriesInFileOrder) {
  ILSoftFile f(1);
  f.Names.resize(13);
  for (int i = 1; i < 13; ++i) f.Names[static_cast<std::size_t>(i)] = "DMC: " + std::to_string(100 + i);
  // The used entries are 3, 5, 7 and 12, renumbered 1 to 4. Colour 5 occurs in the back stitch
  // alone, yet it takes number 2 and so moves 7 to 3. Cells and objects must be renumbered with
  // the same mapping.
  f.Grid = CellsOfColours({7, 3, 12});
  f.Objects = {obj::BackStitch(0, 0, 2, 0, 5)};
  ASSERT_TRUE(Read(f.Bytes()));
  ASSERT_EQ(pattern_.ColorCount, 4);
  EXPECT_EQ(Entry(1).FlossNumber[0], "103");
  EXPECT_EQ(Entry(2).FlossNumber[0], "105");
  EXPECT_EQ(Entry(3).FlossNumber[0], "107");
  EXPECT_EQ(Entry(4).FlossNumber[0], "112");
  EXPECT_EQ(pattern_.Grid(1, 1), SolidCell(3));
  EXPECT_EQ(pattern_.Grid(2, 1), SolidCell(1));
  EXPECT_EQ(pattern_.Grid(3, 1), SolidCell(4));
  EXPECT_EQ(pattern_.BackStitches[1].ColorIndex, 2);
}

TEST_F(ILSoftReader, TheCropStartsThePatternAtItsFirstCell) {
  ILSoftFile f(1);
  ILSoftItemStream items;
  for (int row = 5; row <= 7; ++row) items.MoveTo(10, row).Run(1, 10);
  f.Grid = items.Finish().Bytes();
  // The crop origin is column 10, row 5. Objects count in half cells, so they move by 20 and 10:
  // the back stitch from (20, 10) to (22, 10) becomes (0, 0) to (2, 0), and the knot at (21, 11)
  // becomes (1, 1).
  f.Objects = {obj::BackStitch(20, 10, 22, 10, 1), obj::Knot(21, 11, 1)};
  ASSERT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(pattern_.PatternWidth, 10);
  EXPECT_EQ(pattern_.PatternHeight, 3);
  EXPECT_EQ(pattern_.Grid.Width(), 10);
  EXPECT_EQ(pattern_.Grid.Height(), 3);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 10; ++x) EXPECT_EQ(pattern_.Grid(x, y), SolidCell(1)) << x << ',' << y;
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{0, 2, 0, 0, 1, 0}));
  EXPECT_EQ(pattern_.FrenchKnots[1], (PointStitch{1, 1, 1, 0}));
}

TEST_F(ILSoftReader, ObjectsBeyondTheCellsWidenThePattern) {
  struct Case {
    std::int16_t X;
    int Width;
  };
  // Cells in columns 10..19; a point at half cell x is column x / 2, and the
  // largest column is rounded after adding a half.
  for (const Case c : {Case{40, 11}, Case{41, 12}, Case{44, 13}, Case{38, 10}, Case{18, 11}, Case{19, 11}}) {
    ILSoftFile f(1);
    f.Grid = ILSoftItemStream().MoveTo(10, 5).Run(1, 10).Finish().Bytes();
    f.Objects = {obj::Knot(c.X, 10, 1)};
    ASSERT_TRUE(Read(f.Bytes())) << c.X;
    EXPECT_EQ(pattern_.PatternWidth, c.Width) << c.X;
    EXPECT_EQ(pattern_.PatternHeight, 1) << c.X;
  }
}

TEST_F(ILSoftReader, ObjectsWhoseCellsLeaveTheCanvasFail) {
  // The last cell column is 999. Half cell 1999 is 999.5, which the added half carries to 1000,
  // already outside; -3 lies further left than the one column allowed below.
  for (std::int16_t x : {-3, 1999, 2000, 32767}) {
    ILSoftFile f = OneCellFile(1, 0, 0);
    f.Objects = {obj::BackStitch(0, 0, x, 0, 1)};
    EXPECT_FALSE(Read(f.Bytes())) << x;
  }
  // The column left of the canvas is the edge the crop may read: empty.
  ILSoftFile f = OneCellFile(1, 0, 0);
  f.Objects = {obj::BackStitch(0, 0, -2, 0, 1)};
  ASSERT_TRUE(Read(f.Bytes()));
  // Columns -1 and 0 remain, so everything moves right by one cell: the old cell lands in grid
  // column 2 and the line's ends 0 and -2 become half cells 2 and 0.
  EXPECT_EQ(pattern_.PatternWidth, 2);
  EXPECT_TRUE(pattern_.Grid(1, 1).IsEmpty());
  EXPECT_EQ(pattern_.Grid(2, 1), SolidCell(1));
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{2, 0, 0, 0, 1, 0}));
}

TEST_F(ILSoftReader, ColoursBeyondTheColourRecordsBecomeTheFabric) {
  struct Case {
    int Variant;
    std::uint16_t Colour;
  };
  for (const Case c : {Case{1, 230}, Case{3, 200}}) {
    ILSoftFile f = OneCellFile(c.Variant, 0, 0);
    // Such a colour does not refuse the file. The object survives with colour index 0, and no
    // palette entry is added for it, so the count stays at the one entry the cell uses.
    f.Objects = {obj::BackStitch(0, 0, 2, 0, c.Colour)};
    ASSERT_TRUE(Read(f.Bytes())) << c.Variant;
    EXPECT_EQ(pattern_.ColorCount, 1);
    EXPECT_EQ(pattern_.BackStitches[1].ColorIndex, 0);
  }
}

TEST_F(ILSoftReader, AFileWithNothingPlacedIsRefused) {
  for (int variant = 1; variant <= 4; ++variant) {
    // With no cell and no object there are no extents to crop to, so the width stays below 1 and
    // the read reports failure.
    EXPECT_FALSE(Read(ILSoftFile(variant).Bytes())) << variant;
    EXPECT_LT(pattern_.PatternWidth, 1) << variant;
  }
  // An object alone makes a pattern.
  ILSoftFile f(3);
  // Half cells 4 to 8 are columns 2 to 4, hence a width of 3; both ends lie in row 2, hence a
  // height of 1.
  f.Objects = {obj::BackStitch(4, 4, 8, 4, 1)};
  ASSERT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(pattern_.PatternWidth, 3);
  EXPECT_EQ(pattern_.PatternHeight, 1);
}

// The shipped brand list knows the brands the name records give.
TEST_F(ILSoftReader, KreinikAndMillHillAreShippedBrands) {
  MainState().FlossFolder = (ProgramFolder() / "Floss").string();
  // The tables are global, so they are emptied before loading; the folder has to be set first
  // because loading reads from it.
  FlossTables() = FlossTableState{};
  LoadAllFlossTables();
  ILSoftFile f(1);
  f.Names = {"", "Kreinik: 001HL", "Mill Hill: 02014"};
  f.Grid = CellsOfColours({1, 2});
  ASSERT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(Entry(1).BrandCode[0], "KRE");
  EXPECT_EQ(Entry(1).CraftBrandId, 27);
  EXPECT_EQ(Entry(1).BrandName[0], "Kreinik");
  EXPECT_EQ(Entry(2).BrandCode[0], "MHB");
  EXPECT_EQ(Entry(2).CraftBrandId, 23);
  EXPECT_EQ(Entry(2).MakerBrandId, 253);
  EXPECT_EQ(Entry(2).BrandName[0], "Mill Hill");
  // Puts the shared tables back to their empty state, so tests that run later do not see the
  // loaded brands.
  FlossTables() = FlossTableState{};
  MainState().FlossFolder.clear();
}

TEST_F(ILSoftReader, ReadsTheCurrentPatternPath) {
  TempFolder folder;
  const std::string path = folder.File("chart.pt5");
  ByteBuilder().Bytes(OneCellFile(4).Bytes()).WriteTo(path);
  // The reader takes its path from the global state, not from an argument, so it must be set
  // before the call. A missing file is reported as false, and the path is cleared at the end for
  // the tests that follow.
  MainState().CurrentPatternPath = path;
  ResetPattern(pattern_);
  EXPECT_TRUE(ReadILSoftFile(pattern_));
  MainState().CurrentPatternPath = folder.File("missing.pt5");
  EXPECT_FALSE(ReadILSoftFile(pattern_));
  MainState().CurrentPatternPath.clear();
}

}  // namespace
