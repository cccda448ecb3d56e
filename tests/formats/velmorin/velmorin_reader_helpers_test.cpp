// The helpers the readers share with the chart writer, both ways.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "formats/velmorin/velmorin_chart_reader.h"
#include "formats/velmorin/velmorin_colour_records.h"
#include "formats/velmorin/velmorin_count_code.h"
#include "formats/velmorin/velmorin_floss.h"
#include "formats/velmorin/velmorin_notes.h"
#include "formats/velmorin/velmorin_version.h"
#include "kit/dmc_table_builder.h"
#include "kit/model_builder.h"
#include "velmorin_reader_support.h"
#include "velmorin_test_files.h"

namespace {

// A code turned into a fabric count and back must return unchanged for the eight codes listed.
// Other counts fall into ranges, with 11 and 14 having codes of their own: 10 gives 4, 11 gives 9,
// 12 gives 5. Zero and negative counts give 8, so code 0, whose count is 0, does not come back as
// itself.
TEST(VelmorinCountCode, EveryCodeSurvivesTheFabricCount) {
  for (int k : {3, 4, 5, 6, 7, 8, 9, 11}) EXPECT_EQ(VelmorinCountCode(VelmorinFabricCount(k)), k) << k;
  const int expected[] = {8, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 9, 5, 5, 11, 6, 6, 7, 7, 7, 8, 8};
  for (int count = 0; count <= 21; ++count) EXPECT_EQ(VelmorinCountCode(count), expected[count]) << count;
  EXPECT_EQ(VelmorinCountCode(-5), 8);
  EXPECT_EQ(VelmorinFabricCount(0), 0);
  EXPECT_THROW(VelmorinFabricCount(20000), std::out_of_range);
}

TEST(VelmorinVersionText, ParsedAndWritten) {
  EXPECT_EQ(ParseVelmorinVersion("1.1").Text, "1.10");
  // The length is passed because a string built from the literal alone would stop at the NUL.
  EXPECT_EQ(ParseVelmorinVersion(std::string("1.1\0", 4)).Text, "1.10");
  EXPECT_EQ(ParseVelmorinVersion("1.10").Text, "1.10");
  EXPECT_EQ(ParseVelmorinVersion("1.09").Text, "1.09");
  // The space is dropped but no zero is added, unlike for 1.1; text that is no number gives 0.
  EXPECT_EQ(ParseVelmorinVersion("1.2 ").Text, "1.2");
  EXPECT_EQ(ParseVelmorinVersion("QUIB").Text, "0");
  // Compared as 32-bit floats, "1.09" is at least 1.09.
  EXPECT_FALSE(ParseVelmorinVersion("1.09").Real < kOldestReadVelmorinVersion);
  EXPECT_TRUE(ParseVelmorinVersion("1.08").Real < kOldestReadVelmorinVersion);
  EXPECT_FALSE(ParseVelmorinVersion("1.11").Real < 1.11f);
  EXPECT_EQ(VelmorinVersionField("1.11"), "1.11");
  // The field is four bytes wide: 1.1 is filled up with a NUL and 1.111 is cut.
  EXPECT_EQ(VelmorinVersionField("1.1"), std::string("1.1\0", 4));
  EXPECT_EQ(VelmorinVersionField("1.111"), "1.11");
}

// The fields go out as header lines and are taken out of the text again, which
// TakeVelmorinHeaderLines changes in place. The three notes try the separator: a line break is
// added unless the notes start with one, so empty notes leave the preamble and a single break.
TEST(VelmorinNotes, HeaderFieldsSurviveTheWritersNotes) {
  const VelmorinNoteFields fields{"Roses", "Anne", "Société X", "2024", "Lin", "fleurs, été", "www.example.org"};
  const std::string preamble = "Written by us\r\nFrom somewhere\r\n";
  for (const std::string notes : {"Body text\r\nline two", "\r\nStarts with a break", ""}) {
    std::string text = BuildVelmorinNotes(preamble, fields, notes);
    const VelmorinNoteFields back = TakeVelmorinHeaderLines(text);
    EXPECT_EQ(back.Title, fields.Title);
    EXPECT_EQ(back.Author, fields.Author);
    EXPECT_EQ(back.Company, fields.Company);
    EXPECT_EQ(back.Copyright, fields.Copyright);
    EXPECT_EQ(back.Fabric, fields.Fabric);
    EXPECT_EQ(back.Keywords, fields.Keywords);
    EXPECT_EQ(back.WebPage, fields.WebPage);
    // The preamble stays; one line break parts it from the notes.
    const std::string expected = notes.rfind("\r\n", 0) == 0 ? preamble + notes : preamble + "\r\n" + notes;
    EXPECT_EQ(text, expected);
  }
}

TEST(VelmorinNotes, WritersAssembly) {
  EXPECT_EQ(BuildVelmorinNotes("P\r\n", {}, "Notes"), "P\r\n\r\nNotes");
  // Empty fields write no line, and these notes bring their own separator.
  EXPECT_EQ(BuildVelmorinNotes("", {"T", "", "", "", "", "", "W"}, "\r\nN"), "Titre: T\r\nInternet: W\r\n\r\nN");
  // 4096 characters, not bytes.
  const std::string notes(5000, 'x');
  // The limit includes the separator: 2 characters of line break and 4094 of the notes.
  EXPECT_EQ(BuildVelmorinNotes("", {}, notes).size(), 4096u);
  std::string accented;
  for (int i = 0; i < 5000; ++i) accented += "é";
  const std::string cut = BuildVelmorinNotes("", {}, accented);
  // The same 4096 characters take 8190 bytes here, as the accented letter has two bytes in UTF-8.
  EXPECT_EQ(cut.size(), 2 + 4094 * 2);
}

TEST(VelmorinNotes, KeysCountOnlyAtLineStarts) {
  std::string notes = "Intro with Copyright: 1999 inside\r\nCopyright: 2024\r\nrest";
  const VelmorinNoteFields fields = TakeVelmorinHeaderLines(notes);
  EXPECT_EQ(fields.Copyright, "2024");
  // A taken line goes together with its break, so the lines around it close up.
  EXPECT_EQ(notes, "Intro with Copyright: 1999 inside\r\nrest");
  std::string leading = "\r\n\r\nTitre: A\r\n\r\nB\r\n";
  EXPECT_EQ(TakeVelmorinHeaderLines(leading).Title, "A");
  // Line breaks left at the start once the title is gone are dropped as well.
  EXPECT_EQ(leading, "B\r\n");
  std::string unfinished = "Titre: no end";
  // Without a closing line break the line does not count as a header line and stays in the text.
  EXPECT_EQ(TakeVelmorinHeaderLines(unfinished).Title, "");
  EXPECT_EQ(unfinished, "Titre: no end");
}

class VelmorinColourTableTest : public testing::Test {
 protected:
  void SetUp() override { InstallReaderDmcTable(); }
  void TearDown() override { DmcTableBuilder().Install(); }
};

TEST_F(VelmorinColourTableTest, RecordsReadAndWritten) {
  const VelmorinColourRecord record{-1, 0x5300, 7};
  std::string bytes;
  ByteWriter out(bytes);
  WriteVelmorinColourRecord(out, record);
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(kVelmorinColourRecordBytes));
  ByteReader in(bytes);
  EXPECT_EQ(ReadVelmorinColourRecord(in), record);

