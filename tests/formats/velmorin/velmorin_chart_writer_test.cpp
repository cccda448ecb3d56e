/*
 * Checks the chart writer on small models by bytes at fixed offsets, by what the chart reader
 * makes of them, and by what an export leaves on disk. EncodeVelmorinChart returns the bytes and
 * throws on a model it can't hold, while ExportVelmorinChart writes to a target and shows in the
 * global export stage how far it came. The chart puts a Default colour ahead of the model's own,
 * so colour i of a model is read back as i + 1. The DMC table, language texts and stage are
 * global, so the fixture sets them before each test and resets them afterwards.
 */
#include "formats/velmorin/velmorin_chart_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "base/field_error.h"
#include "formats/velmorin/velmorin_back_stitches.h"
#include "kit/byte_builder.h"
#include "kit/dmc_table_builder.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/format_catalog.h"
#include "services/language_texts.h"
#include "velmorin_writer_support.h"

namespace {

// The header takes 256 bytes, then come two records of 5 bytes, an empty one and "Default": 256 +
// 5 + 5 = 266.
constexpr std::size_t kRecordsAt = 266;  // the palette's first colour record

// Reads low byte first. The casts to unsigned char keep a byte of 0x80 or more from spreading its
// sign over the other half, and at() throws when the bytes are too short.
std::int16_t I16At(const std::string& b, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(b.at(at)) | (static_cast<unsigned char>(b.at(at + 1)) << 8));
}
// The low half goes through uint16_t first; a negative one would otherwise set the upper 16 bits.
std::int32_t I32At(const std::string& b, std::size_t at) {
  return static_cast<std::int32_t>(static_cast<std::uint16_t>(I16At(b, at)) |
                                   (static_cast<std::uint32_t>(static_cast<std::uint16_t>(I16At(b, at + 2))) << 16));
}
// The floss code of the palette's colour i as written.
std::int16_t CodeOf(const std::string& b, int i) { return I16At(b, kRecordsAt + 5 * static_cast<std::size_t>(i - 1)); }

class VelmorinChartWriterTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallWriterDmcTable();
    ExportRun().ExportStage = kStageIdle;
    Languages().LanguageTexts = ParseLanguageFile("7328\nExported by %1\n732A\nSource: %1\n");
  }
  void TearDown() override {
    Languages().LanguageTexts.Clear();
    DmcTableBuilder().Install();
    ExportRun().ExportStage = kStageIdle;
  }
  // A function that returns a value can't use ASSERT, so after a failed read the caller still gets
  // the model and runs on.
  PatternModel Read(const std::string& bytes) {
    PatternModel read;
    EXPECT_TRUE(ReadVelmorinChartBytes(bytes, read));
    return read;
  }
  // Counts the regular files directly in the folder, which lets a test notice one left beside the
  // target.
  std::size_t FileCount() const {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp_.Path())) n += entry.is_regular_file() ? 1 : 0;
    return n;
  }
  TempFolder temp_;
};

// The three equal cells make a run for the grid coding, and the stitch at (20, 10) marks the last
// real cell before the cells added by rounding up.
PatternModel TwoColours() {
  ModelBuilder m;
  m.Chart(20, 10).FabricCount(14, 14).Fabric(MakeColor(255, 255, 255));
  m.AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "321", 0);
  m.Full(1, 1, 1).Full(2, 1, 1).Full(3, 1, 1).Full(20, 10, 2);
  PatternModel p = m.Build();
  p.SourceFormatText = "UXS";
  return p;
}

