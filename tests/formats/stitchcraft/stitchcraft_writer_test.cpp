/*
 * Checks the writer by three routes: against bytes laid out by hand, against single values at
 * fixed offsets, and by reading the output back with the reader. EncodeStitchCraft turns a model
 * into bytes in memory and throws FieldError for a value the layout cannot hold, while
 * WriteStitchCraftFile writes to a path and is judged by the stage it leaves in
 * ExportRun().ExportStage, kStageIdle being success. The main and export states are shared by the
 * whole process, so the fixture resets them and the lookup tables around every test.
 */
#include "formats/stitchcraft/stitchcraft_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "formats/stitchcraft/stitchcraft_reader.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "scc_fields_dump.h"
#include "scc_test_file.h"
#include "scc_test_tables.h"

namespace {

class StitchCraftWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    ExportRun() = ExportRunState{};
    LoadSccTestTables();
  }
  void TearDown() override {
    ClearSccTestTables();
    MainState() = MainWindowState{};
    ExportRun() = ExportRunState{};
  }
  // A failed read is recorded with EXPECT_TRUE because the ASSERT macros need a function returning
  // void; the model is returned either way, so later expectations may fail as a consequence.
  static PatternModel MustRead(const std::string& bytes) {
    PatternModel m = ModelBuilder().Build();
    EXPECT_TRUE(ReadPatternBytes(m, bytes, ReadStitchCraftContent));
    return m;
  }
  // Files in the temporary folder.
  std::size_t FileCount() const {
    // A default-made directory iterator is the end of the range. Subfolders count as entries but
    // are not entered, so a stray folder would show here too.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(temp_.Path()), {}));
  }
  TempFolder temp_;
};

// The two ids become the first two bytes of a colour record. The casts keep only the low byte of
// larger numbers.
ModelBuilder& WithIds(ModelBuilder& b, int index, int product, int brand) {
  PaletteEntry& e = b.Model().Palette.at(static_cast<std::size_t>(index));
  e.CraftProductId = static_cast<std::uint8_t>(product);
  e.CraftBrandId = static_cast<std::uint8_t>(brand);
  return b;
}

// A small chart with something in each list the offset table points to: two colours, one back
// stitch and one mark.
PatternModel TwoByTwo() {
  ModelBuilder b;
  b.Chart(2, 2).Fabric(0xD0E0F0).FabricCount(14, 18);
  b.AddColor(1, "DMC", "310", 0x000000).AddColor(2, "ANC", "403", 0x102030);
  WithIds(b, 1, 1, 1);
  WithIds(b, 2, 1, 2);
  b.Full(1, 1, 1).Full(2, 2, 2).Back(0, 0, 2, 2, 2).Mark(1, 1, 3, 3, 1);
  return b.Build();
}

TEST_F(StitchCraftWriter, TwoByTwoChartIsLaidOutByteForByte) {
  ByteBuilder e;
  e.FixedText("StitchCraft", 16).FixedText("Version  3.00", 16).FixedText("SCC File", 16);
  e.I16(300).I16(200).I16(2).I16(2).I16(1).I16(0).I16(3);
  for (int i = 0; i < 6; ++i) e.I16(1);
  e.I16(0).I16(0).I16(10).I16(2).I16(0).I16(16672).I16(1).I16(0);
  e.I16(0).I16(1).I16(0).I16(0).I16(2).I16(1);
  e.Zeros(14).U8(64).U8(1).Zeros(10).I16(0).I16(1).I16(1).Zeros(6);
  e.U8(1).U8(1).U8(50).U8(17).Bytes({100, 100, 100, 100, 100, 100}).U8(5).U8(10);
  e.Bytes({20, 20, 25, 25, 1, 1}).I16(0).I16(0).I16(1).Bytes({0, 10, 0, 10}).I32(0xD0E0F0);
  // The offset table: grid, colours (twice), 0, back stitches, marks, then
  // the end of the data and the file length.
  e.I32(322).I32(330).I32(330).I32(0).I32(394).I32(410);
  e.I32(426).I32(426).I32(426).I32(426).I32(0).I32(426).I32(426).I32(426).I32(0);
  e.Zeros(30).U8(10).U8(50).Zeros(14);
  // The fabric counts of 14 and 18 are stored scaled, as ten times the count divided by 2.5404.
  // The cast to float has to match the writer's, since the comparison is of bytes.
  e.F32(static_cast<float>(140 / 2.5404)).F32(static_cast<float>(180 / 2.5404)).U8(121).U8(251).Zeros(10);
  e.I16(2).Zeros(2).I16(1).Zeros(4).U8(64).U8(64).Zeros(6).I32(426).Zeros(2);
  // The offsets above follow from this size: 322 plus four cells of 2 bytes is 330, two colour
  // records of 32 bytes lead to 394, and one back stitch and one mark of 16 bytes each lead to 410
  // and 426.
  ASSERT_EQ(e.Size(), 322u);
  e.I16(1).I16(0).I16(0).I16(2);  // column by column
  // Ids, the number padded to 8 bytes, the colour, and at byte 14 of the record the symbol, which
  // is 20000 plus the palette index.
  e.U8(1).U8(1).FixedText("310", 8).I32(0).I16(20001).U8(1).U8(1).Zeros(14);
  e.U8(1).U8(2).FixedText("403", 8).I32(0x102030).I16(20002).U8(1).U8(1).Zeros(14);
  e.I16(2).I16(0).I16(0).I16(2).I16(2).Zeros(6);
  // A mark record is laid out like a back stitch, with 912 for shape kind 1 where the colour index
  // would stand.
  e.I16(912).I16(1).I16(1).I16(3).I16(3).Zeros(6);
  EXPECT_EQ(EncodeStitchCraft(TwoByTwo()), e.Data());
}

