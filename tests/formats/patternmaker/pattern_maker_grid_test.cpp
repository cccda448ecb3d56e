/*
 * Checks how the reader turns grid bytes into stitch cells, from the bare 16-bit codes of 4.07 to
 * the scrambled blocks of 4.12 and 5.x. A test fills a PatternMakerFile, has it encoded to bytes
 * and passes these through ReadPatternBytes into a model, whose cells and palette usage flags it
 * then compares. A code holds a colour, a run prefix or a reference to a cell record, and the
 * damaged files break the limits of these. Near the end the scrambler and the descrambler are also
 * run against each other word by word. The global MainState is reset around each test.
 */
#include "formats/patternmaker/pattern_maker_grid.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "formats/patternmaker/pattern_maker_reader.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/pattern_maker_file.h"
#include "model/main_state.h"

namespace {

// The high byte is the major number and the low byte the minor one, so 0x040C is 4.12 and 0x050F
// is 5.15. Three layouts are covered: bare codes in 4.07, blocks of 16-bit codes in 4.12 and
// blocks of 32-bit words in 5.x.
constexpr std::uint16_t k407 = 0x0407;
constexpr std::uint16_t k412 = 0x040C;
constexpr std::uint16_t k515 = 0x050F;
constexpr std::uint16_t k516 = 0x0510;

class PatternMakerGridTest : public ::testing::Test {
 protected:
  // The reader obeys modes kept in MainState, such as scan only and size only. One left on by
  // another test would end the read before the grid.
  void SetUp() override { MainState() = MainWindowState{}; }
  void TearDown() override { MainState() = MainWindowState{}; }