TEST_F(VelmorinChartWriterTest, HeaderBytes) {
  const PatternModel p = TwoColours();
  const std::string bytes = EncodeVelmorinChart(p);
  const std::string notes = ByteBuilder().Text("Exported by «Tolvarenne v1.18.00»\r\nSource: UXS\r\n\r\n").Data();

  ByteBuilder h;
  // Count 14 has block size 11, so 20 x 10 cells take 2 x 1 blocks. The 11 stands at offset 12,
  // and the 3 at offset 24 counts Default and the two threads.
  h.Text("1.11").I16(2).I16(1).I16(2).I16(1).I16(11).Zeros(8).I16(1).I16(3);
  h.Text("QUIBEX CRX").U8(0).Bytes({0, 1, 4, 0, 3}).U8(0).Zeros(3);
  // 22 and 11 are the rounded sizes in cells, 2 * 11 and 1 * 11.
  h.I16(1).I16(22).I16(1).I16(11).Zeros(2);
  // The number of stitch records is at offset 56, the length of the notes at 58 and the grid flags
  // at 61. The header tests below and the conformance test read these same places.
  h.I16(0).I16(static_cast<std::int16_t>(notes.size())).U8(0).U8(1).Zeros(13).U8(0).Zeros(20).Zeros(22);
  h.U8(255).Zeros(2).I32(0).I16(0);
  h.Zeros(256 - h.Size());
  h.Zeros(5);                                 // the empty record at 256
  h.I16(1).U16(0x1000).U8(0);                 // "Default" at 261
  h.I16(310).U16(0x1000).U8(1).I16(321).U16(0x1000).U8(2);
  ASSERT_GE(bytes.size(), h.Size());
  EXPECT_EQ(bytes.substr(0, h.Size()), h.Data());
  // Grid: a run of three of written colour 2, then empty to the end of the
  // row, ..., the last real cell in colour 3.
  ByteBuilder grid;
  // A word with the top bit set is a run length followed by its colour; a word without it is a
  // single cell. The runs cross row ends: 3 + 214 + 1 + 24 = 242 cells, which is 22 * 11. The last
  // 24 are the two added cells of row 10 and the whole of row 11.
  grid.U16(0x8003).U16(2).U16(0x8000 + 22 * 10 - 3 - 3).U16(0).U16(3).U16(0x8000 + 2 + 22).U16(0);
  EXPECT_EQ(bytes.substr(h.Size(), grid.Size()), grid.Data());
  EXPECT_EQ(bytes.substr(h.Size() + grid.Size()), notes);
}

TEST_F(VelmorinChartWriterTest, CountCodesAndFabricCounts) {
  struct Case {
    int count, k, read;
  };
  // The fabric count isn't stored itself, only the block size k standing for it, so several counts
  // share a k and come back as one value: 12 and 13 both give k 5 and are read as 13. A count of 0
  // is treated like 20.
  const Case cases[] = {{0, 8, 20},  {1, 3, 8},   {2, 3, 8},   {3, 3, 8},   {4, 3, 8},   {5, 3, 8},   {6, 3, 8},
                        {7, 3, 8},   {8, 3, 8},   {9, 4, 10},  {10, 4, 10}, {11, 9, 11}, {12, 5, 13}, {13, 5, 13},
                        {14, 11, 14}, {15, 6, 15}, {16, 6, 15}, {17, 7, 18}, {18, 7, 18}, {19, 7, 18}, {20, 8, 20},
                        {25, 8, 20}};
  for (const Case& c : cases) {
    ModelBuilder m;
    m.Chart(12, 12).FabricCount(c.count, c.count).AddColor(1, "DMC", "310", 0).Full(1, 1, 1);
    const std::string bytes = EncodeVelmorinChart(m.Model());
    EXPECT_EQ(I16At(bytes, 12), c.k) << c.count;
    const PatternModel read = Read(bytes);
    EXPECT_EQ(read.FabricCountX, c.read) << c.count;
    // The width comes back as whole blocks and never smaller than it was: with k 5, 12 cells
    // become 15.
    EXPECT_EQ(read.PatternWidth % c.k, 0) << c.count;
    EXPECT_GE(read.PatternWidth, 12) << c.count;
  }
}

