// The PCStitch writers: the bytes of versions 7, 8 and 9 and what our reader
// makes of them.
#include <gtest/gtest.h>

#include <string>

#include "base/field_error.h"
#include "base/text_codec.h"
#include "formats/notes_preamble.h"
#include "formats/pcstitch/pcstitch7_writer.h"
#include "formats/pcstitch/pcstitch89_writer.h"
#include "formats/pcstitch/pcstitch_export.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "model/color_arithmetic.h"
#include "pcstitch_writer_support.h"
#include "services/language_texts.h"

namespace {

// A 23-character title, 32 spaces, a 16-bit and a 32-bit field, 195 zeros and another 32-bit field
// come first: 23 + 32 + 2 + 4 + 195 + 4 = 260.
constexpr std::size_t kChecksum7 = 260;
// The checksum follows the 23-character title directly.
constexpr std::size_t kChecksum89 = 23;

std::string Encode(const PatternModel& m, int version) {
  return version == 7 ? EncodePCStitch7(m) : EncodePCStitch89(m, version, "BMpreview", "");
}

// Where the grid of a version 7 file begins.
std::size_t Grid7(const std::string& bytes, int colours) {
  const std::size_t head = bytes.find("PCStitch Floss Palette!!!");
  EXPECT_NE(head, std::string::npos);
  // Past the 25-character title come a 32-bit number, the 16-bit colour count and 250 bytes per
  // colour, so with two colours the grid starts 531 bytes after the title's first byte.
  return head + 25 + 4 + 2 + 250 * static_cast<std::size_t>(colours);
}

// Where the grid of a version 8 or 9 file begins: after the size fields
// that end the palette section.
std::size_t Grid89(const std::string& bytes, const PatternModel& m, int version) {
  ByteBuilder tail;
  tail.I32(m.PatternWidth).I32(m.PatternHeight).I32(m.FabricCountX).I32(m.FabricCountY).I32(0);
  if (version == 9) tail.I32(-1);
  // The header holds the same size fields, and an empty text behind them looks like the zero that
  // follows here, so the last match is taken.
  const std::size_t at = bytes.rfind(tail.Data(), bytes.size());
  EXPECT_NE(at, std::string::npos);
  return at + tail.Size();
}

class PCStitchRoundTrip : public PCStitchWriterTest, public ::testing::WithParamInterface<int> {};

// What each layout keeps of the rich chart: the notes gain the preamble;
// version 7 has no company.
TEST_P(PCStitchRoundTrip, ReadsBackWhatTheLayoutHolds) {
  const int version = GetParam();
  const PatternModel original = RichChart();
  ASSERT_TRUE(Read(Encode(original, version)));
  PatternModel expected = original;
  // The reader returns the preamble as part of the notes, and the company is expected back from
  // version 9 alone, so the expectation is adjusted before the dumps are compared.
  expected.PatternNotes = NotesAfterPreamble(original);
  if (version != 9) expected.PatternCompany.clear();
  EXPECT_EQ(CanonicalPCStitch(pattern_), CanonicalPCStitch(expected));
  EXPECT_EQ(pattern_.FileVersionNumber, version == 7 ? 70022 : version == 8 ? 80308 : 90001);
}

INSTANTIATE_TEST_SUITE_P(Versions, PCStitchRoundTrip, ::testing::Values(7, 8, 9));

// Petites: versions 8 and 9 keep them, version 7 writes them as quarters.
TEST_F(PCStitchWriterTest, PetitesStayInVersions8And9AndBecomeQuartersInVersion7) {
  // The fifth value has a bit per quarter: 9 = 1 + 8 marks top left and bottom right as petites, 2
  // marks the top right.
  PatternModel m = ModelBuilder()
                       .Chart(2, 1)
                       .AddColor(1, "DMC", "310", 0, "Black")
                       .AddColor(2, "DMC", "321", 0x2020C0, "Red")
                       .Cell(1, 1, StitchCell{1, 0, 0, 2, 9})
                       .Cell(2, 1, StitchCell{0, 2, 0, 0, 2})
                       .Build();
  for (int version : {8, 9}) {
    ASSERT_TRUE(Read(Encode(m, version))) << version;
    EXPECT_EQ(pattern_.Grid.Get(1, 1), (StitchCell{1, 0, 0, 2, 9})) << version;
    EXPECT_EQ(pattern_.Grid.Get(2, 1), (StitchCell{0, 2, 0, 0, 2})) << version;
  }
  ASSERT_TRUE(Read(Encode(m, 7)));
  EXPECT_EQ(pattern_.Grid.Get(1, 1), (StitchCell{1, 0, 0, 2, 0}));
  EXPECT_EQ(pattern_.Grid.Get(2, 1), (StitchCell{0, 2, 0, 0, 0}));
}

TEST_F(PCStitchWriterTest, ChecksumIsTheSumOfEveryOtherByte) {
  const PatternModel m = RichChart();
  for (int version : {7, 8, 9}) {
    const std::string bytes = Encode(m, version);
    const std::size_t at = version == 7 ? kChecksum7 : kChecksum89;
    // The checksum's own four bytes are left out of the sum, so the result does not depend on what
    // they hold.
    EXPECT_EQ(LongAt(bytes, at), SumWithout(bytes, at)) << version;
  }
}

TEST_F(PCStitchWriterTest, ChecksumBeyond32BitsFails) {
  // 9,000,000 bytes of 255 sum to about 2.295 billion, above the 2,147,483,647 a signed 32-bit
  // field can hold.
  std::string big(9'000'000, '\xFF');
  EXPECT_THROW(PatchPCStitchChecksum(big, kPCStitchChecksum89), FieldError);
  std::string small(300, '\x01');
  PatchPCStitchChecksum(small, kPCStitchChecksum7);
  EXPECT_EQ(LongAt(small, kChecksum7), 296);
  // Just under the limit, of a length that is no multiple of eight.
  std::string near(8'420'999, '\xFF');
  PatchPCStitchChecksum(near, kPCStitchChecksum89);
  // 8,420,995 x 255 = 2,147,353,725, which is within the limit by 129,922. The length leaves 7
  // bytes over after groups of eight, so a sum taken in blocks has to count a remainder.
  EXPECT_EQ(LongAt(near, kChecksum89), (8'420'999 - 4) * 255);
}

TEST_F(PCStitchWriterTest, Version7HeaderAndColourRecordAreLaidOutByteForByte) {
  PatternModel m = ModelBuilder()
                       .Chart(3, 2)
                       .Fabric(0x123456)
                       .FabricCount(14, 18)
                       .AddColor(1, "DMC", "321", 0x2020C0, "Red")
                       .Symbol(1, 65, "Sym")
                       .Texts("T", "A")
                       .Build();
  m.Palette[0].StrandsByKind[kStrandsFull] = 2;
  m.Palette[0].StrandsByKind[kStrandsBackStitch] = 1;
  m.Palette[1].StrandsByKind[kStrandsFull] = 3;
  m.Palette[1].StrandsByKind[kStrandsBackStitch] = 2;
  m.Palette[1].DefaultBackStitchStyle = 5;
  const std::string bytes = EncodePCStitch7(m);
  const std::string notes = PCStitchNotesRtf(m);
  ByteBuilder b;
  b.Text("PCStitch 7 Pattern File").Text(std::string(32, ' ')).I16(0).I32(70022).Zeros(195).I32(0);
  // The checksum is taken from the output, as its value has a test of its own; here only its place
  // counts.
  b.I32(LongAt(bytes, kChecksum7));
  b.I16(3).I16(2).I16(14).I16(18).I32(0x123456);
  b.Text16("A").Text16("").Text16("T").Text16("").Text16(notes).Text16("").Text16("");
  b.I16(2).I16(1).Text("PCStitch Floss Palette!!!").I32(70013).I16(1);
  // Short text is padded with spaces to the field width. The text must not be longer than n,
  // because the unsigned difference would wrap to a huge count.
  auto fixed = [&](const std::string& s, std::size_t n) { b.Text(s + std::string(n - s.size(), ' ')); };
  fixed("DMC", 3), fixed("DMC", 30), fixed("321", 10), fixed("Red", 30);
  b.I32(0).I32(0x2020C0);
  // Without a blend the second thread keeps its full width, 73 spaces, so the colour record stays
  // 250 bytes long.
  fixed("", 3), fixed("", 30), fixed("", 10), fixed("", 30);
  b.I32(0).I32(-1);
  fixed("Sym", 30);
  b.I16(0).U8(65).I32(0);
  fixed("Red", 30);
  b.I32(0x2020C0);
  fixed("321", 10);
  b.I16(3).I16(2).U8(1).I16(1);
  // This has to stop the test on short output, because substr below throws when its start lies
  // past the end.
  ASSERT_GE(bytes.size(), b.Size());
  EXPECT_EQ(bytes.substr(0, b.Size()), b.Data());
  // The grid: one empty run of six cells, no part records, no knots, beads
  // or back stitches, and the closing zero.
  ByteBuilder rest;
  rest.I16(6).U16(0xFF00).I32(0).I32(0).I32(0).I32(0);
  EXPECT_EQ(bytes.substr(b.Size()), rest.Data());
}

// The whole file of versions 8 and 9 for a 1 x 1 chart with one colour,
// built from the layout's own tables.
std::string Expected89(const PatternModel& m, int version, const std::string& notes, std::int32_t checksum) {
  const bool v9 = version == 9;
  const PaletteEntry& e = m.Palette[1];
  ByteBuilder b;
  b.Text(v9 ? "PCStitch 9 Pattern File" : "PCStitch 8 Pattern File").I32(checksum).I32(0).I32(0);
  b.I16(0).I16(0).I16(0).I32(0).I32(v9 ? 90001 : 80308).I32(2).I32(1).I32(1).I32(14).I32(14);
  b.Text32("").Text32(notes).Text32("").Text32("").Text32("").Text32("A").Text32("T");
  if (v9) {
    b.Text32(m.PatternCompany);
  } else {
    b.I32(0);
  }
  b.Text32("Arial").Bytes({0, 0, 0, 255, 1, 0, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0});
  b.U32(PackPCStitchColor(m.Palette[0].Rgb[0]));
  b.I32(100).I32(0).I16(-1).I32(5).U32(0xDBDBDBFF).I32(5).U32(0x878787FF).I32(10).I32(10);
  b.Text32("BMpreview").I32(0).I16(0);
  if (v9) {
    for (int v : {0, 4, 10, 4, 12, 1, 4, -1}) b.I32(v);
    b.Text32("<T> by <A>").I16(-1).Text32("Printed by PCStitch").I16(-1).I16(0).I32(2).I32(0);
    b.Bytes({255, 255, 255, 255, 255, 255}).I32(2).I32(1).I32(50).I32(50).I32(50).I32(50);
    b.I32(20).I32(10).I32(25).I32(-1).I32(-1).I32(0).I32(-1);
  }
  b.Text(v9 ? "PCStitch 09 Floss Palette" : "PCStitch 8a Floss Palette").I32(v9 ? 90001 : 80308).I32(v9 ? 3 : 2);
  b.I32(17).I32(75).I32(75).I32(125);
  const auto& f = m.Palette[0].StrandsByKind;
  // The strand counts do not follow index order: 0, 1, 3, 4, 2, then 6 and 5. Version 8 has a
  // fixed 2 in the place of entry 6.
  b.I32(f[0]).I32(f[1]).I32(f[3]).I32(f[4]).I32(f[2]).I32(v9 ? f[6] : 2).I32(f[5]);
  b.I32(1).I32(0);
  // The colour record.
  b.Text32("321").Text32("Red").U32(PackPCStitchColor(e.Rgb[0])).I16(0);
  b.Text32("DMC").Text32("321").Text32("DMC").I32(0).Text32("Red");
  // The colour again as three 16-bit parts, lowest byte first: 0x2020C0 gives C0, 20, 20.
  b.I16(0xC0).I16(0x20).I16(0x20).U32(PackPCStitchColor(e.Rgb[0])).I16(0).I16(0).I16(0);
  b.I32(0).I32(-1).I32(1).I32(-1).I32(0).I32(40).I16(8).Text32("Sym").I32(65);
  const int a[] = {100, 100, 100, 60, 60, 60, 60, 80, 60};
  // Nine records of 50 bytes, each with its number from the table and its own index from 0.
  // Otherwise only the first differs, with 0, 255 and 2 in place of -1, 0 and -1.
  for (int i = 1; i <= 9; ++i) {
    b.I32(a[i - 1]).I32(i == 1 ? 0 : -1).I32(i == 1 ? 255 : 0).I32(i == 1 ? 2 : -1).I32(0).I32(0).I32(0).I32(0);
    b.I32(-1).I16(-1).I32(i - 1).I32(i == 9 ? 0 : 0).I32(-1);
  }
  const auto& s = e.StrandsByKind;
  b.I32(s[0]).I32(s[1]).I32(s[3]).I32(s[4]).I32(s[2]);
  // Version 9 stores entry 6 before entry 5; version 8 fills two places with -1 and keeps only
  // entry 5.
  if (v9) {
    b.I32(s[6]).I32(s[5]).I32(1).I32(0);
  } else {
    b.I32(-1).I32(-1).I32(s[5]).I32(0);
  }
  b.I16(0).I32(0).I32(0).I32(0);
  if (v9) b.I32(0);
  b.I32(1).I32(1).I32(14).I32(14).I32(0);
  if (v9) b.I32(-1);
  // One run: a full cross of colour 1, then no stitches.
  b.I32(1).I32(1).I16(1).I16(1).I16(-1).I32(0).I32(1);
  b.I32(0).I32(0).I32(0).I32(0).I16(0);
  return b.Data();
}

TEST_F(PCStitchWriterTest, Versions8And9AreLaidOutByteForByte) {
  PatternModel m = ModelBuilder()
                       .Chart(1, 1)
                       .Fabric(0xFAFFFF)
                       .FabricCount(14, 14)
                       .AddColor(1, "DMC", "321", 0x2020C0, "Red")
                       .Symbol(1, 65, "Sym")
                       .Texts("T", "A")
                       .Full(1, 1, 1)
                       .Build();
  // The notes come from the writer's own function and the checksum from the written bytes, so the
  // comparison pins the layout around them, not those two values.
  const std::string notes = PCStitchNotesRtf(m);
  for (int version : {8, 9}) {
    const std::string bytes = Encode(m, version);
    EXPECT_EQ(bytes, Expected89(m, version, notes, LongAt(bytes, kChecksum89))) << version;
  }
  // An empty company: the version 9 text of length 0 is the version 8 zero.
  m.PatternCompany = "";
  const std::string v8 = Encode(m, 8);
  const std::string v9 = Encode(m, 9);
  // 69 bytes of fixed fields precede the texts, and each text is a 32-bit length and its bytes: an
  // empty one, the notes, three more empty ones, then "A" and "T". The notes are measured after
  // encoding, since that is their length in the file.
  const std::size_t company = 69 + (4 + 0) + (4 + EncodeWindows1252(notes).size()) + 4 + 4 + 4 + (4 + 1) + (4 + 1);
  EXPECT_EQ(v8.substr(company, 4), std::string(4, '\0'));
  EXPECT_EQ(v9.substr(company, 4), std::string(4, '\0'));
}

TEST_F(PCStitchWriterTest, AnEmptyChartIsWrittenAsRunsOfAtMost32767Cells) {
  // 200 x 200 is 40,000 cells, too many for one signed 16-bit count, so the runs are 32,767 and
  // 7,233.
  const PatternModel m = ModelBuilder().Chart(200, 200).Build();
  const std::string bytes = EncodePCStitch7(m);
  const std::size_t grid = Grid7(bytes, 0);
  EXPECT_EQ(WordAt(bytes, grid), 32767);
  EXPECT_EQ(static_cast<std::uint16_t>(WordAt(bytes, grid + 2)), 0xFF00);
  EXPECT_EQ(WordAt(bytes, grid + 4), 7233);
  EXPECT_EQ(static_cast<std::uint16_t>(WordAt(bytes, grid + 6)), 0xFF00);
  EXPECT_EQ(LongAt(bytes, grid + 8), 0);  // part records
  for (int version : {8, 9}) {
    PatternModel one = m;
    one.ColorCount = 1;
    one.Palette[1] = ModelBuilder().AddColor(1, "DMC", "310", 0).Build().Palette[1];
    const std::string b = Encode(one, version);
    const std::size_t at = Grid89(b, one, version);
    EXPECT_EQ(LongAt(b, at), 32767);
    // An empty run has -1 where others have their part count and nothing after it, so it takes 8
    // bytes.
    EXPECT_EQ(LongAt(b, at + 4), -1);
    EXPECT_EQ(LongAt(b, at + 8), 7233);
    EXPECT_EQ(LongAt(b, at + 12), -1);
    // No back stitches, knots or beads: three zero counts, then 0 and a 16-bit 0.
    EXPECT_EQ(b.substr(at + 16), std::string(18, '\0'));
  }
}

TEST_F(PCStitchWriterTest, RunsGoOnAcrossColumnsWhileTheCellsStayEqual) {
  // Column 1: 1, 1; column 2: 1, 2. The first run crosses into column 2.
  PatternModel m = ModelBuilder()
                       .Chart(2, 2)
                       .AddColor(1, "DMC", "310", 0)
                       .AddColor(2, "DMC", "321", 0x2020C0)
                       .Full(1, 1, 1)
                       .Full(1, 2, 1)
                       .Full(2, 1, 1)
                       .Full(2, 2, 2)
                       .Build();
  const std::string bytes = EncodePCStitch7(m);
  const std::size_t grid = Grid7(bytes, 2);
  EXPECT_EQ(WordAt(bytes, grid), 3);
  // The high byte names the stitch and the low byte the colour: 0x0101 is a full cross in colour
  // 1, 0x0102 one in colour 2.
  EXPECT_EQ(WordAt(bytes, grid + 2), 0x0101);
  EXPECT_EQ(WordAt(bytes, grid + 4), 1);
  EXPECT_EQ(WordAt(bytes, grid + 6), 0x0102);
  // A column ending in another cell than the next column's first closes the run there.
  m.Grid.At(2, 1) = StitchCell{2, 2, 2, 2, 0};
  const std::string b = EncodePCStitch7(m);
  // Column 2 is now 2, 2, so both runs have two cells. The palette is unchanged, so the grid
  // offset found above still holds.
  EXPECT_EQ(WordAt(b, grid), 2);
  EXPECT_EQ(WordAt(b, grid + 4), 2);
  EXPECT_EQ(WordAt(b, grid + 6), 0x0102);
}

// One setting of the quarter option and the code expected for the colour 2 part in the bottom
// right: 0x0C02 is a quarter, 0x0502 a three-quarter.
struct PartCase {
  bool quarters_as_three_quarters;
  std::int16_t second_code;
};

class PCStitchPartRecords : public PCStitchWriterTest, public ::testing::WithParamInterface<PartCase> {};

// A three-quarter stitch over TL TR BL in colour 1 with a quarter of colour 2
// in BR, in a run of two cells: one part record per cell of the run.
TEST_P(PCStitchPartRecords, NameEveryCellOfTheRun) {
  Setting().CvQuaPCS = GetParam().quarters_as_three_quarters;
  const StitchCell cell{1, 1, 1, 2, 0};
  const PatternModel m = ModelBuilder()
                             .Chart(2, 1)
                             .AddColor(1, "DMC", "310", 0)
                             .AddColor(2, "DMC", "321", 0x2020C0)
                             .Cell(1, 1, cell)
                             .Cell(2, 1, cell)
                             .Build();
  const std::string bytes = EncodePCStitch7(m);
  const std::size_t grid = Grid7(bytes, 2);
  EXPECT_EQ(WordAt(bytes, grid), 2);
  // The run carries the code of the first part. The record count after it is 2, one for each cell,
  // even though the cells share a run.
  EXPECT_EQ(WordAt(bytes, grid + 2), 0x0201);
  EXPECT_EQ(LongAt(bytes, grid + 4), 2);
  for (int k = 0; k < 2; ++k) {
    // Each record is six 16-bit words, 12 bytes: column, row and four codes, with -1 for the codes
    // not needed. The 8 bytes skipped are the run and the record count.
    const std::size_t r = grid + 8 + 12 * static_cast<std::size_t>(k);
    EXPECT_EQ(WordAt(bytes, r), k + 1);  // column
    EXPECT_EQ(WordAt(bytes, r + 2), 1);  // row
    EXPECT_EQ(WordAt(bytes, r + 4), 0x0201);
    EXPECT_EQ(WordAt(bytes, r + 6), GetParam().second_code);
    EXPECT_EQ(WordAt(bytes, r + 8), -1);
    EXPECT_EQ(WordAt(bytes, r + 10), -1);
  }
  ASSERT_TRUE(Read(bytes));
  // Read back as a three-quarter, the second part takes over the quarters it shares with the
  // first, which keeps only the top left.
  const StitchCell back = GetParam().quarters_as_three_quarters ? StitchCell{1, 2, 2, 2, 0} : cell;
  EXPECT_EQ(pattern_.Grid.Get(1, 1), back);
  EXPECT_EQ(pattern_.Grid.Get(2, 1), back);
}

INSTANTIATE_TEST_SUITE_P(Options, PCStitchPartRecords,
                         ::testing::Values(PartCase{false, 0x0C02}, PartCase{true, 0x0502}));

TEST_F(PCStitchWriterTest, OptionsTurnQuartersIntoThreeQuartersAndHalvesIntoFullCrosses) {
  const StitchCell quarter{0, 0, 1, 0, 0};
  const StitchCell half{1, 0, 0, 1, 0};
  const struct {
    bool qua, hlf;
    StitchCell cell;
    std::uint16_t code7;
    std::int32_t type89;
  } cases[] = {
      {false, false, quarter, 0x0B01, 43}, {true, false, quarter, 0x0401, 33},
      {false, false, half, 0x0601, 60},    {false, true, half, 0x0101, 1},
  };
  // The bottom-left quarter in colour 1 is 0x0B01 as a quarter and 0x0401 as a three-quarter; the
  // half is 0x0601 or, as a full cross, 0x0101. The types of version 8 change in the same cases.
  for (const auto& c : cases) {
    Setting().CvQuaPCS = c.qua;
    Setting().CvHlfPCS = c.hlf;
    const PatternModel m = ModelBuilder().Chart(1, 1).AddColor(1, "DMC", "310", 0).Cell(1, 1, c.cell).Build();
    const std::string b7 = EncodePCStitch7(m);
    EXPECT_EQ(static_cast<std::uint16_t>(WordAt(b7, Grid7(b7, 1) + 2)), c.code7);
    const std::string b8 = Encode(m, 8);
    const std::size_t at = Grid89(b8, m, 8);
    // From the run's start: length at 0, part count at 4, column, row and -1 at 8, 10 and 12,
    // colour at 14 and type at 18.
    EXPECT_EQ(LongAt(b8, at + 4), 1);  // one part
    EXPECT_EQ(LongAt(b8, at + 14), 0);  // colour - 1
    EXPECT_EQ(LongAt(b8, at + 18), c.type89);
  }
}

TEST_F(PCStitchWriterTest, RunDescriptionsOfVersions8And9) {
  // A petite in the top-left quarter: one part of type 51; a full cross of
  // colour 3: 1, then (column, row, -1), 2, 1.
  const PatternModel m = ModelBuilder()
                             .Chart(1, 2)
                             .AddColor(1, "DMC", "310", 0)
                             .AddColor(2, "DMC", "321", 0x2020C0)
                             .AddColor(3, "DMC", "797", 0x8B4513)
                             .Cell(1, 1, StitchCell{2, 0, 0, 0, 1})
                             .Full(1, 2, 3)
                             .Build();
  for (int version : {8, 9}) {
    const std::string b = Encode(m, version);
    ByteBuilder expected;
    // Both runs take 22 bytes. Colours are stored one lower than in the model, so colour 2 becomes
    // 1 and colour 3 becomes 2.
    expected.I32(1).I32(1).I16(1).I16(1).I16(-1).I32(1).I32(51);
    expected.I32(1).I32(1).I16(1).I16(2).I16(-1).I32(2).I32(1);
    EXPECT_EQ(b.substr(Grid89(b, m, version), expected.Size()), expected.Data()) << version;
  }
}

TEST_F(PCStitchWriterTest, KnotsAndBackStitchesArePlacedOnTheirCellsPoints) {
  const PatternModel m = ModelBuilder()
                             .Chart(3, 3)
                             .AddColor(1, "DMC", "310", 0)
                             .Knot(1, 1, 1)
                             .Back(0, 0, 3, 3, 1)
                             .Build();
  const std::string b7 = EncodePCStitch7(m);
  const std::size_t knots = Grid7(b7, 1) + 4 + 4;  // one empty run, no part records
  EXPECT_EQ(LongAt(b7, knots), 1);
  // The knot at (1, 1) is stored one higher in both directions; the colour number stays as it is.
  EXPECT_EQ(WordAt(b7, knots + 4), 2);
  EXPECT_EQ(WordAt(b7, knots + 6), 2);
  EXPECT_EQ(WordAt(b7, knots + 8), 1);
  const std::size_t backs = knots + 10;
  EXPECT_EQ(LongAt(b7, backs), 1);
  // Each end is column, row and point within the cell: (0, 0) is point 1 of cell 1,1, and (3, 3)
  // is point 5 of cell 2,2.
  const std::int16_t points[] = {1, 1, 1, 2, 2, 5};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(WordAt(b7, backs + 4 + 2 * static_cast<std::size_t>(k)), points[k]);

  const std::string b9 = Encode(m, 9);
  const std::size_t at = Grid89(b9, m, 9) + 8;  // one empty run
  ByteBuilder expected;
  // The same line in version 9: cells count from 0, both cells come before both points, and the
  // colour is one lower. The knot likewise becomes cell 0,0 at point 5.
  expected.I32(1).I16(0).I16(0).I16(1).I16(1).I16(1).I16(5).I32(0).I32(1).I32(17);
  expected.I32(1).I16(0).I16(0).I16(5).I32(-1).I32(0).I32(0);
  expected.I32(0).I32(0).I16(0);
  EXPECT_EQ(b9.substr(at), expected.Data());
}

TEST_F(PCStitchWriterTest, ABeadOfTheFabricIsLeftOutAndTheFileOpens) {
  const PatternModel m =
      ModelBuilder().Chart(3, 3).AddColor(1, "DMC", "310", 0).Bead(1, 1, 0).Bead(2, 2, 1).Build();
  for (int version : {8, 9}) {
    ASSERT_TRUE(Read(Encode(m, version))) << version;
    // The count must be right before entry 1 is read. The bead that remains is the second one
    // added; colour 0 is the fabric.
    ASSERT_EQ(pattern_.BeadCount(), 1) << version;
    EXPECT_EQ(pattern_.Beads[1].ColorIndex, 1) << version;
  }
}

TEST_F(PCStitchWriterTest, APaletteEntryWithoutBlendHasNoBlendPart) {
  PatternModel m = RichChart();
  const std::string b = Encode(m, 8);
  // Colour 1 has no blend: its flag after the packed colour is 0; colour 4 has one.
  const std::string first = ByteBuilder().Text32("310").Text32("Black").Data();
  const std::size_t at = b.find(first);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(WordAt(b, at + first.size() + 4), 0);
  const std::string fourth = ByteBuilder().Text32("797").Text32("Royal Blue").Data();
  const std::size_t at4 = b.find(fourth);
  ASSERT_NE(at4, std::string::npos);
  EXPECT_EQ(WordAt(b, at4 + fourth.size() + 4), -1);
}

TEST_F(PCStitchWriterTest, NotesAreRtfWithTheirLinesAndReservedCharactersEscaped) {
  PatternModel m =
      ModelBuilder().Chart(1, 1).AddColor(1, "DMC", "310", 0).Texts("", "", "One\r\nTwo {x} \\ y").Build();
  m.SourceFormatText = "Source {1}";
  const std::string rtf = PCStitchNotesRtf(m);
  // The fixture's language texts supply "Exported by" and "Source:", so the expected strings
  // depend on SetUp.
  EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2 Arial;}}{\\colortbl\\red0\\green0"
                              "\\blue0;\\red255\\green0\\blue0;}\\pard\\qc\\f0\\fs18\\cf1 \\par Exported by "));
  // Each reserved character is written as its hexadecimal code, 7b, 7d or 5c, so that it is not
  // taken for RTF syntax, and the line break becomes a \par.
  EXPECT_NE(rtf.find("\\par Source: Source \\'7b1\\'7d\\par \\pard\\cf0 \\par One\\par \r\nTwo \\'7bx\\'7d \\'5c y}"),
            std::string::npos)
      << rtf;
  for (int version : {7, 8, 9}) {
    ASSERT_TRUE(Read(Encode(m, version)));
    EXPECT_EQ(pattern_.PatternNotes, NotesAfterPreamble(m)) << version;
  }
}

