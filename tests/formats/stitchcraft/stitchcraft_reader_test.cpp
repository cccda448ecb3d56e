/*
 * Runs the StitchCraft reader on byte strings held in memory and checks the pattern it fills or
 * its refusal. Most tests start from one small valid file, change a field and build it again, so
 * that a different result comes from that change. The reader depends on global modes and floss
 * tables, which the fixture sets up and clears around each test.
 */
#include "formats/stitchcraft/stitchcraft_reader.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "model/main_state.h"
#include "scc_test_file.h"
#include "scc_test_tables.h"

namespace {

class StitchCraftReader : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    LoadSccTestTables();
  }
  void TearDown() override {
    ClearSccTestTables();
    MainState() = MainWindowState{};
  }
  // Starts from a fresh pattern on each call, so a test can read several files in a row without
  // values left over from the one before.
  bool Read(const std::string& bytes) {
    model_ = ModelBuilder().Build();
    return ReadPatternBytes(model_, bytes, ReadStitchCraftContent);
  }
  bool ReadIn(const std::string& bytes, bool scan_only, bool size_only) {
    MainState().ScanOnlyMode = scan_only;
    MainState().SizeOnlyMode = size_only;
    const bool read = Read(bytes);
    // Both modes go off again, so a following plain Read is a whole read.
    MainState().ScanOnlyMode = MainState().SizeOnlyMode = false;
    return read;
  }
  // A 3 x 2 chart with two colours, a back stitch, a mark and a block.
  static SccTestFile SmallFile() {
    SccTestFile f;
    f.Width = 3;
    f.Height = 2;
    f.Colors = {{1, 1, "310", 0x000000, 0x4E41}, {1, 2, "403", 0x102030, 0x4E42}};
    // The other three cells stay 0. The last value is 257, whose low byte is colour 1.
    f.Cell(1, 1, 1).Cell(2, 1, 2).Cell(3, 2, 0x0101);
    f.BackStitches = {{2, 0, 0, 2, 2}};
    f.ShapeMarks = {{912, 1, 1, 3, 3}};
    f.Blocks = {Block("Sky", 4, 0, 0, 6, 4, "Blue part")};
    return f;
  }
  PatternModel model_;
};