TEST_F(VelmorinChartWriterTest, SizeIsRoundedUpToWholeBlocks) {
  const PatternModel read = Read(EncodeVelmorinChart(TwoColours()));
  EXPECT_EQ(read.PatternWidth, 22);
  EXPECT_EQ(read.PatternHeight, 11);
  EXPECT_EQ(read.FabricCountX, 14);
  // Colour 2 of the model is 3 here because of the Default colour in front. The loops below check
  // that the added columns 21 and 22 and row 11 hold no stitches.
  EXPECT_EQ(read.Grid.Get(20, 10), (StitchCell{3, 3, 3, 3, 0}));
  for (int x = 1; x <= 22; ++x) EXPECT_TRUE(read.Grid.Get(x, 11).IsEmpty()) << x;
  for (int y = 1; y <= 11; ++y) EXPECT_TRUE(read.Grid.Get(21, y).IsEmpty() && read.Grid.Get(22, y).IsEmpty()) << y;
}

// The second 310 keeps its palette record, with code -1, so the colours after it don't shift. Its
// cell, back stitch and knot all move to the first 310, which is read as colour 2.
TEST_F(VelmorinChartWriterTest, ARepeatedThreadIsErasedAndItsStitchesTakeTheFirst) {
  ModelBuilder m;
  m.Chart(4, 4).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "310", 0);
  m.Full(1, 1, 1).Full(2, 2, 2).Back(0, 0, 2, 2, 2).Knot(4, 4, 2);
  const std::string bytes = EncodeVelmorinChart(m.Model());
  EXPECT_EQ(CodeOf(bytes, 1), 310);
  EXPECT_EQ(CodeOf(bytes, 2), -1);
  const PatternModel read = Read(bytes);
  EXPECT_EQ(read.Palette[3].FlossNumber[0], "Erased");
  EXPECT_EQ(read.Grid.Get(1, 1).TopLeft, 2);
  EXPECT_EQ(read.Grid.Get(2, 2).TopLeft, 2);
  EXPECT_EQ(read.BackStitches[1].ColorIndex, 2);
  EXPECT_EQ(read.FrenchKnots[1].ColorIndex, 2);
  // Nothing may still refer to the erased colour once its stitches have moved.
  EXPECT_EQ(read.Palette[3].UsageFlags, 0);
}

TEST_F(VelmorinChartWriterTest, FlossNumbersToCodes) {
  struct Case {
    const char* brand;
    const char* number;
    std::int16_t code;
  };
  // In the two E numbers the code is the digits plus 8192: 3821 gives 12013 and 135 gives 8327.
  // Plain numbers stand for themselves, and the named threads have small codes of their own.
  const Case cases[] = {{"DMC", "Blanc", 2},    {"DMC", "B5200", 3},  {"DMC", "Ecru", 4},   {"DLE", "E3821", 12013},
                        {"DMC", "Erased", -1},  {"DMC", "Unused", -1}, {"DCV", "4030", 4030}, {"DLE", "E135", 8327},
                        {"DMC", "798", 798}};
  ModelBuilder m;
  m.Chart(2, 2);
  int i = 0;
  for (const Case& c : cases) m.AddColor(++i, c.brand, c.number, 0);
  const std::string bytes = EncodeVelmorinChart(m.Model());
  const PatternModel read = Read(bytes);
  i = 0;
  for (const Case& c : cases) {
    ++i;
    EXPECT_EQ(CodeOf(bytes, i), c.code) << c.number;
    // "Unused" and "Erased" share the code -1, so both are read as "Erased"; the other numbers
    // must come back in the same spelling.
    EXPECT_EQ(read.Palette[static_cast<std::size_t>(i + 1)].FlossNumber[0],
              c.code == -1 ? std::string("Erased") : std::string(c.number))
        << c.number;
  }
}