TEST_F(PCStitchWriterTest, WhatALayoutCannotHoldFails) {
  PatternModel m = ModelBuilder().Chart(1, 1).AddColor(1, "DMC", "310", 0).Build();
  // Version 7 texts have a signed 16-bit length, so 32,767 characters is the longest that fits.
  m.PatternTitle = std::string(32768, 'x');
  EXPECT_THROW(EncodePCStitch7(m), FieldError);
  m.PatternTitle = std::string(32767, 'x');
  EXPECT_NO_THROW(EncodePCStitch7(m));
  m.PatternTitle.clear();
  m.Palette[1].DefaultBackStitchStyle = 7;
  EXPECT_THROW(EncodePCStitch7(m), FieldError);
  EXPECT_THROW(Encode(m, 8), FieldError);
  // A bad value is put back before the next one is set, so a throw can only come from the value
  // under test.
  m.Palette[1].DefaultBackStitchStyle = 0;
  m.Palette[1].DefaultKnotStyle = 6;
  EXPECT_THROW(Encode(m, 9), FieldError);
  m.Palette[1].DefaultKnotStyle = 0;
  m.FrenchKnots.Add(PointStitch{1, 1, 1, 6});
  EXPECT_THROW(EncodePCStitch7(m), FieldError);
  EXPECT_THROW(Encode(m, 8), FieldError);
}

}  // namespace

namespace {

TEST_F(PCStitchWriterTest, ThePreambleHasAMakerFormOfItsFirstLine) {
  // Different wordings for 7328 and 7329 show that each line takes its own text; %1 becomes the
  // program's version text.
  Languages().LanguageTexts = ParseLanguageFile("7328\nBy %1\n7329\nMade with %1\n");
  EXPECT_EQ(NotesPreambleProductLine(), "By " + ProgramVersionText());
  EXPECT_EQ(NotesPreambleMakerProductLine(), "Made with " + ProgramVersionText());
}

}  // namespace