TEST_F(StitchCraftReader, ReadsEveryFieldOfASmallFile) {
  SccTestFile f = SmallFile();
  f.FabricColorName = "Ivory";
  f.FabricRgb = 0xE0F0F0;
  f.FabricKind = 161;
  f.FabricMaker = 17;
  ASSERT_TRUE(Read(f.Build()));
  EXPECT_EQ(model_.LoadedFormatVariant, 1);
  EXPECT_EQ(model_.FileVersionText, "3.00");
  EXPECT_EQ(model_.PatternWidth, 3);
  EXPECT_EQ(model_.PatternHeight, 2);
  // 55.109 * 0.25404 is about 13.9999, which rounds to 14.
  EXPECT_EQ(model_.FabricCountX, 14);
  EXPECT_EQ(model_.FabricCountY, 14);
  EXPECT_EQ(model_.FabricName, "Zweigart Linen");
  EXPECT_EQ(model_.FabricColorName, "Ivory");
  EXPECT_EQ(model_.Palette[0].Rgb[0], 0xE0F0F0);
  ASSERT_EQ(model_.ColorCount, 2);

  const PaletteEntry& dmc = model_.Palette[1];
  EXPECT_EQ(dmc.BrandCode[0], "DMC");
  EXPECT_EQ(dmc.FlossNumber[0], "310");
  EXPECT_EQ(dmc.FlossName[0], "Black");
  EXPECT_EQ(dmc.LineDescription[0], "DMC Stranded Cotton");
  // The stored word 0x4E41 lies 0x41 = 65 above the base 0x4E00.
  EXPECT_EQ(dmc.SymbolCode, 65);
  EXPECT_EQ(dmc.SymbolFont, "Arial");
  EXPECT_EQ(dmc.StrandsByKind, model_.Palette[0].StrandsByKind);
  EXPECT_EQ(dmc.UsageFlags, kUsedByCells);
  const PaletteEntry& anchor = model_.Palette[2];
  EXPECT_EQ(anchor.BrandCode[0], "ANC");
  EXPECT_EQ(anchor.FlossName[0], "Black");
  EXPECT_EQ(anchor.Rgb[0], 0x102030);
  EXPECT_EQ(anchor.SymbolCode, 66);
  // Colour 2 is used by cell (2, 1) and by the only back stitch; colour 1 is used by cells alone.
  EXPECT_EQ(anchor.UsageFlags, kUsedByCells | kUsedByBackStitches);

  EXPECT_EQ(model_.Grid.Get(1, 1), (StitchCell{1, 1, 1, 1, 0}));
  EXPECT_EQ(model_.Grid.Get(2, 1), (StitchCell{2, 2, 2, 2, 0}));
  EXPECT_EQ(model_.Grid.Get(1, 2), StitchCell{});
  EXPECT_EQ(model_.Grid.Get(3, 2), (StitchCell{1, 1, 1, 1, 0}));  // the high byte is not used

  ASSERT_EQ(model_.BackStitchCount(), 1);
  // The initialiser order differs from the stored record: the points 0,0 and 2,2 appear here as 0,
  // 2, 0, 2, followed by the colour.
  EXPECT_EQ(model_.BackStitches[1], (BackStitch{0, 2, 0, 2, 2, 0}));
  ASSERT_EQ(model_.ShapeMarkCount(), 1);
  EXPECT_EQ(model_.ShapeMarks[1], (ShapeMark{1, 3, 1, 3, 0, 1}));
  ASSERT_EQ(model_.ColorBlockCount(), 1);
  const ColorBlock& block = model_.ColorBlocks[1];
  EXPECT_EQ(block.Name, "Sky");
  EXPECT_EQ(block.BlockColor, 0xFF0000);
  // Keeps the stored text length, and "Blue part" has 9 characters.
  EXPECT_EQ(block.ReservedWord, 9);
  EXPECT_EQ(block.ReservedText, "Blue part");
  EXPECT_EQ(block.X1, 0);
  EXPECT_EQ(block.Y1, 0);
  EXPECT_EQ(block.X2, 6);
  EXPECT_EQ(block.Y2, 4);
}

// The mark must match in full and in case, and a scan-only read checks it too.
TEST_F(StitchCraftReader, ProductMarks) {
  SccTestFile f = SmallFile();
  for (const char* mark : {"StitchCraft", "CraftedSoftware"}) {
    f.Mark = mark;
    EXPECT_TRUE(Read(f.Build())) << mark;
  }
  for (const char* mark : {"Stitchcraft", "StitchCraft2", "", "Crafted Software"}) {
    f.Mark = mark;
    EXPECT_FALSE(Read(f.Build())) << mark;
    EXPECT_FALSE(ReadIn(f.Build(), true, false)) << mark;
  }
}

// Scan-only ends once the version is known, so a wrong kind field goes unnoticed there and the
// palette stays empty. A whole read accepts "SCCX", so what follows the first three letters does
// not matter.
TEST_F(StitchCraftReader, KindFieldIsReadOnlyBeyondScanOnly) {
  SccTestFile f = SmallFile();
  f.Kind = "XYZ File";
  EXPECT_FALSE(Read(f.Build()));
  ASSERT_TRUE(ReadIn(f.Build(), true, false));
  EXPECT_EQ(model_.FileVersionText, "3.00");
  EXPECT_EQ(model_.ColorCount, 0);
  f.Kind = "SCCX";
  EXPECT_TRUE(Read(f.Build()));
}