TEST_F(VelmorinChartWriterTest, OtherBrandsTakeTheNearestDmcThread) {
  ModelBuilder m;
  m.Chart(2, 2);
  m.AddColor(1, "ANC", "403", MakeColor(10, 10, 12)).AddColor(2, "ANC", "132", MakeColor(30, 80, 130));
  // Colour 3 is off from Blanc by 2, 1 and 2 and from B5200 by 5 in each channel, so it takes
  // Blanc. Colour 4 is the one stitched, to show that merging also follows threads that became
  // equal by the nearest match.
  m.AddColor(3, "MAD", "2400", MakeColor(250, 250, 250)).AddColor(4, "ANC", "403", MakeColor(5, 5, 5));
  m.Full(1, 1, 4);
  const std::string bytes = EncodeVelmorinChart(m.Model());
  EXPECT_EQ(CodeOf(bytes, 1), 310);
  EXPECT_EQ(CodeOf(bytes, 2), 798);
  EXPECT_EQ(CodeOf(bytes, 3), 2);   // Blanc (252, 251, 248) before B5200 (255, 255, 255)
  EXPECT_EQ(CodeOf(bytes, 4), -1);  // falls on 310 too: merged
  EXPECT_EQ(Read(bytes).Grid.Get(1, 1).TopLeft, 2);
}

TEST_F(VelmorinChartWriterTest, ASignedDmcNumberTakesTheNearestDmcThread) {
  // "-5" would be the code of a fabric and "-40000" no code at all.
  ModelBuilder m;
  m.Chart(2, 2);
  m.AddColor(1, "DMC", "-5", MakeColor(10, 10, 12)).AddColor(2, "DMC", "-40000", MakeColor(30, 80, 130));
  const std::string bytes = EncodeVelmorinChart(m.Model());
  EXPECT_EQ(CodeOf(bytes, 1), 310);
  EXPECT_EQ(CodeOf(bytes, 2), 798);
  EXPECT_EQ(Read(bytes).Palette[2].FlossNumber[0], "310");
}

TEST_F(VelmorinChartWriterTest, FabricBytes) {
  struct Case {
    Color rgb;
    int fabric;
    const char* name;
  };
  // The fabric is stored as a number in the byte at offset 36, so a colour is read back as one of
  // the format's fabrics. A lighter grey need not end on White: 230 does, 250 goes to Beige.
  const Case cases[] = {{MakeColor(255, 255, 255), 0, "White"},
                        {MakeColor(0, 0, 0), 7, "Black"},
                        {MakeColor(230, 230, 230), 0, "White"},
                        {MakeColor(250, 250, 250), 13, "Beige"}};
  for (const Case& c : cases) {
    ModelBuilder m;
    m.Chart(2, 2).Fabric(c.rgb).AddColor(1, "DMC", "310", 0);
    const std::string bytes = EncodeVelmorinChart(m.Model());
    EXPECT_EQ(static_cast<unsigned char>(bytes[36]), c.fabric);
    EXPECT_EQ(Read(bytes).FabricColorName, c.name);
  }
}

class VelmorinChartNotesTest : public VelmorinChartWriterTest {
 protected:
  // The notes as written: the bytes after the grid of a one-cell chart.
  std::string WrittenNotes(const PatternModel& p) {
    const std::string bytes = EncodeVelmorinChart(p);
    // The notes are the last part of the chart, so their length at offset 58 is enough to cut them
    // from the end without decoding the grid.
    const auto length = static_cast<std::size_t>(I16At(bytes, 58));
    EXPECT_GE(bytes.size(), length);
    return bytes.substr(bytes.size() - length);
  }
  PatternModel Notes(const std::string& notes) {
    ModelBuilder m;
    // Count 8 has k 3, so a 3 x 3 chart is a single block and needs no rounding.
    m.Chart(3, 3).FabricCount(8, 8).AddColor(1, "DMC", "310", 0);
    PatternModel p = m.Build();
    p.PatternNotes = notes;
    p.SourceFormatText = "UXS";
    return p;
  }
  // The guillemets are the single bytes AB and BB here, as the notes are written in code page 1252
  // while the model holds UTF-8.
  const std::string preamble_ = "Exported by \xAB" "Tolvarenne v1.18.00\xBB\r\nSource: UXS\r\n";
};

