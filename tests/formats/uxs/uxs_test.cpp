/*
 * Tests the UXS writer and reader against each other and against bytes laid out by hand. Models go
 * through EncodeUxs or WriteUxsFile and come back through ReadUxsContent or ReadUxsFile, and are
 * compared by their dumps, by single fields or by the bytes at known offsets. Files of older
 * versions and files with damaged counts show what the reader accepts, what it leaves at its
 * default and what it refuses. The scan and size modes and the export stage live in program-wide
 * state, which the fixture resets before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_reader.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/record_limits.h"
#include "uxs_test_support.h"

namespace {

// Tests may set a mode flag and leave it set, or end early at an ASSERT: TearDown puts both states
// back in either case.
class UxsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    ExportRun() = ExportRunState{};
  }
  void TearDown() override {
    MainState() = MainWindowState{};
    ExportRun() = ExportRunState{};
  }
  static PatternModel Fresh() { return ModelBuilder().Build(); }
  static bool Read(std::string_view bytes, PatternModel& into) {
    return ReadPatternBytes(into, bytes, ReadUxsContent);
  }
  // ASSERT cannot be used in a function that returns a value, so a failed read is reported and the
  // model still comes back, perhaps half filled. The checks that follow may then fail as well.
  static PatternModel MustRead(std::string_view bytes) {
    PatternModel m = Fresh();
    EXPECT_TRUE(Read(bytes, m));
    return m;
  }
  TempFolder temp_;
};

void ExpectSamePattern(const PatternModel& read, const PatternModel& written) {
  EXPECT_EQ(DumpPattern(read), DumpPattern(written));
  EXPECT_EQ(read.SourceFormatText, written.SourceFormatText);
  EXPECT_EQ(read.PatternInfoText, written.PatternInfoText);
  // Palette record 0 is stored besides the counted colours, so the loop starts there; the colour
  // blocks count from 1.
  for (int i = 0; i <= written.ColorCount; ++i)
    EXPECT_EQ(read.Palette[static_cast<std::size_t>(i)], written.Palette[static_cast<std::size_t>(i)]) << i;
  for (int i = 1; i <= written.ColorBlockCount(); ++i) EXPECT_EQ(read.ColorBlocks[i], written.ColorBlocks[i]);
  // Entry 0 is the heading of the tally and lies outside its count.
  EXPECT_EQ(read.NameTally[0], written.NameTally[0]);
}

TEST_F(UxsTest, EveryFieldSurvivesARoundTripThroughTheFile) {
  for (const PatternModel& written : {EveryFieldChart(), EveryFieldEmbroidery(), EveryFieldQuilt()}) {
    // The same name for all three models, so the second and third write also replace an existing
    // file.
    ExportRun().ExportOutputPath = temp_.File("round.uxs");
    // Only this mode keeps the identity of the source; the own-design mode replaces it and could
    // not give back an equal model.
    WriteUxsFile(written, uxs::kModeKeepSource);
    // A write that fails leaves the stage at the step it failed in, so idle means that it went
    // through.
    ASSERT_EQ(ExportRun().ExportStage, kStageIdle);
    MainState().CurrentPatternPath = ExportRun().ExportOutputPath;
    PatternModel read = Fresh();
    ASSERT_TRUE(ReadUxsFile(read));
    ExpectSamePattern(read, written);
  }
}

TEST_F(UxsTest, OwnDesignModeWritesTheProgramsIdentity) {
  const PatternModel read = MustRead(EncodeUxs(EveryFieldChart(), uxs::kModeOwnDesign));
  EXPECT_EQ(read.LoadedFormatFamily, 99);
  EXPECT_EQ(read.LoadedFormatVariant, 0);
  EXPECT_EQ(read.PatternMakerKind, 0);
  // 1.7 has no exact binary form, hence the comparison with a tolerance of a few units in the last
  // place.
  EXPECT_FLOAT_EQ(read.FileVersionReal, 1.7f);
  EXPECT_EQ(read.FileVersionNumber, 0);
  EXPECT_EQ(read.FileVersionText, "");
}

TEST_F(UxsTest, EmptyTwoByTwoChartIsLaidOutByteForByte) {
  PatternModel m = ModelBuilder().Chart(2, 2).Build();
  // Record 0 is written although the chart has no colours, so even the smallest file holds one
  // palette record.
  ByteBuilder palette0;
  palette0.U8(0).Text16("DMC").Text16("").Text16("DMC").Text16("").U8(0).U8(0).U8(1).U8(1);
  palette0.Text16("").Text16("").I32(0xFFFFFF).I32(0).Text16("").Text16("").Text16("").Text16("");
  palette0.U8(0).U8(0).Bytes({2, 2, 2, 2, 2, 1, 1}).I16(0).I16(0).Text16("").U8(0).U8(0).U8(0);
  for (int i = 0; i < 6; ++i) palette0.I32(0);
  ByteBuilder expected;
  // The version stands here as a plain number, so a change of the constant in the format header
  // cannot pass unseen. The order of the fields is also the base of the offsets worked out in the
  // tests below.
  expected.Text("Tolvarenne UXS").I32(10700).I16(0).I16(0).I16(0).Text32("").I16(0).Text32("");
  expected.F32(0).I32(0).Text32("").I16(2).I16(2).I16(13).I16(13).I16(0).I16(0);
  expected.I32(0).I32(0).I32(0).I16(0).I16(0);
  for (int i = 0; i < 10; ++i) expected.Text32("");
  expected.I32(0).Bytes(palette0.Data());
  expected.I16(0).I16(4).I16(0);  // no dictionary entries, one run of four empty cells
  EXPECT_EQ(EncodeUxs(m, uxs::kModeKeepSource), expected.Data());
}

TEST_F(UxsTest, GridRunsAndDictionary) {
  PatternModel one = ModelBuilder().Chart(200, 200).Build();
  for (int y = 1; y <= 200; ++y)
    for (int x = 1; x <= 200; ++x) one.Grid.At(x, y) = StitchCell{1, 1, 1, 1, 0};
  const std::string bytes = EncodeUxs(one, uxs::kModeKeepSource);
  // 200 x 200 cells are 40000, more than a signed 16-bit run length holds, so the run is split:
  // 32767 + 7233. Each run is its length followed by the number of its dictionary entry, counted
  // from 1.
  const std::string tail = ByteBuilder().I16(1).Bytes({1, 1, 1, 1, 0}).I16(32767).I16(1).I16(7233).I16(1).Data();
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
  EXPECT_EQ(DumpPattern(MustRead(bytes)), DumpPattern(one));

  // Cells that differ only in the form byte are two entries.
  PatternModel two = ModelBuilder().Chart(2, 1).Cell(1, 1, {1, 0, 0, 1, 0}).Cell(2, 1, {1, 0, 0, 1, 2}).Build();
  const std::string b2 = EncodeUxs(two, uxs::kModeKeepSource);
  // 20 bytes: the entry count in 2, two entries of 5 and two runs of 4.
  EXPECT_EQ(b2.substr(b2.size() - 20),
            ByteBuilder().I16(2).Bytes({1, 0, 0, 1, 0}).Bytes({1, 0, 0, 1, 2}).I16(1).I16(1).I16(1).I16(2).Data());
}

// Short runs are written several cells at a time, past their own end: the
// cells after them, empty ones included, must still read back as stored.
TEST_F(UxsTest, ShortRunsAmongEmptyCellsReadBackExactly) {
  for (const int width : {1, 7, 8, 9, 13, 40}) {
    PatternModel m = ModelBuilder().Chart(width, 9).Build();
    // A fixed seed, so a failure comes back the same way in every run.
    unsigned seed = 12345;
    // Carried over from row to row and not reset at a row's end, so runs cross the rows; at width
    // 1 a single run covers several of them.
    int left_in_run = 0;
    StitchCell cell;
    for (int y = 1; y <= 9; ++y) {
      for (int x = 1; x <= width; ++x) {
        if (left_in_run == 0) {
          // Unsigned arithmetic wraps by definition, which this generator relies on. Run lengths
          // come out from 1 to 12; neighbouring runs may draw the same cell, so equal stretches
          // can be longer.
          seed = seed * 1103515245u + 12345u;
          left_in_run = static_cast<int>((seed >> 16) % 12) + 1;
          const auto c = static_cast<std::uint8_t>((seed >> 8) % 3);  // 0 leaves the cells empty
          cell = StitchCell{c, c, 0, c, 0};
        }
        m.Grid.At(x, y) = cell;
        --left_in_run;
      }
    }
    EXPECT_EQ(DumpPattern(MustRead(EncodeUxs(m, uxs::kModeKeepSource))), DumpPattern(m)) << "width " << width;
  }
}

TEST_F(UxsTest, HeadingOnlyTallyIsNotStored) {
  PatternModel m = ModelBuilder().Chart(1, 1).Build();
  m.NameTally[0].Name = "6104";
  const PatternModel read = MustRead(EncodeUxs(m, uxs::kModeKeepSource));
  // The heading goes into the file only along with entries of the tally. This model therefore does
  // not come back equal, and the two fields are checked on their own.
  EXPECT_EQ(read.NameTally.Count(), 0);
  EXPECT_EQ(read.NameTally[0].Name, "");
}

TEST_F(UxsTest, QuiltPointsAreNineByteRecordsAfterThePalette) {
  const PatternModel m = EveryFieldQuilt();
  const std::string bytes = EncodeUxs(m, uxs::kModeKeepSource);
  const std::string tail = ByteBuilder()
                               .I32(0).I32(0).U8(0)
                               .I32(100000).I32(5000).U8(1)
                               .I32(-3).I32(7).U8(0)
                               .Data();
  // Three points of 4 + 4 + 1 bytes make 27, and they end the file.
  EXPECT_EQ(bytes.substr(bytes.size() - 27), tail);
}

TEST_F(UxsTest, StitchesBeyondSixteenBitsAreTenByteRecordsOfTheCurrentVersion) {
  // A design 3,276.7 mm wide: its right edge lies at 65,534 units.
  PatternModel wide = EveryFieldEmbroidery();
  wide.PatternWidth = 32767;
  // 65534 is twice the greatest width and does not fit a signed 16-bit number. Only this one
  // stitch is moved out of range, yet the whole file takes the current version.
  wide.EmbroideryStitches[3].X = 65534;
  const std::string bytes = EncodeUxs(wide, uxs::kModeKeepSource);
  // The version follows the 14 bytes of the signature.
  EXPECT_EQ(bytes.substr(14, 4), ByteBuilder().I32(uxs::kCurrentVersion).Data());
  const PointStitch& last = wide.EmbroideryStitches[3];
  EXPECT_EQ(bytes.substr(bytes.size() - 10),
            ByteBuilder().I32(65534).I32(last.Y).U8(last.ColorIndex).U8(last.Style).Data());
  const PatternModel back = MustRead(bytes);
  EXPECT_EQ(back.PatternWidth, 32767);
  ASSERT_EQ(back.EmbroideryStitchCount(), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(back.EmbroideryStitches[i], wide.EmbroideryStitches[i]) << i;
  // A design whose stitches fit 16 bits is written as before them, for the
  // programs that read only that.
  EXPECT_EQ(EncodeUxs(EveryFieldEmbroidery(), uxs::kModeKeepSource).substr(14, 4),
            ByteBuilder().I32(uxs::kNarrowStitchesVersion).Data());
}

TEST_F(UxsTest, EveryOlderVersionIsRead) {
  // Each later field is checked against the version that brought it: beads 1.01, the tally heading
  // 1.03, strands 1.04. The fields that all versions share show that the reader stays in step when
  // one of these is absent.
  for (int version : {10000, 10100, 10200, 10300, 10400, 10500, 10600, 10700}) {
    SCOPED_TRACE(version);
    const PatternModel m = MustRead(OldChartFile(version));
    EXPECT_EQ(m.FileVersionText, "8.00");
    EXPECT_EQ(m.LoadedFormatFamily, 2);
    EXPECT_EQ(m.PatternTitle, "Title");
    EXPECT_EQ(m.PatternInfoText, "Info");
    EXPECT_EQ(m.ColorCount, 2);
    EXPECT_EQ(m.Palette[1].FlossNumber[0], "310");
    EXPECT_EQ(m.Palette[1].StrandCount[0], version >= 10400 ? 2 : 0);
    EXPECT_EQ(m.Grid.Get(2, 1), (StitchCell{1, 1, 1, 1, 0}));
    EXPECT_TRUE(m.Grid.Get(3, 1).IsEmpty());
    EXPECT_EQ(m.Grid.Get(3, 2), (StitchCell{2, 2, 2, 2, 0}));
    EXPECT_EQ(m.BackStitchCount(), 1);
    EXPECT_EQ(m.KnotCount(), 1);
    EXPECT_EQ(m.BeadCount(), version >= 10100 ? 1 : 0);
    EXPECT_EQ(m.ShapeMarks[1].ShapeKind, 1);
    EXPECT_EQ(m.ColorBlocks[1].Name, "Block");
    EXPECT_EQ(m.NameTally.Count(), 1);
    EXPECT_EQ(m.NameTally[0].Name, version >= 10300 ? "6104" : "");
    EXPECT_EQ(m.NameTally[1].Name, "Script");
  }
}

TEST_F(UxsTest, ABeadCountBeforeBeadRecordsIsDropped) {
  // signature, version, identity, source text, reserved, version fields,
  // sizes and colour count (no kind word yet), back stitch and knot counts.
  const std::size_t bead_count = 14 + 4 + 6 + (4 + 6) + 2 + 4 + 4 + 4 + (4 + 4) + 10 + 4 + 4;
  ByteBuilder b;
  b.Bytes(OldChartFile(10000));
  // The file holds no bead records, so a reader that believed the 5 would take the bytes of later
  // records for beads.
  b.PatchU32(bead_count, 5);
  const PatternModel m = MustRead(b.Data());
  EXPECT_EQ(m.BeadCount(), 0);
  EXPECT_EQ(m.KnotCount(), 1);
  EXPECT_EQ(m.ShapeMarks[1].ShapeKind, 1);  // the records after stay in step
  EXPECT_EQ(m.NameTally[1].Name, "Script");
}

TEST_F(UxsTest, EmbroideryBeforeJumpCountsHasNone) {
  std::string bytes = EncodeUxs(EveryFieldEmbroidery(), uxs::kModeKeepSource);
  // Rewrite as 1.04.00: version, and drop the jump count after the stitch count.
  // signature, version, identity, source text, reserved, version fields,
  // sizes and colour count, kind word, stitch count.
  const std::size_t jumps = 14 + 4 + 6 + (4 + 18) + 2 + 4 + 4 + 4 + 4 + 10 + 2 + 4;
  bytes.replace(14, 4, ByteBuilder().I32(10400).Data());
  // The version was replaced by one of equal length, so the offset still holds. If the four bytes
  // stayed, a reader of the older layout would take them for the start of the next field.
  bytes.erase(jumps, 4);
  const PatternModel m = MustRead(bytes);
  EXPECT_EQ(m.EmbroideryStitchCount(), 3);
  EXPECT_EQ(m.EmbroideryJumpCount, 0);
}

TEST_F(UxsTest, LaterVersionIsRefusedButRecognisedWhenScanning) {
  std::string bytes = EncodeUxs(EveryFieldChart(), uxs::kModeKeepSource);
  bytes.replace(14, 4, ByteBuilder().I32(uxs::kCurrentVersion + 1).Data());
  PatternModel m = Fresh();
  EXPECT_FALSE(Read(bytes, m));
  // Set only after the ordinary read, since the flag stays on until TearDown.
  MainState().ScanOnlyMode = true;
  PatternModel scanned = Fresh();
  EXPECT_TRUE(Read(bytes, scanned));
  // Made from the number itself: 10801 is 1, 08 and 01. The width of 0 shows that the scan took
  // nothing after the version.
  EXPECT_EQ(scanned.FileVersionText, "1.08.01");
  EXPECT_EQ(scanned.PatternWidth, 0);
}

TEST_F(UxsTest, SizeOnlyStopsAtTheSize) {
  MainState().SizeOnlyMode = true;
  const std::string bytes = EncodeUxs(EveryFieldChart(), uxs::kModeKeepSource);
  PatternModel m = Fresh();
  // In this chart the width lies at byte 64, the height at 66 and the colour count at 72. 80 bytes
  // end just after the back-stitch count, so an ordinary read of them would fail.
  EXPECT_TRUE(Read(bytes.substr(0, 80), m));
  EXPECT_EQ(m.PatternWidth, 5);
  EXPECT_EQ(m.PatternHeight, 4);
  EXPECT_EQ(m.ColorCount, 0);
}

TEST_F(UxsTest, EveryTruncationFails) {
  for (const PatternModel& p : {EveryFieldChart(), EveryFieldEmbroidery(), EveryFieldQuilt()}) {
    const std::string bytes = EncodeUxs(p, uxs::kModeKeepSource);
    // Stops one short of the full length: even a file that lacks just its last byte must be
    // refused, and so must an empty one.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      PatternModel m = Fresh();
      EXPECT_FALSE(Read(bytes.substr(0, n), m)) << n;
    }
  }
}

// A file whose header claims what its body cannot hold.
class HostileUxs : public UxsTest {
 protected:
  static std::string Chart() { return EncodeUxs(EveryFieldChart(), uxs::kModeKeepSource); }
  // Offset of the field after the source format text.
  static std::size_t AfterSource() { return 14 + 4 + 6 + 4 + std::string("Source format 4.07").size(); }
  // reserved, reserved text, version real and integer, version text "4.07",
  // width, height, fabric counts.
  static std::size_t ColorCountAt() { return AfterSource() + 2 + 4 + 4 + 4 + 8 + 8; }
  // 76, past the colour count and the kind word. From here the back-stitch count is at 0, knots at
  // 4, beads at 8, marks at 12 and blocks at 14.
  static std::size_t CountsAt() { return ColorCountAt() + 2 + 2; }
  static std::string Patched(std::size_t at, const std::string& value) {
    std::string bytes = Chart();
    // Overwrites in place without changing the length, so all the other offsets stay valid.
    bytes.replace(at, value.size(), value);
    return bytes;
  }
};

TEST_F(HostileUxs, DamagedCountsAndLengthsFailCleanly) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The grid comes after texts and palette records of varying length, so its place is searched
  // for: four dictionary entries, the first of them a full cell of colour 1. If it were not found,
  // Patched would throw on the bad offset, hence the ASSERT.
  const std::size_t grid = Chart().find(ByteBuilder().I16(4).Bytes({1, 1, 1, 1, 0}).Data());
  ASSERT_NE(grid, std::string::npos);
  // Offset 24 is the length of the source text. 4000 is a permitted side where 4001 is not, but a
  // chart of 4000 x 4000 has 16 million cells and needs at least 489 runs, or 1956 bytes, which
  // this file does not have.
  const Case cases[] = {
      {"signature", Patched(0, "X")},
      {"huge source text", Patched(24, ByteBuilder().I32(0x7FFFFFFF).Data())},
      {"negative source text", Patched(24, ByteBuilder().I32(-1).Data())},
      {"negative colour count", Patched(ColorCountAt(), ByteBuilder().I16(-1).Data())},
      {"too many colours", Patched(ColorCountAt(), ByteBuilder().I16(256).Data())},
      {"chart too wide", Patched(ColorCountAt() - 8, ByteBuilder().I16(4001).Data())},
      {"chart too wide for its runs", Patched(ColorCountAt() - 8, ByteBuilder().I16(4000).I16(4000).Data())},
      {"huge back-stitch count", Patched(CountsAt(), ByteBuilder().I32(0x7FFFFFFF).Data())},
      {"negative knot count", Patched(CountsAt() + 4, ByteBuilder().I32(-2).Data())},
      {"negative mark count", Patched(CountsAt() + 12, ByteBuilder().I16(-1).Data())},
      {"huge block count", Patched(CountsAt() + 14, ByteBuilder().I16(32767).Data())},
      {"huge dictionary", Patched(grid, ByteBuilder().I16(32767).Data())},
      {"negative dictionary", Patched(grid, ByteBuilder().I16(-3).Data())},
  };
  for (const Case& c : cases) {
    PatternModel m = Fresh();
    EXPECT_FALSE(Read(c.bytes, m)) << c.what;
  }
  // A large chart without the bytes for its runs is refused before its grid
  // is allocated.
  PatternModel m = Fresh();
  EXPECT_FALSE(Read(Patched(ColorCountAt() - 8, ByteBuilder().I16(4000).I16(4000).Data()), m));
  EXPECT_NE(m.Grid.Width(), 4000);
}

// The bytes are there for every record the count claims: only the cap on
// records refuses the list, before it is allocated.
TEST_F(HostileUxs, AListBeyondTheRecordCapIsRefused) {
  // The cap itself is read and one more is refused, which fixes the limit from both sides.
  for (const std::int32_t count : {kMaxPatternRecords, kMaxPatternRecords + 1}) {
    std::string bytes = Patched(CountsAt() + 4, ByteBuilder().I32(count).Data());
    bytes.append(static_cast<std::size_t>(count) * uxs::kPointSize, '\0');
    PatternModel m = Fresh();
    EXPECT_EQ(Read(bytes, m), count == kMaxPatternRecords) << count;
  }
}

TEST_F(HostileUxs, BadRunsFail) {
  // A 2 x 1 chart with one dictionary entry; the runs are replaced.
  PatternModel two = ModelBuilder().Chart(2, 1).Full(1, 1, 1).Full(2, 1, 1).AddColor(1, "DMC", "310", 0).Build();
  const std::string good = EncodeUxs(two, uxs::kModeKeepSource);
  // The last four bytes are the only run: two cells of entry 1.
  const std::size_t runs = good.size() - 4;
  EXPECT_EQ(good.substr(runs), ByteBuilder().I16(2).I16(1).Data());
  // In turn: length 0, a negative length, three cells for a chart of two, an entry past the
  // dictionary, a negative entry, and a run that leaves the second cell uncovered when the file
  // ends.
  for (const std::string& r : {ByteBuilder().I16(0).I16(1).Data(), ByteBuilder().I16(-1).I16(1).Data(),
                               ByteBuilder().I16(3).I16(1).Data(), ByteBuilder().I16(2).I16(2).Data(),
                               ByteBuilder().I16(2).I16(-1).Data(), ByteBuilder().I16(1).I16(1).Data()}) {
    PatternModel m = Fresh();
    EXPECT_FALSE(Read(good.substr(0, runs) + r, m));
  }
  PatternModel m = Fresh();
  // The counter-check: the same place with two valid runs is read. Entry 0 is no dictionary entry
  // but the empty cell.
  EXPECT_TRUE(Read(good.substr(0, runs) + ByteBuilder().I16(1).I16(1).I16(1).I16(0).Data(), m));
  EXPECT_TRUE(m.Grid.Get(2, 1).IsEmpty());
}

TEST_F(UxsTest, ListsBeyondTheirSixteenBitCountsAreRefused) {
  PatternModel marks = ModelBuilder().Chart(1, 1).Build();
  // One more than a signed 16-bit count can hold; 32767, tried below, is the greatest that goes
  // through.
  marks.ShapeMarks.Resize(32768);
  PatternModel blocks = ModelBuilder().Chart(1, 1).Build();
  blocks.ColorBlocks.Resize(32768);
  for (const PatternModel* p : {&marks, &blocks}) EXPECT_THROW(EncodeUxs(*p, uxs::kModeKeepSource), FieldError);
  marks.ShapeMarks.Resize(32767);
  EXPECT_EQ(MustRead(EncodeUxs(marks, uxs::kModeKeepSource)).ShapeMarkCount(), 32767);
}

TEST_F(UxsTest, FailedWriteLeavesTheOldFileWhole) {
  const std::string target = temp_.File("old.uxs");
  ByteBuilder().Text("old contents").WriteTo(target);
  ExportRun().ExportOutputPath = target;

  // More distinct non-empty cells than the dictionary holds.
  PatternModel crowded = ModelBuilder().Chart(200, 200).Build();
  // The first two bytes of the cell are the low and high byte of i, so no two cells are equal: i =
  // 300 gives 44 and 1 at column 101, row 2. The ones after them keep every cell from being empty.
  // That makes 40000 entries against a count of at most 32767.
  for (int i = 0; i < 40000; ++i)
    crowded.Grid.At(i % 200 + 1, i / 200 + 1) =
        StitchCell{static_cast<std::uint8_t>(i & 0xFF), static_cast<std::uint8_t>(i >> 8), 1, 1, 0};
  WriteUxsFile(crowded, uxs::kModeKeepSource);
  // The stage stays where the write failed, which tells the caller what went wrong.
  EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
  EXPECT_EQ(ReadWholeFile(target), "old contents");
  // The old file is the only entry of the folder: the failed write left no partial file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp_.Path()), {}), 1);

  ExportRun().ExportOutputPath = temp_.File("no such folder/new.uxs");
  WriteUxsFile(EveryFieldChart(), uxs::kModeKeepSource);
  EXPECT_EQ(ExportRun().ExportStage, kStageOpening);

  // The same target once more, now with a model that fits: the old contents are replaced, and the
  // stage goes back to idle after the two failures.
  ExportRun().ExportOutputPath = target;
  WriteUxsFile(EveryFieldChart(), uxs::kModeKeepSource);
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
  EXPECT_EQ(ReadWholeFile(target), EncodeUxs(EveryFieldChart(), uxs::kModeKeepSource));
}

TEST_F(UxsTest, AReadOnlyFileStopsTheWriteAtTheFirstStage) {
  const std::string target = temp_.File("kept.uxs");
  ByteBuilder().Text("old contents").WriteTo(target);
  std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
  ExportRun().ExportOutputPath = target;
  WriteUxsFile(EveryFieldChart(), uxs::kModeKeepSource);
  // The refusal comes before any output is begun, so the folder again holds nothing but the old
  // file.
  EXPECT_EQ(ExportRun().ExportStage, kStageDeleting);
  EXPECT_EQ(ReadWholeFile(target), "old contents");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp_.Path()), {}), 1);
}

}  // namespace

namespace {

// The checked-in files of fixtures/ (the fuzz seeds and golden inputs)
// are what the writer and the hand-built older versions give; with
// TOLVARENNE_WRITE_FIXTURES set the test writes them afresh.
TEST(UxsFixtures, CheckedInFilesMatch) {
  const std::filesystem::path folder = SourceFolder() / "tests" / "formats" / "uxs" / "fixtures";
  std::vector<std::pair<std::string, std::string>> files = {
      {"chart.uxs", EncodeUxs(EveryFieldChart(), uxs::kModeKeepSource)},
      {"own_design.uxs", EncodeUxs(EveryFieldChart(), uxs::kModeOwnDesign)},
      {"embroidery.uxs", EncodeUxs(EveryFieldEmbroidery(), uxs::kModeKeepSource)},
      {"quilt.uxs", EncodeUxs(EveryFieldQuilt(), uxs::kModeKeepSource)},
  };
  // The oldest version, the first one with a tally heading and a late one with strands stand for
  // the older layouts.
  for (int version : {10000, 10300, 10600})
    files.emplace_back("version_" + std::to_string(version) + ".uxs", OldChartFile(version));
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  for (const auto& [name, bytes] : files) {
    if (write) ByteBuilder().Bytes(bytes).WriteTo((folder / name).string());
    // A wanted change of the written format fails here until the files are written afresh and
    // checked in. In the writing run the comparison reads back what was just written.
    EXPECT_EQ(ReadWholeFile(folder / name), bytes) << name;
  }
}

}  // namespace