TEST_F(StitchCraftReader, Versions) {
  SccTestFile f = SmallFile();
  // An unlisted version is recognised and nothing is read.
  f.VersionField = "Version 3.10";
  ASSERT_TRUE(Read(f.Build()));
  EXPECT_EQ(model_.FileVersionText, "3.10");
  // The expected dump comes from an empty pattern with only the version set, so any other dumped
  // field the reader touched would show up.
  EXPECT_EQ(DumpPattern(model_), [] {
    PatternModel empty = ModelBuilder().Build();
    empty.FileVersionText = "3.10";
    return DumpPattern(empty);
  }());
  // A field without a blank is the version itself.
  f.VersionField = "4.0.0.5";
  ASSERT_TRUE(Read(f.Build()));
  EXPECT_EQ(model_.FileVersionText, "4.0.0.5");
  EXPECT_EQ(model_.ColorCount, 2);
  // The word before the blanks and the number of blanks make no difference; the version is what
  // follows them.
  for (const char* field : {"Version  3.30.02", "Ver 3.30.10", "V   3.00"}) {
    f.VersionField = field;
    ASSERT_TRUE(Read(f.Build())) << field;
    EXPECT_EQ(model_.ColorCount, 2) << field;
  }
  // Versions are compared as text, so "3.0" is not the listed "3.00" and no colours are read.
  f.VersionField = "Version 3.0";
  ASSERT_TRUE(Read(f.Build()));
  EXPECT_EQ(model_.ColorCount, 0);
}

TEST_F(StitchCraftReader, SizeOnlyStopsAfterTheSizeWithoutCheckingIt) {
  SccTestFile f = SmallFile();
  ASSERT_TRUE(ReadIn(f.Build(), false, true));
  EXPECT_EQ(model_.PatternWidth, 3);
  EXPECT_EQ(model_.PatternHeight, 2);
  EXPECT_EQ(model_.ColorCount, 0);
  // A width of 0 passes in size-only mode, which returns before the size check, while a whole read
  // of the same bytes fails.
  f.Width = 0;
  f.Grid.clear();
  EXPECT_TRUE(ReadIn(f.Build(), false, true));
  EXPECT_FALSE(Read(f.Build()));
}

TEST_F(StitchCraftReader, ShapeCodes) {
  SccTestFile f = SmallFile();
  f.ShapeMarks = {{912, 0, 0, 1, 1}, {913, 0, 0, 1, 1}, {914, 0, 0, 1, 1}, {0, 0, 0, 1, 1}, {1000, 0, 0, 1, 1}};
  ASSERT_TRUE(Read(f.Build()));
  ASSERT_EQ(model_.ShapeMarkCount(), 5);
  // Codes 912 and 913 give kind 1; every other code tried here, 0 included, gives kind 2.
  const int kinds[] = {1, 1, 2, 2, 2};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(model_.ShapeMarks[i].ShapeKind, kinds[i - 1]) << i;
}

TEST_F(StitchCraftReader, GridValueKeepsItsLowByte) {
  SccTestFile f = SmallFile();
  // The value 0x0105 keeps 5, so the palette must have five colours for it to name one.
  f.Colors.resize(5, {1, 1, "310", 0, 0x4E41});
  f.Cell(2, 2, 0x0105);
  ASSERT_TRUE(Read(f.Build()));
  EXPECT_EQ(model_.Grid.Get(2, 2), (StitchCell{5, 5, 5, 5, 0}));
  EXPECT_EQ(model_.Palette[5].UsageFlags, kUsedByCells);
  EXPECT_EQ(model_.Palette[3].UsageFlags, 0);
}

TEST_F(StitchCraftReader, BlockTextsFollowOneAnother) {
  SccTestFile f = SmallFile();
  f.Blocks = {Block("A", 1, 0, 0, 1, 1, ""), Block("B", 2, 0, 0, 1, 1, "second"), Block("C", 3, 0, 0, 1, 1, "x\0\0")};
  // The literal above ends at its first zero when it becomes a string, so the three bytes are set
  // here with an explicit length.
  f.Blocks[2].Text = std::string("x\0\0", 3);
  ASSERT_TRUE(Read(f.Build()));
  ASSERT_EQ(model_.ColorBlockCount(), 3);
  EXPECT_EQ(model_.ColorBlocks[1].ReservedText, "");
  EXPECT_EQ(model_.ColorBlocks[1].BlockColor, 0x000000);
  EXPECT_EQ(model_.ColorBlocks[2].ReservedText, "second");
  EXPECT_EQ(model_.ColorBlocks[2].BlockColor, 0x0000FF);
  EXPECT_EQ(model_.ColorBlocks[3].ReservedText, "x");
  // The text is cut at the first zero byte, but the stored length stays 3.
  EXPECT_EQ(model_.ColorBlocks[3].ReservedWord, 3);
  EXPECT_EQ(model_.ColorBlocks[3].BlockColor, 0x00FF00);
}