// Empty fields get no line, as the first two cases show; filled ones follow in a fixed order under
// their French labels. The blank line parts them from the notes and isn't doubled when the notes
// already begin with one.
TEST_F(VelmorinChartNotesTest, HeaderLinesThenABlankLineUnlessTheNotesStartWithOne) {
  PatternModel p = Notes("Body");
  EXPECT_EQ(WrittenNotes(p), preamble_ + "\r\nBody");
  p.PatternNotes = "\r\nBody";
  EXPECT_EQ(WrittenNotes(p), preamble_ + "\r\nBody");
  p.PatternTitle = "Roses";
  p.PatternAuthor = "Anne";
  p.PatternCompany = "ACME";
  p.PatternCopyright = "2026";
  p.FabricName = "Lin";
  p.PatternKeywords = "fleurs";
  p.PatternWebPage = "example.org";
  p.PatternNotes = "Body";
  EXPECT_EQ(WrittenNotes(p), preamble_ +
                                 "Titre: Roses\r\nAuteur: Anne\r\nSoci\xE9t\xE9: ACME\r\nCopyright: 2026\r\n"
                                 "Toile: Lin\r\nMots-cl\xE9s: fleurs\r\nInternet: example.org\r\n\r\nBody");
  const PatternModel read = Read(EncodeVelmorinChart(p));
  EXPECT_EQ(read.PatternTitle, "Roses");
  EXPECT_EQ(read.PatternAuthor, "Anne");
  EXPECT_EQ(read.PatternCompany, "ACME");
  EXPECT_EQ(read.PatternCopyright, "2026");
  EXPECT_EQ(read.FabricName, "Lin");
  EXPECT_EQ(read.PatternKeywords, "fleurs");
  EXPECT_EQ(read.PatternWebPage, "example.org");
  // The reader moves the labelled lines into their fields and takes them out of the notes, but
  // leaves the two opening lines there.
  EXPECT_EQ(read.PatternNotes, "Exported by «Tolvarenne v1.18.00»\r\nSource: UXS\r\n\r\nBody");
}

TEST_F(VelmorinChartNotesTest, CutTo4096BytesAfterConversion) {
  const PatternModel p = Notes(std::string(5000, 'n'));
  const std::string notes = WrittenNotes(p);
  EXPECT_EQ(notes.size(), 4096u);
  EXPECT_EQ(notes, (preamble_ + "\r\n" + std::string(5000, 'n')).substr(0, 4096));
  EXPECT_EQ(Read(EncodeVelmorinChart(p)).PatternNotes.size(), 4096u + 2);  // « and » take two bytes in UTF-8
}

TEST_F(VelmorinChartNotesTest, ACharacterOutside1252BecomesAQuestionMark) {
  const PatternModel p = Notes("\xE2\x82\xAC \xE2\x9C\x93 \xC3\xA9");  // € ✓ é
  // The euro sign is 0x80 and é is 0xE9 in code page 1252. The check mark has no code there, so
  // it's lost for good and is read back as a question mark.
  EXPECT_EQ(WrittenNotes(p), preamble_ + "\r\n\x80 ? \xE9");
  EXPECT_EQ(Read(EncodeVelmorinChart(p)).PatternNotes,
            "Exported by «Tolvarenne v1.18.00»\r\nSource: UXS\r\n\r\n\xE2\x82\xAC ? \xC3\xA9");
}

TEST_F(VelmorinChartWriterTest, RecordsStopAt15000) {
  ModelBuilder m;
  m.Chart(100, 100).AddColor(1, "DMC", "310", 0);
  // Back and forth in one colour: 2 bytes a record after the first.
  for (int i = 0; i < 14999; ++i) i % 2 == 0 ? m.Back(0, 0, 2, 0, 1) : m.Back(2, 0, 0, 0, 1);
  // The 14999 lines and the knot fill the 15000 records, so the bead is the one left out.
  m.Knot(4, 4, 1).Bead(8, 8, 1);
  const std::string bytes = EncodeVelmorinChart(m.Model());
  EXPECT_EQ(I16At(bytes, 56), 15000);
  EXPECT_EQ(I16At(bytes, 125), 8 + 14998 * 2 + 6);  // the knot keeps the colour
  const PatternModel read = Read(bytes);
  EXPECT_EQ(read.BackStitchCount(), 14999);
  ASSERT_EQ(read.KnotCount(), 1);
  EXPECT_EQ(read.FrenchKnots[1].X, 4);
}