  PatternModel pattern;
  ResetPattern(pattern);
  // In 0x53FF the top digit is the full stitch strands less one, 5 + 1 = 6, and the next the back
  // stitch and knot strands less one, 3 + 1 = 4. Symbol 7 becomes code 7 + 32 = 39.
  FillVelmorinChartEntry(pattern, 1, {321, 0x53FF, 7}, 2);  // the low byte does not count
  const PaletteEntry& e = pattern.Palette[1];
  EXPECT_EQ(e.StrandsByKind, (std::array<std::uint8_t, 7>{6, 2, 2, 2, 2, 4, 4}));
  EXPECT_EQ(e.SymbolCode, 39);
  EXPECT_EQ(e.FlossName[0], "Red");
  // Selectors 0 to 5 share column 2, while 6, 7 and 8 lead to columns 3, 4 and 5.
  for (int selector = 0; selector <= 8; ++selector)
    EXPECT_EQ(VelmorinColourColumn(selector), selector <= 5 ? 2 : selector - 3) << selector;
  EXPECT_THROW(VelmorinColourColumn(9), std::out_of_range);
}

TEST_F(VelmorinColourTableTest, CodesMergesAndSymbols) {
  ModelBuilder m;
  m.Chart(5, 5);
  m.AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "310", 0).AddColor(3, "ANC", "1", MakeColor(255, 255, 254));
  m.AddColor(4, "ANC", "2", MakeColor(254, 255, 255)).AddColor(5, "DCV", "4030", 0).AddColor(6, "DLE", "E3821", 0);
  m.AddColor(7, "DMC", "Erased", 0).AddColor(8, "DMC", "Unused", 0).AddColor(9, "MAD", "1", MakeColor(199, 43, 59));
  PatternModel& p = m.Model();
  p.Palette[1].StrandsByKind[kStrandsFull] = 0;
  p.Palette[1].StrandsByKind[kStrandsBackStitch] = 9;
  const VelmorinColourTable t = BuildVelmorinColourTable(p);
  // A code of -1 has two meanings, told apart by the map. Colour 2 repeats 310 and colour 4
  // resolves to 3 as colour 3 does, so both point to the earlier colour; Erased and Unused have no
  // thread code and point to themselves. Colour 9 gets 321 through its RGB value, not its own
  // number 1.
  const std::int16_t codes[] = {0, 310, -1, 3, -1, 4030, 12013, -1, -1, 321};
  const std::int16_t map[] = {0, 1, 1, 3, 3, 5, 6, 7, 8, 9};
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(t.CodeList[static_cast<std::size_t>(i)], codes[i]) << i;
    EXPECT_EQ(t.ColorMap[static_cast<std::size_t>(i)], map[i]) << i;
    EXPECT_EQ(t.Numbers[static_cast<std::size_t>(i)], map[i] + 1) << i;
    EXPECT_EQ(t.Records[static_cast<std::size_t>(i)].Code, codes[i]) << i;
    EXPECT_EQ(t.Records[static_cast<std::size_t>(i)].Symbol, i) << i;
  }
  EXPECT_EQ(t.Numbers[0], 0);
  // Strands limited to 1..6: 1 full, 6 back.
  EXPECT_EQ(t.Records[1].Strands, 0x0500);
  // 2 full strands and 1 back stitch strand, each less one, give the digits 1 and 0.
  EXPECT_EQ(t.Records[2].Strands, 0x1000);
}