TEST_F(StitchCraftWriter, PatternWithoutListsIsHeaderAndGrid) {
  const std::string bytes = EncodeStitchCraft(ModelBuilder().Chart(3, 5).Build());
  // The 30 bytes of grid end the file at 352. With the lists empty, the offsets that follow the
  // grid all fall together on that end, while three slots of the table stay 0.
  ASSERT_EQ(bytes.size(), 322u + 3 * 5 * 2);
  const auto end = static_cast<std::int32_t>(bytes.size());
  EXPECT_EQ(LongAt(bytes, 172), 322);
  for (std::size_t at : {176, 180, 188, 192, 196, 200, 204, 208, 216, 220, 224, 316}) EXPECT_EQ(LongAt(bytes, at), end) << at;
  for (std::size_t at : {184, 212, 228}) EXPECT_EQ(LongAt(bytes, at), 0) << at;
  const PatternModel read = MustRead(bytes);
  EXPECT_EQ(read.PatternWidth, 3);
  EXPECT_EQ(read.FileVersionText, "3.00");
  EXPECT_EQ(read.FabricName, "Generic Aida");
  EXPECT_EQ(read.FabricColorName, "");
}

// A cell has one 16-bit value in the file, so part stitches have to be reduced. Three or more
// quarters give the top-left colour, or the top-right one if the top-left is empty; fewer give 0.
TEST_F(StitchCraftWriter, CellsAreWrittenAsTheirMainColour) {
  struct Case {
    StitchCell cell;
    int value;
  };
  const Case cases[] = {
      {{3, 3, 3, 3, 0}, 3},    // full cross
      {{3, 3, 3, 3, 0x0F}, 3}, // petites counted as quarters
      {{3, 3, 3, 0, 0}, 3},    // three-quarters with the top-left quarter
      {{3, 3, 0, 3, 0}, 3},
      {{3, 0, 3, 3, 0}, 3},
      {{0, 4, 4, 4, 0}, 4},  // without it: the top-right quarter
      {{3, 3, 3, 5, 0}, 3},  // the further quarter is not written
      {{3, 0, 0, 3, 0}, 0},  // halves
      {{0, 3, 3, 0, 0}, 0},
      {{0, 0, 3, 0, 0}, 0},  // a quarter
      {{0, 0, 0, 0, 0}, 0},
  };
  ModelBuilder b;
  b.Chart(1, static_cast<int>(std::size(cases)));
  for (int i = 1; i <= 5; ++i) b.AddColor(i, "DMC", std::to_string(i), 0);
  for (std::size_t i = 0; i < std::size(cases); ++i) b.Cell(1, static_cast<int>(i) + 1, cases[i].cell);
  const std::string bytes = EncodeStitchCraft(b.Build());
  // The chart is one cell wide, so case i is simply the i-th value after the header.
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(ShortAt(bytes, 322 + 2 * i), cases[i].value) << i;
  const PatternModel read = MustRead(bytes);
  // Row 6 had only three quarters. Its single value 4 comes back as a full cross, so this loss is
  // expected.
  EXPECT_EQ(read.Grid.Get(1, 6), (StitchCell{4, 4, 4, 4, 0}));
  EXPECT_TRUE(read.Grid.Get(1, 8).IsEmpty());  // a half stitch
}