TEST_F(VelmorinChartWriterTest, RecordBytesStayWithin16Bits) {
  ModelBuilder m;
  m.Chart(100, 100).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "321", 0);
  // The colour changes with each stitch and none starts where the last one ended, so no record can
  // be shortened from its 8 bytes. 4095 of them take 32760 bytes; one more would make 32768, past
  // the largest signed 16-bit value.
  for (int i = 0; i < 5000; ++i) m.Back(0, (i % 50) * 4, 2, (i % 50) * 4, 1 + i % 2);
  const std::string bytes = EncodeVelmorinChart(m.Model());
  EXPECT_EQ(I16At(bytes, 56), 4095);
  EXPECT_EQ(I16At(bytes, 125), 32760);
  EXPECT_EQ(Read(bytes).BackStitchCount(), 4095);
}

TEST_F(VelmorinChartWriterTest, OddAndLongBackStitchesAreSkippedAndZeroLengthIsAKnot) {
  ModelBuilder m;
  m.Chart(100, 100).AddColor(1, "DMC", "310", 0);
  // Ends must be on whole cells, so the odd one is skipped. The reach counts along each axis: 128
  // half cells is too far, while 126 both across and down still fits.
  m.Back(1, 0, 3, 0, 1).Back(0, 0, 128, 0, 1).Back(0, 0, 0, 128, 1).Back(0, 0, 126, 126, 1).Back(6, 6, 6, 6, 1);
  const std::string bytes = EncodeVelmorinChart(m.Model());
  EXPECT_EQ(I16At(bytes, 56), 2);
  const PatternModel read = Read(bytes);
  ASSERT_EQ(read.BackStitchCount(), 1);
  // The members are in the order x1, x2, y1, y2, then the colour, unlike the arguments of Back.
  EXPECT_EQ(read.BackStitches[1], (BackStitch{0, 126, 0, 126, 2, 0}));
  ASSERT_EQ(read.KnotCount(), 1);
  EXPECT_EQ(read.FrenchKnots[1], (PointStitch{6, 6, 2, 0}));
}

TEST_F(VelmorinChartWriterTest, SymbolNumbersUpTo205) {
  ModelBuilder m;
  m.Chart(2, 2);
  for (int i = 1; i <= 206; ++i) m.AddColor(i, "DMC", std::to_string(3000 + i), 0);
  const std::string bytes = EncodeVelmorinChart(m.Model());
  EXPECT_EQ(static_cast<unsigned char>(bytes[kRecordsAt + 5 * 4 + 4]), 5);
  // The symbol number is the last byte of a colour's 5-byte record. Colour 206 gets 0, while
  // colour 5 above gets its own number.
  EXPECT_EQ(static_cast<unsigned char>(bytes[kRecordsAt + 5 * 205 + 4]), 0);
  const PatternModel read = Read(bytes);
  EXPECT_EQ(read.Palette[6].SymbolCode, 37);
  EXPECT_EQ(read.Palette[207].SymbolCode, 0);
}