TEST_F(VelmorinColourTableTest, SymbolNumbersStopAt205) {
  ModelBuilder m;
  m.Chart(2, 2);
  for (int i = 1; i <= 254; ++i) m.AddColor(i, "DMC", std::to_string(i + 3000), 0);
  const VelmorinColourTable t = BuildVelmorinColourTable(m.Model());
  EXPECT_EQ(t.Records[205].Symbol, 205);
  EXPECT_EQ(t.Records[206].Symbol, 0);
  EXPECT_EQ(t.Numbers[254], 255);
  // Numbers are one above the colour index, so 254 colours reach 255 and one more would need 256.
  m.AddColor(255, "DMC", "3999", 0);
  EXPECT_THROW(BuildVelmorinColourTable(m.Model()), std::out_of_range);
}

TEST_F(VelmorinColourTableTest, PaletteSurvivesTheRecordsAfterDefault) {
  ModelBuilder m;
  m.Chart(3, 3).Fabric(MakeColor(0, 0, 0));
  const char* numbers[] = {"310", "Blanc", "321", "B5200", "Ecru", "E3821"};
  // The colours fill three columns by two rows: i = 4 lands in column 1 + 3 % 3 = 1, row 1 + 3 / 3
  // = 2.
  for (int i = 1; i <= 6; ++i) m.AddColor(i, "DMC", numbers[i - 1], 0).Full(1 + (i - 1) % 3, 1 + (i - 1) / 3, i);
  PatternModel source = m.Build();
  source.Palette[3].StrandsByKind[kStrandsFull] = 4;
  source.Palette[3].StrandsByKind[kStrandsBackStitch] = 3;
  PatternModel read;
  ASSERT_TRUE(ReadBytes(ReadVelmorinChartContent, WriterShapedChart(source), read));
  EXPECT_EQ(read.FabricColorName, "Black");
  EXPECT_EQ(read.Palette[1].Rgb[0], MakeColor(36, 36, 36));  // 40 % of (90, 90, 90)
  // One entry stands ahead of the six colours, so colour i comes back as entry i + 1, in the
  // palette and in the grid.
  ASSERT_EQ(read.ColorCount, 7);
  for (int i = 1; i <= 6; ++i) {
    const PaletteEntry& e = read.Palette[static_cast<std::size_t>(i + 1)];
    EXPECT_EQ(e.FlossNumber[0], numbers[i - 1]) << i;
    EXPECT_EQ(e.SymbolCode, i + 32) << i;
    EXPECT_EQ(read.Grid.Get(1 + (i - 1) % 3, 1 + (i - 1) / 3).TopLeft, i + 1) << i;
  }
  EXPECT_EQ(read.Palette[4].StrandsByKind[kStrandsFull], 4);
  EXPECT_EQ(read.Palette[4].StrandsByKind[kStrandsBackStitch], 3);
  // A record holds just two strand counts, so the knots take the 3 of the back stitches.
  EXPECT_EQ(read.Palette[4].StrandsByKind[kStrandsKnot], 3);
}

}  // namespace