TEST_F(StitchCraftWriter, SymbolsAreTheIndexPlusBase) {
  ModelBuilder b;
  b.Chart(1, 1);
  for (int i = 1; i <= 255; ++i) b.AddColor(i, "DMC", "310", i);
  const std::string bytes = EncodeStitchCraft(b.Build());
  // One cell of 2 bytes puts the first colour record at 324.
  EXPECT_EQ(ShortAt(bytes, 324 + 14), 20001);
  const PatternModel read = MustRead(bytes);
  EXPECT_EQ(read.Palette[1].SymbolCode, 33);
  // Reading maps the stored 20100 to 100 + 32 = 132. Index 223 just reaches 255, and higher
  // indices stay at 255 instead of running past a byte.
  EXPECT_EQ(read.Palette[100].SymbolCode, 132);
  EXPECT_EQ(read.Palette[223].SymbolCode, 255);
  EXPECT_EQ(read.Palette[255].SymbolCode, 255);
}

TEST_F(StitchCraftWriter, UsedColourCountLeavesOutKnotsAndBeads) {
  ModelBuilder b;
  b.Chart(2, 1);
  for (int i = 1; i <= 5; ++i) b.AddColor(i, "DMC", std::to_string(i), 0);
  b.Full(1, 1, 1).Back(0, 0, 1, 1, 2).Knot(1, 1, 3).Bead(1, 1, 4);  // colour 5 unused
  // The count at offset 98 covers colour 1 from the cell and colour 2 from the back stitch. Colour
  // 3 has only a knot until the next back stitch uses it, which raises the count to 3.
  EXPECT_EQ(ShortAt(EncodeStitchCraft(b.Build()), 98), 2);
  b.Back(0, 0, 1, 1, 3);
  EXPECT_EQ(ShortAt(EncodeStitchCraft(b.Build()), 98), 3);
}

TEST_F(StitchCraftWriter, ShapeKindsAndLongNumbers) {
  ModelBuilder b;
  b.Chart(1, 1).AddColor(1, "DMC", "  123456789 ", 0).Mark(0, 0, 1, 1, 2).Mark(2, 2, 4, 4, 1);
  const PatternModel read = MustRead(EncodeStitchCraft(b.Build()));
  ASSERT_EQ(read.ShapeMarkCount(), 2);
  EXPECT_EQ(read.ShapeMarks[1].ShapeKind, 2);
  EXPECT_EQ(read.ShapeMarks[2].ShapeKind, 1);
  // Blanks are trimmed before the number is cut to the 8 bytes of its field; cutting first would
  // have lost two more digits.
  EXPECT_EQ(read.Palette[1].FlossNumber[0], "12345678");
}

TEST_F(StitchCraftWriter, RoundTripKeepsWhatTheFormatHolds) {
  ModelBuilder b;
  b.Chart(7, 4).Fabric(0x80C0E0).FabricCount(11, 16);
  b.AddColor(1, "DMC", "310", 0x000000).AddColor(2, "ANC", "403", 0x101010).AddColor(3, "MAD", "2400", 0x204060);
  WithIds(b, 1, 1, 1);
  WithIds(b, 2, 1, 2);
  WithIds(b, 3, 12, 6);
  for (int x = 1; x <= 7; ++x)
    for (int y = 1; y <= 4; ++y)
      if ((x + y) % 3 != 0) b.Full(x, y, (x * y) % 3 + 1);
  // The second mark begins at -2 and reaches below the chart, so coordinates must survive as
  // signed numbers and must not be clipped to the grid.
  b.Back(0, 0, 14, 8, 1).Back(3, 1, 5, 7, 3, 2).Mark(0, 0, 4, 4, 1).Mark(-2, 3, 9, 12, 2);
  const PatternModel written = b.Build();
  ExportRun().ExportOutputPath = temp_.File("round.scc");
  WriteStitchCraftFile(written, ExportRun().ExportOutputPath);
  ASSERT_EQ(ExportRun().ExportStage, kStageIdle);
  // The reader takes its path from the main state, not from an argument.
  MainState().CurrentPatternPath = ExportRun().ExportOutputPath;
  PatternModel read = ModelBuilder().Build();
  ASSERT_TRUE(ReadStitchCraftFile(read));
  EXPECT_EQ(SccFieldsDump(read), SccFieldsDump(written));
  // These names have no field in the colour record; they are found again from the ids 12 and 6
  // through the test tables.
  EXPECT_EQ(read.Palette[3].LineDescription[0], "Madeira Decora");
  EXPECT_EQ(read.Palette[3].FlossName[0], "Madeira black");
}