// Default takes one more place in the palette, so 254 colours are read back as 255 and a model
// with 255 is too many. The encoder throws; the export keeps that in, stays at the writing stage
// and leaves the old contents with no second file beside them.
TEST_F(VelmorinChartWriterTest, TwoHundredFiftyFiveColoursAreRefusedAndTheOldFileStays) {
  EXPECT_EQ(FindExportRow(1025)->MaxColors, 254);
  const std::string target = temp_.File("old.crx");
  ByteBuilder().Text("old contents").WriteTo(target);
  ModelBuilder m;
  m.Chart(2, 2);
  for (int i = 1; i <= 255; ++i) m.AddColor(i, "DMC", std::to_string(3000 + i), 0);
  PatternModel crowded = m.Build();
  EXPECT_THROW(EncodeVelmorinChart(crowded), std::out_of_range);
  ExportVelmorinChart(crowded, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
  EXPECT_EQ(ReadWholeFile(target), "old contents");
  EXPECT_EQ(FileCount(), 1u);

  // Lowering the count is enough to make the model fit. Its last colour, 254, is read at index 255
  // with the number 3000 + 254.
  crowded.ColorCount = 254;
  ExportVelmorinChart(crowded, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
  const PatternModel read = Read(ReadWholeFile(target));
  EXPECT_EQ(read.ColorCount, 255);
  EXPECT_EQ(read.Palette[255].FlossNumber[0], "3254");
}

TEST_F(VelmorinChartWriterTest, WithoutDmcRecordsAnotherBrandIsRefused) {
  // An empty table leaves no thread to choose as the nearest for the ANC colour, so the chart
  // can't be coded.
  DmcTableBuilder().Install();
  const std::string target = temp_.File("old.crx");
  ByteBuilder().Text("old contents").WriteTo(target);
  ModelBuilder m;
  m.Chart(2, 2).AddColor(1, "DMC", "310", 0).AddColor(2, "ANC", "403", 0);
  PatternModel p = m.Build();
  ExportVelmorinChart(p, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
  EXPECT_EQ(ReadWholeFile(target), "old contents");
  EXPECT_EQ(FileCount(), 1u);
  // DMC threads alone are written by their numbers.
  p.ColorCount = 1;
  ExportVelmorinChart(p, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
}

TEST_F(VelmorinChartWriterTest, SizesBeyond16BitsAreRefused) {
  ModelBuilder m;
  m.Chart(2, 2).AddColor(1, "DMC", "310", 0);
  PatternModel p = m.Build();
  // Set on the finished model, so the grid itself stays small. 32768 is one more than a signed
  // 16-bit field can hold.
  p.PatternWidth = 32767;  // whole blocks of 8 reach 32768
  EXPECT_THROW(EncodeVelmorinChart(p), FieldError);
  WriteVelmorinChart(p, temp_.File("wide.crx"));
  EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
  EXPECT_EQ(FileCount(), 0u);
}

TEST_F(VelmorinChartWriterTest, UnwritableFolderStopsAtTheOpeningStage) {
  PatternModel p = TwoColours();
  ExportVelmorinChart(p, temp_.File("no such folder/new.crx"));
  // The stage tells the failures apart: here the target couldn't be opened, while a model that
  // can't be coded stops at the writing stage.
  EXPECT_EQ(ExportRun().ExportStage, kStageOpening);
  EXPECT_EQ(FileCount(), 0u);
}

TEST_F(VelmorinChartWriterTest, WritesThroughTheExportFrame) {
  PatternModel p = TwoColours();
  const std::string target = temp_.File("new.crx");
  ByteBuilder().Text("old contents").WriteTo(target);
  ExportVelmorinChart(p, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
  // The export must replace the old contents with exactly the encoder's bytes, and leave nothing
  // else in the folder.
  EXPECT_EQ(ReadWholeFile(target), EncodeVelmorinChart(p));
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(VelmorinChartWriterTest, ADesignGoesOutAsBackStitchesAndIsRestored) {
  ModelBuilder b;
  b.Embroidery(400, 300).AddColor(1, "CUS", "1", MakeColor(20, 70, 120));
  // Positions are in units of 0.05 mm and a cell is 1 mm here, so an end lies at units / 10 + 2
  // half cells, the 2 being the margin: (200, 100) becomes (22, 12). Three stitches make two
  // lines, each from one end to the next.
  b.Stitch(0, 0, 1, 1).Stitch(200, 100, 1).Stitch(200, 300, 1);
  PatternModel design = b.Build();
  // The export turns the design into a chart for the writing, so the dump before and after must
  // match to show that the caller's model was put back.
  const std::string before = DumpPattern(design);
  const std::string target = temp_.File("design.crx");
  ExportVelmorinChart(design, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
  EXPECT_EQ(DumpPattern(design), before);
  const PatternModel read = Read(ReadWholeFile(target));
  // 40 x 30 mm and a cell each side at 13 a inch (k 5): 42 x 32 in whole
  // blocks of 5.
  EXPECT_EQ(read.PatternWidth, 45);
  EXPECT_EQ(read.PatternHeight, 35);
  EXPECT_EQ(read.FabricCountX, 13);
  EXPECT_EQ(read.Palette[2].FlossNumber[0], "798");
  ASSERT_EQ(read.BackStitchCount(), 2);
  EXPECT_EQ(read.BackStitches[1], (BackStitch{2, 22, 2, 12, 2, 0}));
  EXPECT_EQ(read.BackStitches[2], (BackStitch{22, 22, 12, 32, 2, 0}));
}

TEST_F(VelmorinChartWriterTest, ADesignsEndsGoToTheNearestCornersAndPointsAreLeftOut) {
  // Ends on half millimetres: 0.05 mm units 10, 30, 50, 70 fall on odd half
  // cells 3, 5, 7, 9, ties between two corners, each going to the even grid
  // line (half cells 2, 6, 6, 10); 80 lies on half cell 10, a corner.
  ModelBuilder b;
  b.Embroidery(400, 300).AddColor(1, "CUS", "1", MakeColor(20, 70, 120));
  // Without the margin, 10, 30, 50 and 70 are 0.5, 1.5, 2.5 and 3.5 cells and round to the even 0,
  // 2, 2 and 4. Adding the margin cell and doubling gives the half cells 2, 6, 6 and 10.
  b.Stitch(10, 10, 1, 1).Stitch(50, 10, 1).Stitch(70, 10, 1).Stitch(80, 10, 1).Stitch(80, 30, 1);
  PatternModel design = b.Build();
  const std::string before = DumpPattern(design);
  const std::string target = temp_.File("design.crx");
  ExportVelmorinChart(design, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
  EXPECT_EQ(DumpPattern(design), before);
  const std::string bytes = ReadWholeFile(target);
  // (3, 3)-(7, 3) from lines (2, 2), then two stitches on from its end, the
  // 9-to-10 one a point and gone: 8 + 2 + 2 bytes.
  EXPECT_EQ(I16At(bytes, 56), 3);
  EXPECT_EQ(I16At(bytes, 125), 12);
  const PatternModel read = Read(bytes);
  ASSERT_EQ(read.BackStitchCount(), 3);
  EXPECT_EQ(read.BackStitches[1], (BackStitch{2, 6, 2, 2, 2, 0}));
  EXPECT_EQ(read.BackStitches[2], (BackStitch{6, 10, 2, 2, 2, 0}));
  EXPECT_EQ(read.BackStitches[3], (BackStitch{10, 10, 2, 6, 2, 0}));
  // A stitch without length in a chart is written as a knot, but one that rounding shrinks to a
  // point in a design is dropped.
  EXPECT_EQ(read.KnotCount(), 0);
}

TEST_F(VelmorinChartWriterTest, ADesignWithTooManyLinesIsNotWritten) {
  ModelBuilder b;
  b.Embroidery(100, 100).AddColor(1, "CUS", "1", 0);
  // 32768 is one more than a signed 16-bit count can hold. The modulo makes each end differ from
  // the one before it.
  for (int i = 0; i < 32768; ++i) b.Stitch(i % 100, 0, 1);
  PatternModel design = b.Build();
  const std::string before = DumpPattern(design);
  const std::string target = temp_.File("design.crx");
  ByteBuilder().Text("old contents").WriteTo(target);
  ExportVelmorinChart(design, target);
  EXPECT_EQ(ExportRun().ExportStage, kStageTooManyStitches);
  // The design has to be put back on this early stop as well, not just after a finished export.
  EXPECT_EQ(DumpPattern(design), before);
  EXPECT_EQ(ReadWholeFile(target), "old contents");
  EXPECT_EQ(FileCount(), 1u);
}

}  // namespace