TEST_F(StitchCraftReader, BlockColourCodesOutsideOneToFourFail) {
  SccTestFile f = SmallFile();
  // The values just outside the range 1 to 4 and the largest byte; a code without a colour fails
  // the whole read.
  for (int code : {0, 5, 255}) {
    f.Blocks[0].ColorCode = static_cast<std::uint8_t>(code);
    EXPECT_FALSE(Read(f.Build())) << code;
  }
}

TEST_F(StitchCraftReader, NegativeBlockTextLengthFails) {
  SccTestFile f = SmallFile();
  f.Blocks[0].Text = "";
  f.Blocks[0].TextLength = -1;
  EXPECT_FALSE(Read(f.Build()));
}

TEST_F(StitchCraftReader, ReservedBytesAndTrailingDataAreNotRead) {
  SccTestFile f = SmallFile();
  // Two zeros, a single other byte and zeros followed by text: none of them changes the result, so
  // a missing or odd tail is no error.
  for (const std::string& tail : {std::string(2, '\0'), std::string("\x01"), std::string(2, '\0') + "whatever"}) {
    f.Tail = tail;
    ASSERT_TRUE(Read(f.Build())) << tail.size();
    EXPECT_EQ(model_.ColorBlocks[1].ReservedText, "Blue part");
  }
}

TEST_F(StitchCraftReader, ExtraRecordsArePassedOver) {
  SccTestFile f = SmallFile();
  // Puts 3 * 16 = 48 zero bytes between the marks and the blocks. If the reader did not step over
  // them, the block name would come from the wrong place.
  f.ExtraRecords = 3;
  ASSERT_TRUE(Read(f.Build()));
  EXPECT_EQ(model_.CraftExtraRecordCount, 3);
  EXPECT_EQ(model_.ColorBlocks[1].Name, "Sky");
}

TEST_F(StitchCraftReader, FabricCounts) {
  SccTestFile f = SmallFile();
  struct Case {
    float stored;
    int per_inch;
  };
  // Stitches per 10 cm x 0.25404, to the nearest: 70.86 gives 18.0013, 51.17 12.9992.
  for (const Case& c : {Case{55.109f, 14}, Case{70.86f, 18}, Case{51.17f, 13}, Case{43.3f, 11}, Case{1.97f, 1}}) {
    f.FabricAcross = c.stored;
    f.FabricDown = c.stored * 2;
    ASSERT_TRUE(Read(f.Build())) << c.stored;
    EXPECT_EQ(model_.FabricCountX, c.per_inch) << c.stored;
  }
  // A count of 0 becomes 13 at the size check that ends every read.
  f.FabricAcross = 0;
  // -4 * 0.25404 is about -1.02, so a negative count ends up at 13 as well.
  f.FabricDown = -4;
  ASSERT_TRUE(Read(f.Build()));
  EXPECT_EQ(model_.FabricCountX, 13);
  EXPECT_EQ(model_.FabricCountY, 13);
  // A count beyond 16 bits fails the read.
  for (float stored : {1e6f, -1e6f, std::numeric_limits<float>::quiet_NaN()}) {
    // 1e6 gives 254040, far above 32767. NaN has no integer value at all and must fail in the same
    // way.
    f.FabricAcross = stored;
    EXPECT_FALSE(Read(f.Build())) << stored;
  }
}

