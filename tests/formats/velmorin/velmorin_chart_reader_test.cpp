/*
 * Runs the chart reader over files described by TestChartFile: a test takes the sample, changes a
 * few fields, turns it into bytes and checks the resulting pattern or the refusal. The fixture
 * installs a DMC colour table first, because floss names and colour values are looked up there.
 * Besides a full read, the tests cover the scan-only and size-only modes, which stop earlier and
 * so accept files that a full read refuses.
 */
#include "formats/velmorin/velmorin_chart_reader.h"

#include <gtest/gtest.h>

#include "formats/velmorin/velmorin_back_stitches.h"
#include "formats/velmorin/velmorin_count_code.h"
#include "kit/byte_builder.h"
#include "kit/dmc_table_builder.h"
#include "kit/model_builder.h"
#include "velmorin_reader_support.h"
#include "velmorin_test_files.h"

namespace {

// The DMC table outlives a single test, so TearDown replaces it with a default-built one. Several
// tests call Read more than once on the same pattern_; values from an earlier read do not carry
// over, as the grid width of 0 after a refused read shows in PlainGridMustFitTheBytesLeft.
class VelmorinChartReaderTest : public testing::Test {
 protected:
  void SetUp() override { InstallReaderDmcTable(); }
  void TearDown() override { DmcTableBuilder().Install(); }
  bool Read(const std::string& bytes, ReadMode mode = ReadMode::kWhole) {
    return ReadBytes(ReadVelmorinChartContent, bytes, pattern_, mode);
  }
  PatternModel pattern_;
};

TEST_F(VelmorinChartReaderTest, ReadsTheSampleChart) {
  ASSERT_TRUE(Read(SampleChartFile().Bytes()));
  const PatternModel& p = pattern_;
  EXPECT_EQ(p.LoadedFormatVariant, 1);
  EXPECT_EQ(p.FileVersionText, "1.11");
  EXPECT_FLOAT_EQ(p.FileVersionReal, 1.11f);
  EXPECT_EQ(p.PatternWidth, 4);
  EXPECT_EQ(p.PatternHeight, 4);
  EXPECT_EQ(p.FabricCountX, 10);
  EXPECT_EQ(p.FabricCountY, 10);
  EXPECT_EQ(p.FabricName, "Aida");
  EXPECT_EQ(p.FabricColorName, "White");
  EXPECT_EQ(p.Palette[0].Rgb[0], MakeColor(230, 230, 230));
  ASSERT_EQ(p.ColorCount, 3);

  const PaletteEntry& black = p.Palette[1];
  EXPECT_EQ(black.FlossNumber[0], "310");
  EXPECT_EQ(black.FlossName[0], "Black");
  EXPECT_EQ(black.Rgb[0], MakeColor(0, 0, 0));
  // An entry without a blend keeps kNoColor in its second colour slot, which differs from black.
  EXPECT_EQ(black.Rgb[1], kNoColor);
  EXPECT_EQ(black.BrandCode[0], "DMC");
  EXPECT_EQ(black.LineDescription[0], "DMC Stranded Cotton");
  EXPECT_EQ(black.StrandsByKind, (std::array<std::uint8_t, 7>{3, 2, 2, 2, 2, 2, 2}));
  EXPECT_EQ(black.SymbolCode, 33);
  EXPECT_EQ(black.SymbolFont, "Arial");
  // Usage flags reflect what the chart contains: black appears in cells alone, while entries 2 and
  // 3 also occur in back stitches and knots.
  EXPECT_EQ(black.UsageFlags, kUsedByCells);
  EXPECT_EQ(p.Palette[2].StrandsByKind, (std::array<std::uint8_t, 7>{2, 2, 2, 2, 2, 1, 1}));
  EXPECT_EQ(p.Palette[2].UsageFlags, kUsedByCells | kUsedByBackStitches);
  EXPECT_EQ(p.Palette[3].FlossNumber[0], "Blanc");
  EXPECT_EQ(p.Palette[3].FlossName[0], "White");
  EXPECT_EQ(p.Palette[3].SymbolCode, 0);
  EXPECT_EQ(p.Palette[3].UsageFlags, kUsedByCells | kUsedByKnots);

  for (int x = 1; x <= 4; ++x) EXPECT_EQ(p.Grid.Get(x, 1), (StitchCell{1, 1, 1, 1, 0}));
  // The first four values colour the parts of a cell, and 0 leaves a part empty, so this one is
  // three parts colour 2.
  EXPECT_EQ(p.Grid.Get(1, 2), (StitchCell{2, 2, 2, 0, 0}));
  EXPECT_EQ(p.Grid.Get(2, 2), (StitchCell{3, 0, 0, 3, 0}));
  EXPECT_TRUE(p.Grid.Get(3, 2).IsEmpty());
  EXPECT_EQ(p.Grid.Get(4, 2), (StitchCell{0, 0, 0, 1, 0}));
  EXPECT_TRUE(p.Grid.Get(4, 4).IsEmpty());

  ASSERT_EQ(p.BackStitchCount(), 2);
  // Both X values come first: this is (0, 0) to (4, 0), and the next runs on from (4, 0) to (4,
  // 4).
  EXPECT_EQ(p.BackStitches[1], (BackStitch{0, 4, 0, 0, 2, 0}));
  EXPECT_EQ(p.BackStitches[2], (BackStitch{4, 4, 0, 4, 2, 0}));
  ASSERT_EQ(p.KnotCount(), 1);
  EXPECT_EQ(p.FrenchKnots[1], (PointStitch{6, 6, 3, 0}));

  EXPECT_EQ(p.PatternAuthor, "Marie Curie");
  EXPECT_EQ(p.PatternTitle, "Roses");
  EXPECT_EQ(p.PatternCompany, "ACME");
  EXPECT_EQ(p.PatternNotes, "Stitch from the centre.");
}

TEST_F(VelmorinChartReaderTest, CountCodesGiveFabricCounts) {
  // The code k is the side of a grid block in cells, and the fabric count follows from it by
  // table, not by formula: 9 gives 11, 10 gives 25 and 11 gives 14.
  for (auto [k, count] : {std::pair{3, 8}, std::pair{4, 10}, std::pair{5, 13}, std::pair{6, 15}, std::pair{7, 18},
                          std::pair{8, 20}, std::pair{9, 11}, std::pair{11, 14}, std::pair{10, 25}}) {
    TestChartFile f;
    f.CountCode = k;
    // One run covers the single k by k block with empty cells: the high bit marks a run and the
    // low bits give its length, so k = 11 gives 0x8079 for 121 cells.
    f.Grid = TestWords({static_cast<std::uint16_t>(0x8000 + k * k), 0});
    ASSERT_TRUE(Read(f.Bytes())) << k;
    EXPECT_EQ(pattern_.FabricCountX, count) << k;
    EXPECT_EQ(pattern_.FabricCountY, count) << k;
    EXPECT_EQ(pattern_.PatternWidth, k) << k;
    EXPECT_EQ(VelmorinFabricCount(k), count) << k;
  }
}

TEST_F(VelmorinChartReaderTest, Versions) {
  struct Case {
    const char* text;
    float real;
    const char* shown;
  };
  // The shown text is rebuilt with two decimals, so "1.1" and "1.10" end up the same.
  for (const Case& c : {Case{"1.1", 1.1f, "1.10"}, Case{"1.10", 1.1f, "1.10"}, Case{"1.09", 1.09f, "1.09"}}) {
    TestChartFile f = SampleChartFile();
    f.Version = c.text;
    ASSERT_TRUE(Read(f.Bytes())) << c.text;
    EXPECT_FLOAT_EQ(pattern_.FileVersionReal, c.real) << c.text;
    EXPECT_EQ(pattern_.FileVersionText, c.shown) << c.text;
    EXPECT_EQ(pattern_.ColorCount, 3) << c.text;
  }
  // An older chart is recognised with nothing read.
  TestChartFile old = SampleChartFile();
  old.Version = "1.08";
  // Success here means that the format was recognised, not that a chart was loaded; callers that
  // need content must look at the size.
  EXPECT_TRUE(Read(old.Bytes()));
  EXPECT_EQ(pattern_.FileVersionText, "1.08");
  EXPECT_EQ(pattern_.PatternWidth, 0);
  EXPECT_EQ(pattern_.ColorCount, 0);
  // Another kind of file is refused, its version set.
  TestChartFile other = SampleChartFile();
  other.Kind = "QUIBEX MCX";
  // The version and variant are filled in although the read fails, so they say nothing about
  // success.
  EXPECT_FALSE(Read(other.Bytes()));
  EXPECT_EQ(pattern_.FileVersionText, "1.11");
  EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
}

TEST_F(VelmorinChartReaderTest, ScanOnlyAndSizeOnly) {
  const std::string bytes = SampleChartFile().Bytes();
  EXPECT_TRUE(Read(bytes, ReadMode::kScanOnly));
  EXPECT_EQ(pattern_.FileVersionText, "1.11");
  EXPECT_EQ(pattern_.PatternWidth, 0);
  // 36 bytes are enough for a scan to recognise the file; one byte less is refused.
  EXPECT_TRUE(Read(bytes.substr(0, 36), ReadMode::kScanOnly));
  EXPECT_FALSE(Read(bytes.substr(0, 35), ReadMode::kScanOnly));

  // Size-only stops after the dimensions and fabric count, leaving palette, grid and texts
  // untouched.
  EXPECT_TRUE(Read(bytes, ReadMode::kSizeOnly));
  EXPECT_EQ(pattern_.PatternWidth, 4);
  EXPECT_EQ(pattern_.PatternHeight, 4);
  EXPECT_EQ(pattern_.FabricCountX, 10);
  EXPECT_EQ(pattern_.ColorCount, 0);
  EXPECT_EQ(pattern_.Grid.Width(), 0);
  EXPECT_EQ(pattern_.PatternAuthor, "");
}

TEST_F(VelmorinChartReaderTest, SelectorsChooseTheDmcColourValue) {
  const Color by_column[6] = {0, MakeColor(1, 0, 0), MakeColor(199, 43, 59), MakeColor(3, 0, 0), MakeColor(4, 0, 0),
                              MakeColor(5, 0, 0)};
  for (int selector = 0; selector <= 8; ++selector) {
    TestChartFile f = SampleChartFile();
    f.Selector = static_cast<std::uint8_t>(selector);
    ASSERT_TRUE(Read(f.Bytes())) << selector;
    // Selectors 0 to 5 share column 2, and 6, 7 and 8 take columns 3, 4 and 5. Selector 7, for
    // example, gives 7 - 3 = 4 and so the colour (4, 0, 0).
    const int column = selector <= 5 ? 2 : selector - 3;
    EXPECT_EQ(pattern_.Palette[2].Rgb[0], by_column[column]) << selector;
  }
  TestChartFile bad = SampleChartFile();
  bad.Selector = 9;
  EXPECT_FALSE(Read(bad.Bytes()));
}

TEST_F(VelmorinChartReaderTest, FabricBytes) {
  TestChartFile f = SampleChartFile();
  f.Fabric = 7;
  ASSERT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(pattern_.FabricColorName, "Black");
  // The fabric called Black is a dark grey, not zero.
  EXPECT_EQ(pattern_.Palette[0].Rgb[0], MakeColor(90, 90, 90));
  f.Fabric = 16;
  EXPECT_FALSE(Read(f.Bytes()));
}

TEST_F(VelmorinChartReaderTest, ColourRecordCounts) {
  TestChartFile f = SampleChartFile();
  // Keeps the three sample records and fills up with copies of 310. Repeated colours still hold
  // their slots, so the count stays 255, the highest index a one-byte cell colour can name.
  f.Colours.resize(255, {310, 0, 0});
  ASSERT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(pattern_.ColorCount, 255);
  f.Colours.resize(256, {310, 0, 0});
  EXPECT_FALSE(Read(f.Bytes()));
  f = SampleChartFile();
  f.ColourCount = -2;  // a negative count in the header
  EXPECT_FALSE(Read(f.Bytes()));
  f.ColourCount = 200;  // more records than the file holds
  EXPECT_FALSE(Read(f.Bytes()));
}

TEST_F(VelmorinChartReaderTest, AuthorField) {
  TestChartFile f = SampleChartFile();
  // The length is passed explicitly because the text contains a zero byte. The name ends at that
  // zero, loses its leading blanks and gets a capital at the start and after the apostrophe and
  // the hyphen.
  f.Author = std::string("  o'NEIL-SMITH\0rest", 19);
  ASSERT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(pattern_.PatternAuthor, "O'Neil-Smith");
  f.Author = std::string("\0hidden", 7);
  ASSERT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(pattern_.PatternAuthor, "");
}

TEST_F(VelmorinChartReaderTest, HeaderLinesOfTheNotes) {
  TestChartFile f = SampleChartFile();
  // A line that starts with a known key and ends in CR LF moves from the notes into its field,
  // without surrounding blanks. The blank lines before the body go too, so the notes begin at
  // "See".
  f.Notes =
      "\r\nAuteur: \r\nToile: \r\nCopyright: 2024 Me \r\nMots-clés: fleurs\r\n\r\n\r\nSee Titre: in a sentence\r\n"
      "Internet: www.example.org";
  ASSERT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(pattern_.PatternAuthor, "Marie Curie");  // the empty line leaves the header's
  EXPECT_EQ(pattern_.FabricName, "Aida");
  EXPECT_EQ(pattern_.PatternCopyright, "2024 Me");
  EXPECT_EQ(pattern_.PatternKeywords, "fleurs");
  EXPECT_EQ(pattern_.PatternTitle, "");              // inside a sentence it is no key
  EXPECT_EQ(pattern_.PatternWebPage, "");            // the last line has no CR LF
  EXPECT_EQ(pattern_.PatternNotes, "See Titre: in a sentence\r\nInternet: www.example.org");

  // A key line with a value wins over the header: Anne replaces Marie Curie and Lin 28 replaces
  // Aida.
  f.Notes = "Auteur: Anne\r\nToile: Lin 28\r\nBody";
  ASSERT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(pattern_.PatternAuthor, "Anne");
  EXPECT_EQ(pattern_.FabricName, "Lin 28");
  EXPECT_EQ(pattern_.PatternNotes, "Body");
}

TEST_F(VelmorinChartReaderTest, WriterShapedChartShiftsItsColoursPastDefault) {
  ASSERT_TRUE(Read(WriterShapedChart(SampleWriterModel())));
  const PatternModel& p = pattern_;
  // Whole blocks of k = 11.
  EXPECT_EQ(p.PatternWidth, 22);
  EXPECT_EQ(p.PatternHeight, 11);
  EXPECT_EQ(p.FabricCountX, 14);
  ASSERT_EQ(p.ColorCount, 6);
  EXPECT_EQ(p.Palette[1].FlossNumber[0], "Default");
  EXPECT_EQ(p.Palette[1].FlossName[0], "Default Colour");
  // 40 % of 230 is 92 in each channel.
  EXPECT_EQ(p.Palette[1].Rgb[0], MakeColor(92, 92, 92));  // 40 % of the fabric White
  EXPECT_EQ(p.Palette[1].BrandCode[0], "CUS");
  EXPECT_EQ(p.Palette[1].UsageFlags, 0);
  EXPECT_EQ(p.Palette[2].FlossNumber[0], "310");
  EXPECT_EQ(p.Palette[3].FlossNumber[0], "321");
  EXPECT_EQ(p.Palette[4].FlossNumber[0], "Blanc");  // the DMC thread nearest to the Anchor one
  // The merged entry keeps its slot, so E3821 stays at index 6, where cell (4, 4) refers to it. No
  // stitch uses the slot any more, and its usage flags are 0.
  EXPECT_EQ(p.Palette[5].FlossNumber[0], "Erased");  // a second 310, merged into the first
  EXPECT_EQ(p.Palette[6].FlossNumber[0], "E3821");
  EXPECT_EQ(p.Palette[6].BrandCode[0], "DLE");
  // Symbol numbers are the entries' indexes.
  for (int i = 2; i <= 6; ++i) EXPECT_EQ(p.Palette[static_cast<std::size_t>(i)].SymbolCode, i - 1 + 32) << i;
  EXPECT_EQ(p.Grid.Get(1, 1), (StitchCell{2, 2, 2, 2, 0}));
  EXPECT_EQ(p.Grid.Get(2, 1), (StitchCell{2, 2, 2, 2, 0}));
  EXPECT_EQ(p.Grid.Get(20, 10), (StitchCell{3, 3, 3, 3, 0}));
  EXPECT_EQ(p.Grid.Get(3, 3), (StitchCell{4, 4, 4, 4, 0}));
  EXPECT_EQ(p.Grid.Get(4, 4), (StitchCell{6, 6, 6, 6, 0}));
  EXPECT_TRUE(p.Grid.Get(22, 11).IsEmpty());
  ASSERT_EQ(p.BackStitchCount(), 1);
  EXPECT_EQ(p.BackStitches[1], (BackStitch{0, 4, 0, 4, 2, 0}));
  ASSERT_EQ(p.KnotCount(), 1);
  EXPECT_EQ(p.FrenchKnots[1], (PointStitch{2, 2, 3, 0}));
  EXPECT_EQ(p.Palette[2].UsageFlags, kUsedByCells | kUsedByBackStitches);
  EXPECT_EQ(p.Palette[5].UsageFlags, 0);
  EXPECT_EQ(p.PatternTitle, "Roses");
  EXPECT_EQ(p.PatternAuthor, "anne");
  EXPECT_EQ(p.PatternNotes, "Stitch with care.");
}

TEST_F(VelmorinChartReaderTest, ColoursAboveTheRecordsRaiseTheColourCount) {
  TestChartFile f = SampleChartFile();
  // Four cells of colour 5, then 12 empty ones, fill the 16 cells. The back stitch below uses
  // colour 7, though the sample has three colour records.
  f.Grid = TestWords({0x8004, 0x0005, 0x800C, 0x0000});
  ByteBuilder back;
  back.U16(1).I16(1).U16(VelmorinDeltaWord(1, 0)).I16(7);
  f.BackStitchRecords = 1;
  f.BackStitches = back.Data();
  ASSERT_TRUE(Read(f.Bytes()));
  // The highest colour used anywhere sets the count, here the 7 from the back stitch and not the 5
  // from the grid.
  ASSERT_EQ(pattern_.ColorCount, 7);
  // Filled as an all-zero record fills an entry.
  for (int i = 4; i <= 7; ++i) {
    const PaletteEntry& e = pattern_.Palette[static_cast<std::size_t>(i)];
    EXPECT_EQ(e.FlossNumber[0], "0") << i;
    EXPECT_EQ(e.FlossName[0], "Unknown Floss Number") << i;
    EXPECT_EQ(e.StrandsByKind, (std::array<std::uint8_t, 7>{1, 2, 2, 2, 2, 1, 1})) << i;
    EXPECT_EQ(e.BrandCode[0], "DMC") << i;
  }
  EXPECT_EQ(pattern_.Palette[5].UsageFlags, kUsedByCells);
  // Entry 6 exists just to close the gap between 5 and 7; nothing uses it.
  EXPECT_EQ(pattern_.Palette[6].UsageFlags, 0);
  EXPECT_EQ(pattern_.Palette[7].UsageFlags, kUsedByBackStitches);
}

TEST_F(VelmorinChartReaderTest, CountsBeyondTheBytesLeftFail) {
  TestChartFile f = SampleChartFile();
  // The check counts 2 bytes a record, the shortest form, so a count is refused when even that
  // cannot fit. The 100 bytes of extra notes do not make up 400.
  f.BackStitchRecords = 200;  // 400 bytes at least
  f.Notes += std::string(100, 'x');
  EXPECT_FALSE(Read(f.Bytes()));
  f = SampleChartFile();
  f.BackStitchRecords = -1;
  EXPECT_FALSE(Read(f.Bytes()));
  f = SampleChartFile();
  f.NotesLength = 1000;
  EXPECT_FALSE(Read(f.Bytes()));
  f.NotesLength = -3;
  EXPECT_FALSE(Read(f.Bytes()));
  // Block counts times k beyond 16 bits.
  f = SampleChartFile();
  // 20000 * 2 = 40000 exceeds 32767. The size itself is invalid, so size-only refuses it too.
  f.BlocksAcross = 20000;
  f.CountCode = 2;
  EXPECT_FALSE(Read(f.Bytes()));
  EXPECT_FALSE(Read(f.Bytes(), ReadMode::kSizeOnly));
  // A chart larger than 4000 cells a side is refused before its grid.
  f.BlocksAcross = 1001;
  f.CountCode = 4;
  EXPECT_FALSE(Read(f.Bytes()));
  // 1001 * 4 = 4004 passes the 4000 limit, but that limit applies to loading the grid, so the size
  // alone can still be read.
  EXPECT_TRUE(Read(f.Bytes(), ReadMode::kSizeOnly));
}

TEST_F(VelmorinChartReaderTest, EveryTruncationFailsCleanly) {
  const std::string bytes = SampleChartFile().Bytes();
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_FALSE(Read(bytes.substr(0, length))) << length;
    // A scan of the same shortened bytes succeeds from 36 on, though the full read fails at each
    // length.
    EXPECT_EQ(Read(bytes.substr(0, length), ReadMode::kScanOnly), length >= 36) << length;
  }
  // The complete bytes must pass, or the failures above would prove nothing about truncation.
  EXPECT_TRUE(Read(bytes));
}