  // Sets the size but no codes. A test then adds GridCodes for bare grids or GridBlocks for the
  // later versions, row by row from the top left.
  static PatternMakerFile Grid(std::uint16_t version, int width, int height) {
    PatternMakerFile f;
    f.Version = version;
    f.Width = static_cast<std::int16_t>(width);
    f.Height = static_cast<std::int16_t>(height);
    return f;
  }
  static bool Read(const PatternMakerFile& f, PatternModel& m) {
    const std::string bytes = f.Bytes();
    return ReadPatternBytes(m, bytes, ReadPatternMakerContent);
  }
  // A failed read is reported without stopping the test, so the model comes back either way and
  // later cell checks may fail too.
  static PatternModel MustRead(const PatternMakerFile& f) {
    PatternModel m = ModelBuilder().Build();
    EXPECT_TRUE(Read(f, m));
    return m;
  }
  // EXPECT_FALSE(Fails(f)) is how a test states that a borderline file is still accepted.
  static bool Fails(const PatternMakerFile& f) {
    PatternModel m = ModelBuilder().Build();
    return !Read(f, m);
  }
  // One colour on all four quarters and no petite flags. The argument is the palette number, one
  // above the stored colour byte: code 0x0004 gives Full(5).
  static StitchCell Full(std::uint8_t c) { return {c, c, c, c, 0}; }
};

TEST_F(PatternMakerGridTest, PlainCodes) {
  PatternMakerFile f = Grid(k407, 3, 2);
  // The low byte plus one is the palette number, provided bits 8 to 11 are zero; otherwise the
  // cell is empty. 0x00FF gives 255 + 1, which wraps to 0 in a byte.
  f.GridCodes = {0x0004, 0x00FF, 0x0F00,  //
                 0x7004, 0x0B01, 0x0100};
  const PatternModel m = MustRead(f);
  EXPECT_EQ(m.Grid.Get(1, 1), Full(5));
  EXPECT_TRUE(m.Grid.Get(2, 1).IsEmpty());  // colour 0
  EXPECT_TRUE(m.Grid.Get(3, 1).IsEmpty());
  EXPECT_EQ(m.Grid.Get(1, 2), Full(5));  // bits 12 to 14 play no part
  EXPECT_TRUE(m.Grid.Get(2, 2).IsEmpty());
  EXPECT_TRUE(m.Grid.Get(3, 2).IsEmpty());
  // Empty cells are written as colour 0, which marks entry 0 as used. Entry 2 stays unmarked
  // because the low byte of 0x0B01 is not taken as a colour.
  EXPECT_EQ(m.Palette[0].UsageFlags, kUsedByCells);
  EXPECT_EQ(m.Palette[5].UsageFlags, kUsedByCells);
  EXPECT_EQ(m.Palette[2].UsageFlags, 0);
  // The plain grids of version 3 read the same way.
  f.Version = 0x0306;
  EXPECT_EQ(MustRead(f).Grid.Get(1, 2), Full(5));
}

TEST_F(PatternMakerGridTest, ReferenceGivesTheRecordsStitches) {
  PatternMakerFile f = Grid(k407, 2, 1);
  // Bit 15 makes a code a reference and the bits below it are a record number counted from 0: the
  // first cell takes record 3, the second record 0.
  f.GridCodes = {0x8003, 0x8000};
  // A record is a flag word and six colour bytes. Bits 0 and 1 are half stitches over quarters 0
  // and 3 or 1 and 2; bits 2 to 5 are single quarters. In 0x0106, bit 1 picks byte 1, so 4 becomes
  // colour 5 on two quarters, while bits 2 and 8 share byte 2, so 6 becomes colour 7.
  f.CellRecords = {{0x003F, {0, 1, 2, 3, 4, 5}}, {}, {}, {0x0106, {9, 4, 6, 9, 9, 9}}};
  const PatternModel m = MustRead(f);
  // Half stitch on quarters 1 and 2, then quarter 0 as a petite stitch.
  EXPECT_EQ(m.Grid.Get(1, 1), (StitchCell{7, 5, 5, 0, 1}));
  // Later rows override earlier ones: the half stitches, then every quarter.
  EXPECT_EQ(m.Grid.Get(2, 1), (StitchCell{3, 5, 4, 6, 0}));
  EXPECT_EQ(m.Palette[7].UsageFlags, kUsedByCells);
  EXPECT_EQ(m.Palette[10].UsageFlags, 0);  // a colour byte that no flag uses
}

TEST_F(PatternMakerGridTest, PetiteFlagsOfEveryQuarter) {
  PatternMakerFile f = Grid(k516, 1, 1);
  f.GridBlocks = {{ReferenceWord(0)}};
  // Bits 8 to 11 use colour bytes 2 to 5 but fill quarters 0, 2, 1 and 3 in that order, so 1, 2,
  // 3, 4 come out as 2, 4, 3, 5. The cell's last field has one bit for each quarter: 15 is all
  // four.
  f.CellRecords = {{0x0F00, {0, 0, 1, 2, 3, 4}}};
  EXPECT_EQ(MustRead(f).Grid.Get(1, 1), (StitchCell{2, 4, 3, 5, 15}));
  f.CellRecords = {{0x0A00, {0, 0, 1, 2, 3, 4}}};  // bits 9 and 11: quarters 2 and 3
  EXPECT_EQ(MustRead(f).Grid.Get(1, 1), (StitchCell{0, 0, 3, 5, 4 | 8}));
}

TEST_F(PatternMakerGridTest, RecordsAreFoundWhateverTheirOrder) {
  // Records numbered in row order, looked up column by column.
  PatternMakerFile f = Grid(k407, 3, 2);
  f.GridCodes = {0x8000, 0x8001, 0x8002, 0x8003, 0x8004, 0x8005};
  // Record i colours quarter 0 with byte i, so the result names the record used: cell 2,2 must
  // take record 4 and show colour 5.
  for (std::uint8_t i = 0; i < 6; ++i) f.CellRecords.push_back({0x0004, {0, 0, i, 0, 0, 0}});
  const PatternModel m = MustRead(f);
  for (int y = 1; y <= 2; ++y)
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(m.Grid.Get(x, y).TopLeft, (y - 1) * 3 + x) << x << ',' << y;
}

TEST_F(PatternMakerGridTest, MissingRecordsLeaveTheCellEmpty) {
  // No records at all, and a number at or beyond the count.
  PatternMakerFile none = Grid(k407, 2, 1);
  none.GridCodes = {0x8000, 0x0001};
  PatternModel m = MustRead(none);
  EXPECT_TRUE(m.Grid.Get(1, 1).IsEmpty());
  EXPECT_EQ(m.Grid.Get(2, 1), Full(2));

  PatternMakerFile beyond = Grid(k516, 3, 1);
  // With a single record only number 0 exists: 1 equals the count, and 0x7FFF is the largest
  // number that fifteen bits hold.
  beyond.GridBlocks = {{ReferenceWord(1), ReferenceWord(0), ReferenceWord(0x7FFF)}};
  beyond.CellRecords = {{0x0001, {4, 0, 0, 0, 0, 0}}};
  beyond.Objects = {PatternMakerObject::Knot(1, 1, 0)};  // read right after the records
  m = MustRead(beyond);
  EXPECT_TRUE(m.Grid.Get(1, 1).IsEmpty());
  EXPECT_EQ(m.Grid.Get(2, 1), (StitchCell{5, 0, 0, 5, 0}));
  EXPECT_TRUE(m.Grid.Get(3, 1).IsEmpty());
  EXPECT_EQ(m.KnotCount(), 1);
}

TEST_F(PatternMakerGridTest, DamagedRecordsFail) {
  PatternMakerFile f = Grid(k407, 1, 1);
  f.GridCodes = {0x8000};
  // Only colour bytes picked by a flag are checked: bit 0 picks byte 0 and bit 1 picks byte 1. The
  // highest usable byte is 254, for palette entry 255.
  f.CellRecords = {{0x0001, {255, 0, 0, 0, 0, 0}}};
  EXPECT_TRUE(Fails(f));  // colour 256
  f.CellRecords = {{0x0002, {255, 0, 0, 0, 0, 0}}};
  EXPECT_FALSE(Fails(f));  // the 255 is not used
  f.CellRecords = {{0x0001, {254, 0, 0, 0, 0, 0}}};
  EXPECT_EQ(MustRead(f).Grid.Get(1, 1).TopLeft, 255);
  // The record is still the one just read with success, so the count alone makes these reads fail.
  for (std::int32_t count : {-1, 2, 30000}) {
    f.ExtraRecordCount = count;
    EXPECT_TRUE(Fails(f)) << count;
  }
  // A record count with no reference still needs its records.
  PatternMakerFile plain = Grid(k516, 1, 1);
  plain.GridBlocks = {{CodeWord(0)}};
  plain.ExtraRecordCount = 0x10000;
  EXPECT_TRUE(Fails(plain));
}

TEST_F(PatternMakerGridTest, WordOf412CarriesTwoCodes) {
  PatternMakerFile f = Grid(k412, 4, 1);
  f.GridKey = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
  // Bit 14 marks a run prefix, which fills no cell itself. 0x4003 asks for three cells, 0x0001
  // fills them with colour 2, and 0x0F00 leaves the fourth empty.
  f.GridBlocks = {{0x4003, 0x0001, 0x0F00}};  // one word and a last Int16
  const PatternModel m = MustRead(f);
  for (int x = 1; x <= 3; ++x) EXPECT_EQ(m.Grid.Get(x, 1), Full(2)) << x;
  EXPECT_TRUE(m.Grid.Get(4, 1).IsEmpty());
  EXPECT_EQ(m.Palette[0].UsageFlags, kUsedByCells);  // colour 0 was written
}

TEST_F(PatternMakerGridTest, ReferencesInEitherHalfOf412Words) {
  PatternMakerFile f = Grid(k412, 4, 1);
  f.GridKey = {5, 6, 7, 8};
  // The first word pairs a reference with a code and the second a code with a reference, so both
  // halves must be tested for bit 15.
  f.GridBlocks = {{0x8001, 0x0000, 0x0002, 0x8000}};
  f.CellRecords = {{0x0004, {0, 0, 7, 0, 0, 0}}, {0x0008, {0, 0, 0, 8, 0, 0}}};
  const PatternModel m = MustRead(f);
  EXPECT_EQ(m.Grid.Get(1, 1), (StitchCell{0, 0, 9, 0, 0}));
  EXPECT_EQ(m.Grid.Get(2, 1), Full(1));
  EXPECT_EQ(m.Grid.Get(3, 1), Full(3));
  EXPECT_EQ(m.Grid.Get(4, 1), (StitchCell{8, 0, 0, 0, 0}));
}

TEST_F(PatternMakerGridTest, BlockCountOfThreeIsAWordAndAnInt16) {
  PatternMakerFile f = Grid(k412, 3, 2);
  f.GridKey = {-7, 99, -1000, 3};
  f.GridBlocks = {{0x0000, 0x0001, 0x0002}, {0x0003, 0x0004, 0x0005}};
  const std::string blocks = ScrambledGridBlocks(k412, f.GridKey, f.GridBlocks);
  // Each block takes 4 bytes for its count, 4 for a word of two codes and 2 for the odd third
  // code: 10 bytes, and 20 for both.
  EXPECT_EQ(blocks.size(), 2 * (4 + 4 + 2));
  const PatternModel m = MustRead(f);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(m.Grid.Get(i % 3 + 1, i / 3 + 1), Full(static_cast<std::uint8_t>(i + 1))) << i;
}

TEST_F(PatternMakerGridTest, HighHalfOf5xWords) {
  PatternMakerFile f = Grid(k515, 4, 1);
  f.GridKey = {0x1234, 0x5678, 0x9ABC, 0xDEF0};
  // The code sits in the upper half of the word. The second argument fills the lower half, which
  // must not affect the cell, whether it is 0x0005 or 0xFFFF.
  f.GridBlocks = {{CodeWord(0x0F00, 0x0005), CodeWord(6, 0xFFFF), ReferenceWord(2, 0x0006), CodeWord(0x4000, 7)}};
  f.GridBlocks.push_back({CodeWord(0x0000)});  // a run prefix of 0 is one cell
  f.CellRecords = {{}, {}, {0x0010, {0, 0, 0, 0, 3, 0}}};
  const PatternModel m = MustRead(f);
  EXPECT_TRUE(m.Grid.Get(1, 1).IsEmpty());
  EXPECT_EQ(m.Grid.Get(2, 1), Full(7));
  EXPECT_EQ(m.Grid.Get(3, 1), (StitchCell{0, 4, 0, 0, 0}));
  EXPECT_EQ(m.Grid.Get(4, 1), Full(1));
}

TEST_F(PatternMakerGridTest, RunsCrossRowsAndStopAtTheLastCell) {
  PatternMakerFile f = Grid(k516, 3, 3);
  // Cells are counted through the whole grid, so the run of 5 fills row 1 and two cells of row 2.
  // The empty block adds nothing, and the last run brings the sum to 5 + 4 = 9.
  f.GridBlocks = {{CodeWord(0x4005), CodeWord(1)}, {}, {CodeWord(0x4004), CodeWord(0x0F00)}};
  const PatternModel m = MustRead(f);
  for (int i = 0; i < 9; ++i) {
    const StitchCell cell = m.Grid.Get(i % 3 + 1, i / 3 + 1);
    if (i < 5) {
      EXPECT_EQ(cell, Full(2)) << i;
    } else {
      EXPECT_TRUE(cell.IsEmpty()) << i;
    }
  }
  // One cell too many, in a run or in a code after the last cell.
  f.GridBlocks = {{CodeWord(0x4005), CodeWord(1)}, {CodeWord(0x4005), CodeWord(0x0F00)}};
  // The runs come to 5 + 5 = 10 cells for a grid of nine; codes for empty cells count towards the
  // limit too.
  EXPECT_TRUE(Fails(f));
  f.GridBlocks = {{CodeWord(0x4009), CodeWord(1), CodeWord(2)}};
  EXPECT_TRUE(Fails(f));
  f.GridBlocks = {{CodeWord(0x4009), CodeWord(1), ReferenceWord(0)}};
  EXPECT_TRUE(Fails(f));
  // A run prefix after the last cell writes nothing.
  f.GridBlocks = {{CodeWord(0x4009), CodeWord(1), CodeWord(0x4001)}};
  EXPECT_FALSE(Fails(f));
  // Blocks that end before the grid's cells.
  f.GridBlocks = {{CodeWord(0x4008), CodeWord(1)}};
  // Eight of nine cells are given. A short grid is an error and is not filled up with empty cells.
  EXPECT_TRUE(Fails(f));
}

TEST_F(PatternMakerGridTest, ScrambledColour255Fails) {
  PatternMakerFile f = Grid(k516, 2, 1);
  // In a block 0xFF is refused as colour 256, whereas the bare codes of 4.07 let it wrap to 0.
  // 0xFE is the last valid colour, 254 + 1 = 255.
  f.GridBlocks = {{CodeWord(0x00FE), CodeWord(0x00FF)}};
  EXPECT_TRUE(Fails(f));
  f.GridBlocks = {{CodeWord(0x00FE), CodeWord(0x0FFF)}};  // empty: the low byte is not a colour
  EXPECT_EQ(MustRead(f).Grid.Get(1, 1), Full(255));
  PatternMakerFile g = Grid(k412, 2, 1);
  g.GridBlocks = {{0x00FF, 0x0000}};
  EXPECT_TRUE(Fails(g));
}

TEST_F(PatternMakerGridTest, DamagedBlocksFail) {
  PatternMakerFile f = Grid(k516, 2, 1);
  f.GridBlocks = {{CodeWord(1), CodeWord(2)}};
  std::string bytes = f.Bytes();
  // Sixteen bytes of key words come between the head and the first block count. The assertion
  // confirms the offset before the count is overwritten.
  const std::size_t block = f.Head().size() + 16;
  ASSERT_EQ(bytes.substr(block, 4), ByteBuilder().I32(2).Data());
  // 0x40000000 words of four bytes make 2^32 bytes, which is 0 in 32 bits, so a size check in
  // 32-bit arithmetic would miss it.
  for (std::int32_t n : {-1, INT_MIN, 3, 0x40000000, INT_MAX}) {
    std::string damaged = bytes;
    damaged.replace(block, 4, ByteBuilder().I32(n).Data());
    PatternModel m = ModelBuilder().Build();
    EXPECT_FALSE(ReadPatternBytes(m, damaged, ReadPatternMakerContent)) << n;
  }
  // A grid too large for the bytes left is refused before it is allocated.
  PatternMakerFile large = Grid(k516, 4000, 4000);
  // 16383 is the longest run that fourteen bits can state, a small part of the 16,000,000 cells
  // asked for.
  large.GridBlocks = {{CodeWord(0x4000 | 16383), CodeWord(1)}};
  PatternModel m = ModelBuilder().Build();
  EXPECT_FALSE(Read(large, m));
  EXPECT_EQ(m.Grid.Width(), 0);
  PatternMakerFile plain = Grid(k407, 4000, 4000);
  plain.GridCodes = {1, 2, 3};
  EXPECT_FALSE(Read(plain, m));
  EXPECT_EQ(m.Grid.Width(), 0);
}

TEST_F(PatternMakerGridTest, ZeroKeyChangesNothing) {
  GridDescrambler zero({0, 0, 0, 0});
  for (std::uint32_t w : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 0x12345678u}) EXPECT_EQ(zero.Next(w), w);
  EXPECT_EQ(ScrambledGridBlocks(k516, {0, 0, 0, 0}, {{1, 2}}), ByteBuilder().I32(2).U32(1).U32(2).Data());
  PatternMakerFile f = Grid(k516, 2, 1);
  f.GridBlocks = {{CodeWord(2), CodeWord(3)}};
  // Offset 16 skips the key words. The block count comes first, then the words, with code 2 stored
  // as 0x00020000.
  EXPECT_EQ(f.Tail().substr(16, 12), ByteBuilder().I32(2).U32(0x00020000).U32(0x00030000).Data());
}