TEST_F(StitchCraftReader, SizeIsCheckedAtTheEndOfEveryRead) {
  SccTestFile f = SmallFile();
  // Without given values the builder writes a 0 for each cell of whatever size is set, so the grid
  // always fits the header. The widest chart accepted is 4000 and 4001 is refused.
  f.Grid.clear();
  f.Width = 4001;
  f.Height = 1;
  EXPECT_FALSE(Read(f.Build()));
  f.Width = -3;
  EXPECT_FALSE(Read(f.Build()));
  f.Width = 0;
  EXPECT_FALSE(Read(f.Build()));
  f.Width = 4000;
  EXPECT_TRUE(Read(f.Build()));
  // The same with the reserved bytes after the texts.
  f.Tail = std::string(2, '\0');
  EXPECT_TRUE(Read(f.Build()));
  // The size check must not depend on whether bytes follow the texts.
  f.Width = 0;
  EXPECT_FALSE(Read(f.Build()));
}

TEST_F(StitchCraftReader, SymbolWordsFarBelowTheBaseGiveTheLowestCode) {
  SccTestFile f = SmallFile();
  f.Colors[0].Symbol = 0x8000;
  // As a signed word this is -12801, and taking off the base 0x4E00 = 19968 gives -32769, one
  // below what 16 bits can hold. Wrapped round, it would become a large positive code.
  f.Colors[1].Symbol = 0xCDFF;
  ASSERT_TRUE(Read(f.Build()));
  EXPECT_EQ(model_.Palette[1].SymbolCode, 33);
  EXPECT_EQ(model_.Palette[2].SymbolCode, 33);
}

TEST_F(StitchCraftReader, HostileCountsAndOffsetsFail) {
  // The unpatched bytes must read first; otherwise the failures below could have another cause.
  const std::string good = SmallFile().Build();
  ASSERT_TRUE(Read(good));
  struct Patch {
    const char* what;
    std::size_t offset;
    std::int32_t value;
    // Chooses a four-byte patch for the offsets and a two-byte one for the counts and the width.
    bool is_long;
  };
  // The numbers are the places where Build stores each field. Negative counts must be refused
  // rather than taken as nothing to read, and large ones ask for more bytes than the file has. A
  // width of 4000 is allowed in itself, but with height 2 it needs 16000 grid bytes, which are not
  // there.
  const Patch patches[] = {
      {"negative back stitches", 56, -1, false},
      {"back stitches past the end", 56, 32767, false},
      {"negative colours", 80, -1, false},
      {"256 colours", 80, 256, false},
      {"colours past the end", 80, 255, false},
      {"negative extra records", 90, -5, false},
      {"extra records past the end", 90, 32767, false},
      {"negative marks", 92, -1, false},
      {"marks past the end", 92, 32767, false},
      {"negative blocks", 94, -1, false},
      {"blocks past the end", 94, 32767, false},
      {"grid past the end", 172, static_cast<std::int32_t>(good.size()), true},
      {"negative grid offset", 172, -1, true},
      {"colour offset past the file", 180, 0x7FFFFFFF, true},
      {"negative colour offset", 180, -100, true},
      {"back-stitch offset past the file", 188, static_cast<std::int32_t>(good.size() + 1), true},
      {"huge grid for the bytes", 52, 4000, false},
  };
  for (const Patch& p : patches) {
    std::string bytes = good;
    if (p.is_long) {
      PatchLong(bytes, p.offset, p.value);
    } else {
      PatchShort(bytes, p.offset, static_cast<std::int16_t>(p.value));
    }
    EXPECT_FALSE(Read(bytes)) << p.what;
  }
}

TEST_F(StitchCraftReader, BlockTextLongerThanTheFileFails) {
  SccTestFile f = SmallFile();
  // The text itself has 9 bytes and ends the file, so the stored length reaches far past the end.
  f.Blocks[0].TextLength = 32767;
  EXPECT_FALSE(Read(f.Build()));
}

TEST_F(StitchCraftReader, EveryTruncationFailsCleanly) {
  SccTestFile f = SmallFile();
  const std::string bytes = f.Build();
  // The file has no tail, so its last byte belongs to the block text and even a cut of one byte
  // must fail.
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    const std::string cut = bytes.substr(0, size);
    EXPECT_FALSE(Read(cut)) << size;
    // Scan-only needs only the two first fields.
    EXPECT_EQ(ReadIn(cut, true, false), size >= 32) << size;
  }
  EXPECT_TRUE(Read(bytes));
}

}  // namespace