// A file in the shape our writer gives: read, written and read again, it
// reads the same.
TEST_F(StitchCraftWriter, WriterShapedFileReadsTheSameAfterARewrite) {
  SccTestFile f;
  f.Width = 4;
  f.Height = 3;
  f.FabricAcross = f.FabricDown = static_cast<float>(140 / 2.5404);
  f.Colors = {{1, 1, "Blanc", 0xFFFFFF, 20001}, {1, 2, "403", 0x000000, 20002}, {2, 6, "2400", 0x111111, 20003}};
  f.Cell(1, 1, 1).Cell(2, 2, 2).Cell(4, 3, 3).Cell(3, 1, 2);
  // The colour index comes first here. Coordinates are half cells, so 8, 6 is the far corner of
  // the 4 by 3 chart.
  f.BackStitches = {{3, 0, 0, 8, 6}, {1, 2, 2, 4, 2}};
  f.ShapeMarks = {{912, 0, 0, 2, 2}, {914, 2, 2, 6, 6}};
  const PatternModel first = MustRead(f.Build());
  const PatternModel second = MustRead(EncodeStitchCraft(first));
  EXPECT_EQ(DumpPattern(second), DumpPattern(first));
  EXPECT_EQ(EncodeStitchCraft(second), EncodeStitchCraft(first));
}

TEST_F(StitchCraftWriter, WhatTheLayoutCannotHoldFailsAtTheWritingStage) {
  const std::string target = temp_.File("old.scc");
  ByteBuilder().Text("old contents").WriteTo(target);

  // Three separate limits: 32768 back stitches exceed a signed 16-bit count, shape kind 3 has no
  // counterpart in the file, and ten times the fabric count 3277 is 32,770, past 32,767. The last
  // accepted values are 32767 stitches and 3276, which gives 32,760.
  PatternModel many_lines = ModelBuilder().Chart(1, 1).AddColor(1, "DMC", "310", 0).Build();
  many_lines.BackStitches.Resize(32768);
  PatternModel triangle = ModelBuilder().Chart(1, 1).Mark(0, 0, 1, 1, 3).Build();
  PatternModel dense = ModelBuilder().Chart(1, 1).FabricCount(14, 3277).Build();
  for (const PatternModel* p : {&many_lines, &triangle, &dense}) {
    EXPECT_THROW(EncodeStitchCraft(*p), FieldError);
    // Cleared on each round, so that the stage checked below comes from this write and not from
    // the one before.
    ExportRun().ExportStage = kStageIdle;
    WriteStitchCraftFile(*p, target);
    EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
    EXPECT_EQ(ReadWholeFile(target), "old contents");
    EXPECT_EQ(FileCount(), 1u);  // no temporary file left
  }

  // At the limits the file is written.
  many_lines.BackStitches.Resize(32767);
  dense.FabricCountY = 3276;
  for (const PatternModel* p : {&many_lines, &dense}) {
    WriteStitchCraftFile(*p, target);
    EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
    EXPECT_EQ(ReadWholeFile(target), EncodeStitchCraft(*p));
  }
  EXPECT_EQ(MustRead(EncodeStitchCraft(many_lines)).BackStitchCount(), 32767);
  EXPECT_EQ(MustRead(EncodeStitchCraft(dense)).FabricCountY, 3276);
}

// The target does not exist, so the deleting stage has nothing to stop it and the failure comes on
// opening. The missing folder is not created either.
TEST_F(StitchCraftWriter, UnwritableFolderStopsAtTheOpeningStage) {
  WriteStitchCraftFile(TwoByTwo(), temp_.File("no such folder/new.scc"));
  EXPECT_EQ(ExportRun().ExportStage, kStageOpening);
  EXPECT_EQ(FileCount(), 0u);
}

TEST_F(StitchCraftWriter, ReadOnlyTargetStopsAtTheFirstStage) {
  const std::string target = temp_.File("kept.scc");
  ByteBuilder().Text("old contents").WriteTo(target);
  std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
  WriteStitchCraftFile(TwoByTwo(), target);
  EXPECT_EQ(ExportRun().ExportStage, kStageDeleting);
  EXPECT_EQ(ReadWholeFile(target), "old contents");
  EXPECT_EQ(FileCount(), 1u);
}

}  // namespace