TEST_F(PatternMakerGridTest, EveryKeyUndoesItsScrambling) {
  const std::array<std::int32_t, 4> keys[] = {
      {0x01234567, 0x789ABCDE, 0x0F0F0F0F, 0x7FFFFFFF},
      {-1, -2, -3, -4},
      {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
      {-0x5A5A5A5B, 31, -32, 0x00000001},
  };
  for (const auto& key : keys) {
    // The scrambler takes signed key words and the descrambler unsigned ones; the casts keep all
    // 32 bits, so -1 becomes 0xFFFFFFFF. Both objects serve the whole loop and must be given the
    // words in the same order.
    PatternMakerScrambler scrambler(key);
    GridDescrambler descrambler({static_cast<std::uint32_t>(key[0]), static_cast<std::uint32_t>(key[1]),
                                 static_cast<std::uint32_t>(key[2]), static_cast<std::uint32_t>(key[3])});
    std::uint32_t word = 0x9E3779B9;
    for (int i = 0; i < 1000; ++i, word = word * 1664525u + 1013904223u)
      ASSERT_EQ(descrambler.Next(scrambler.Next(word)), word) << key[0] << " word " << i;
  }
  // And whole grids under negative key words.
  PatternMakerFile f = Grid(k516, 2, 2);
  f.GridKey = {-1, -0x7FFFFFFF, INT_MIN, -0x2468ACE0};
  f.GridBlocks = {{CodeWord(0), CodeWord(1)}, {CodeWord(0x4002), CodeWord(2)}};
  const PatternModel m = MustRead(f);
  EXPECT_EQ(m.Grid.Get(2, 1), Full(2));
  EXPECT_EQ(m.Grid.Get(2, 2), Full(3));
  PatternMakerFile g = Grid(k412, 2, 2);
  g.GridKey = {INT_MIN, -1, -5, -0x0BADF00D};
  // The run prefix ends the first block and its code opens the second, so the run length must
  // outlast the block. If it were dropped, only three of the four cells would be filled and the
  // read would fail.
  g.GridBlocks = {{0x0000, 0x0001, 0x4002}, {0x0002}};
  EXPECT_EQ(MustRead(g).Grid.Get(2, 2), Full(3));
}

}  // namespace