TEST_F(VelmorinChartReaderTest, CountedGridLeavesItsBlocksBehind) {
  // 4 x 4 cells, counted in full: one block of 32 bytes, whatever the runs
  // use of it; the records follow it.
  TestChartFile f = SampleChartFile();
  // 32 bytes is 16 cells at 2 bytes each. The run 0x8010 needs just 4 of them, and the other 28
  // are padding the reader must step over; reading on from byte 4 would take zeros for the
  // records.
  f.CodedBytes = 32;
  f.Grid = TestWords({0x8010, 0x0001}) + std::string(28, '\0');
  ASSERT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(pattern_.Grid.Get(4, 4), (StitchCell{1, 1, 1, 1, 0}));
  EXPECT_EQ(pattern_.BackStitchCount(), 2);
  EXPECT_EQ(pattern_.PatternTitle, "Roses");
}

TEST_F(VelmorinChartReaderTest, CodedChartWithoutScanOrderFails) {
  TestChartFile f = SampleChartFile();
  // A value of 0 means a plain grid, as the next test uses; 0x40 alone marks a coded one but gives
  // no scan order.
  f.GridFlags = 0x40;
  EXPECT_FALSE(Read(f.Bytes()));
}

}  // namespace

namespace {

TEST_F(VelmorinChartReaderTest, PlainGridMustFitTheBytesLeft) {
  TestChartFile f = SampleChartFile();
  f.GridFlags = 0;
  // A plain grid has one word for each cell, row by row, so the third group of four is row 3.
  f.Grid = TestWords({1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0, 0, 0, 0});
  f.BackStitchRecords = 0;
  // The record bytes have to go together with their count, or they would be read as whatever
  // follows the back stitches.
  f.BackStitches.clear();
  f.Notes.clear();
  ASSERT_TRUE(Read(f.Bytes()));
  EXPECT_EQ(pattern_.Grid.Get(4, 3), (StitchCell{3, 3, 3, 3, 0}));
  // 1000 x 1000 cells would need 2,000,000 bytes: refused before the grid.
  f.BlocksAcross = f.BlocksDown = 250;
  EXPECT_FALSE(Read(f.Bytes()));
  EXPECT_EQ(pattern_.Grid.Width(), 0);
}

}  // namespace
