/*
 * Builds motif, alphabet and library files in memory and checks what the Velmorin readers leave in
 * a pattern model, or that they refuse the bytes. The tests change fields of a sample or default
 * file, turn it into bytes and pass them through the fixture's Read, which reuses one model
 * throughout a test. That model is also how a library's directory reaches a member read: the
 * library has to be read first, and the member reads after it use the entries it left.
 */
#include "formats/velmorin/velmorin_motif_readers.h"

#include <gtest/gtest.h>

#include "formats/reader_table.h"
#include "formats/velmorin/velmorin_back_stitches.h"
#include "kit/byte_builder.h"
#include "kit/dmc_table_builder.h"
#include "velmorin_reader_support.h"
#include "velmorin_test_files.h"

namespace {

class VelmorinMotifReadersTest : public testing::Test {
 protected:
  void SetUp() override { InstallReaderDmcTable(); }
  // The installed table is not part of the fixture object, so an empty one replaces it before
  // later tests run.
  void TearDown() override { DmcTableBuilder().Install(); }
  // Member 0 stands for a file read on its own and empties the directory first, so entries found
  // afterwards come from this read. Other numbers keep the directory of the last library read and
  // are one above the entry's index: member 2 reads LibraryMembers[1].
  bool Read(PatternReadContent content, const std::string& bytes, ReadMode mode = ReadMode::kWhole, int member = 0) {
    if (member != 0) return ReadBytes(content, bytes, pattern_, mode, member);
    pattern_.LibraryMembers.Clear();
    return ReadBytes(content, bytes, pattern_, mode);
  }
  PatternModel pattern_;
};

TEST_F(VelmorinMotifReadersTest, ReadsAMotif) {
  ASSERT_TRUE(Read(ReadVelmorinMotifContent, SampleMotifFile().Bytes()));
  const PatternModel& p = pattern_;
  EXPECT_EQ(p.LoadedFormatVariant, 1);
  EXPECT_EQ(p.PatternWidth, 3);
  EXPECT_EQ(p.PatternHeight, 2);
  EXPECT_EQ(p.FabricColorName, "White");
  EXPECT_EQ(p.FabricName, "Aida");
  EXPECT_EQ(p.Palette[0].Rgb[0], MakeColor(255, 255, 255));  // as the reset left it
  ASSERT_EQ(p.ColorCount, 2);
  EXPECT_EQ(p.Palette[1].FlossNumber[0], "310");
  EXPECT_EQ(p.Palette[2].FlossNumber[0], "Default");
  EXPECT_EQ(p.Palette[2].Rgb[0], MakeColor(102, 102, 102));
  // Every strand count comes from entry 0.
  for (int i = 1; i <= 2; ++i)
    EXPECT_EQ(p.Palette[static_cast<std::size_t>(i)].StrandsByKind, (std::array<std::uint8_t, 7>{2, 2, 2, 2, 2, 1, 1}));
  EXPECT_EQ(p.PatternCopyright, "(c) Anne");
  // Row by row, whatever the order bits say.
  EXPECT_EQ(p.Grid.Get(2, 1), (StitchCell{1, 1, 1, 1, 0}));
  EXPECT_EQ(p.Grid.Get(3, 1), (StitchCell{2, 2, 2, 2, 0}));
  EXPECT_TRUE(p.Grid.Get(1, 2).IsEmpty());
  ASSERT_EQ(p.BackStitchCount(), 1);
  EXPECT_EQ(p.BackStitches[1], (BackStitch{0, 2, 0, 2, 2, 0}));
  EXPECT_EQ(p.Palette[2].UsageFlags, kUsedByCells | kUsedByBackStitches);
}

// Both reads get the same back stitch bytes under another version text. X1 moves from 0 to -2,
// which is one grid line, since model coordinates run two to a grid line. The stitch is kept even
// there.
TEST_F(VelmorinMotifReadersTest, MotifBackStitchOffsetsByVersion) {
  TestMotifFile f = SampleMotifFile();
  f.Version = "1.10";
  ASSERT_TRUE(Read(ReadVelmorinMotifContent, f.Bytes()));
  EXPECT_EQ(pattern_.BackStitches[1].X1, 0);
  f.Version = "1.11";
  ASSERT_TRUE(Read(ReadVelmorinMotifContent, f.Bytes()));
  EXPECT_EQ(pattern_.BackStitches[1].X1, -2);  // outside the chart
}

// True means the file was recognised, not that a pattern was loaded: the scan and the 1.08 file
// both return true with no width set.
TEST_F(VelmorinMotifReadersTest, MotifModes) {
  const std::string bytes = SampleMotifFile().Bytes();
  EXPECT_TRUE(Read(ReadVelmorinMotifContent, bytes, ReadMode::kScanOnly));
  EXPECT_EQ(pattern_.PatternWidth, 0);
  EXPECT_TRUE(Read(ReadVelmorinMotifContent, bytes, ReadMode::kSizeOnly));
  EXPECT_EQ(pattern_.PatternWidth, 3);
  EXPECT_EQ(pattern_.ColorCount, 0);
  EXPECT_EQ(pattern_.Grid.Width(), 0);
  TestMotifFile old = SampleMotifFile();
  old.Version = "1.08";
  EXPECT_TRUE(Read(ReadVelmorinMotifContent, old.Bytes()));
  // The size-only read left 3 here, so 0 shows that the model is reset for an old version too.
  EXPECT_EQ(pattern_.PatternWidth, 0);
  EXPECT_FALSE(Read(ReadVelmorinAlphabetContent, bytes));
  // The refused read has still stored its own version, not the 1.08 of the file before.
  EXPECT_EQ(pattern_.FileVersionText, "1.10");
}

TEST_F(VelmorinMotifReadersTest, MotifFailures) {
  TestMotifFile f = SampleMotifFile();
  f.ColourCount = 256;
  EXPECT_FALSE(Read(ReadVelmorinMotifContent, f.Bytes()));
  f.ColourCount = -2;
  EXPECT_FALSE(Read(ReadVelmorinMotifContent, f.Bytes()));
  f = SampleMotifFile();
  f.BackStitchRecords = 50;
  EXPECT_FALSE(Read(ReadVelmorinMotifContent, f.Bytes()));
  f = SampleMotifFile();
  f.Width = 0;
  EXPECT_FALSE(Read(ReadVelmorinMotifContent, f.Bytes()));
  f.Width = 4001;
  EXPECT_FALSE(Read(ReadVelmorinMotifContent, f.Bytes()));
  const std::string bytes = SampleMotifFile().Bytes();
  // Losing even the last byte must fail, so a motif that ends early is never taken for a complete
  // one.
  for (std::size_t length = 0; length < bytes.size(); ++length)
    EXPECT_FALSE(Read(ReadVelmorinMotifContent, bytes.substr(0, length))) << length;
}

TEST_F(VelmorinMotifReadersTest, AlphabetSizes) {
  TestAlphabetFile f;
  // Letter counts are stored less one: 25 and 0 mean 26 by 1 letters, and at 8 by 8 cells a letter
  // the chart is 208 by 8.
  f.LetterColumnsLess1 = 25;
  f.LetterRowsLess1 = 0;
  f.Codes = {321};
  f.Fabric = 9;
  f.GridFlags = 0x02;  // columns: alphabets follow their order
  // 0x8000 plus n repeats the next word over n cells: 2 cells of colour 1, then 1662 empty ones,
  // together 208 * 8 = 1664. Filled down the columns, the first two are (1, 1) and (1, 2), so (2,
  // 1) must be empty.
  f.Grid = TestWords({0x8002, 0x0001, 0x8000 + 208 * 8 - 2, 0x0000});
  ASSERT_TRUE(Read(ReadVelmorinAlphabetContent, f.Bytes()));
  EXPECT_EQ(pattern_.PatternWidth, 208);
  EXPECT_EQ(pattern_.PatternHeight, 8);
  EXPECT_EQ(pattern_.Grid.Get(1, 2), (StitchCell{1, 1, 1, 1, 0}));
  EXPECT_TRUE(pattern_.Grid.Get(2, 1).IsEmpty());
  EXPECT_EQ(pattern_.FabricColorName, "Ecru");
  EXPECT_EQ(pattern_.Palette[0].Rgb[0], MakeColor(230, 210, 170));
  EXPECT_EQ(pattern_.FabricName, "Aida");
  EXPECT_EQ(pattern_.Palette[1].StrandsByKind, (std::array<std::uint8_t, 7>{2, 2, 2, 2, 2, 1, 1}));

  f.Style = 1;
  // Style 1 makes letters 12 rows high, so one run of 208 * 12 = 2496 cells covers the grid.
  f.Grid = TestWords({0x8000 + 208 * 12, 0x0001});
  ASSERT_TRUE(Read(ReadVelmorinAlphabetContent, f.Bytes()));
  EXPECT_EQ(pattern_.PatternHeight, 12);
  // Read whole in size-only mode too.
  ASSERT_TRUE(Read(ReadVelmorinAlphabetContent, f.Bytes(), ReadMode::kSizeOnly));
  EXPECT_EQ(pattern_.PatternHeight, 12);
  EXPECT_EQ(pattern_.ColorCount, 1);
  f.Fabric = 16;
  EXPECT_FALSE(Read(ReadVelmorinAlphabetContent, f.Bytes()));
}

TEST_F(VelmorinMotifReadersTest, AlphabetBackStitchesCountFromGridLineOne) {
  TestAlphabetFile f;
  f.Codes = {310};
  f.Version = "1.10";
  f.Grid = TestWords({0x8040, 0x0000});
  ByteBuilder back;
  // A stored position of 1 becomes (1 - 1) * 2 = 0, and the end after a delta of 2 becomes (1 - 1
  // + 2) * 2 = 4.
  back.U16(1).I16(1).U16(VelmorinDeltaWord(2, 0)).I16(1);
  f.BackStitchRecords = 1;
  f.BackStitches = back.Data();
  ASSERT_TRUE(Read(ReadVelmorinAlphabetContent, f.Bytes()));
  EXPECT_EQ(pattern_.BackStitches[1], (BackStitch{0, 4, 0, 0, 1, 0}));
}

TEST_F(VelmorinMotifReadersTest, ReadsALibraryAndItsMembers) {
  const std::string bytes = SampleLibraryFile().Bytes();
  ASSERT_TRUE(Read(ReadVelmorinLibraryContent, bytes));
  EXPECT_EQ(pattern_.PatternTitle, "Flowers");
  ASSERT_EQ(pattern_.LibraryMemberCount, 2);
  ASSERT_EQ(pattern_.LibraryMembers.Count(), 2);
  // Starts count from 1, so offset 1000 is listed as 1001; the 500 bytes run up to the second
  // member at offset 1500.
  EXPECT_EQ(pattern_.LibraryMembers[1], (LibraryMember{"Rose", 1001, 500}));
  EXPECT_EQ(pattern_.LibraryMembers[2].Start, 1501);
  EXPECT_EQ(pattern_.LibraryMembers[2].Length, static_cast<std::int32_t>(bytes.size()) - 1500);

  // Member 1 (index 2): its header at 1001, its colour codes from 1129.
  ASSERT_TRUE(Read(ReadVelmorinMotifContent, bytes, ReadMode::kWhole, 2));
  EXPECT_EQ(pattern_.LibraryMemberName, "Rose");
  EXPECT_EQ(pattern_.LibraryMemberStart, 1001);
  EXPECT_EQ(pattern_.PatternWidth, 3);
  EXPECT_EQ(pattern_.Palette[1].FlossNumber[0], "310");
  EXPECT_EQ(pattern_.Grid.Get(3, 1), (StitchCell{2, 2, 2, 2, 0}));
  // The library is not read again, so this also shows that reading Rose left the directory in
  // place.
  ASSERT_TRUE(Read(ReadVelmorinMotifContent, bytes, ReadMode::kWhole, 3));
  EXPECT_EQ(pattern_.LibraryMemberName, "Tulip");
  EXPECT_EQ(pattern_.PatternCopyright, "(c) Anne");

  // The member reader the table names for the container.
  const ExtensionReader* reader = FindReader("MLX");
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->ReadMember, &ReadVelmorinMotif);
}

TEST_F(VelmorinMotifReadersTest, MemberReadsStopAtTheMembersEnd) {
  // The first member's grid needs more bytes than lie before the second.
  TestLibraryFile f = SampleLibraryFile();
  // Members counts from 0 here and from 1 in the model. Of the 140 bytes left to the first member
  // 128 are its header, so 12 remain for everything else.
  f.Members[1].Offset = 1000 + 140;
  const std::string bytes = f.Bytes();
  ASSERT_TRUE(Read(ReadVelmorinLibraryContent, bytes));
  EXPECT_EQ(pattern_.LibraryMembers[1].Length, 140);
  EXPECT_FALSE(Read(ReadVelmorinMotifContent, bytes, ReadMode::kWhole, 2));
}

TEST_F(VelmorinMotifReadersTest, EmptyAndOlderLibraries) {
  TestLibraryFile f;
  ASSERT_TRUE(Read(ReadVelmorinLibraryContent, f.Bytes()));
  EXPECT_EQ(pattern_.LibraryMemberCount, 0);
  EXPECT_EQ(pattern_.LibraryMembers.Count(), 0);
  TestLibraryFile old = SampleLibraryFile();
  old.Version = "1.08";
  EXPECT_TRUE(Read(ReadVelmorinLibraryContent, old.Bytes()));
  // Read emptied the directory beforehand, so 0 means the old library was accepted without adding
  // an entry.
  EXPECT_EQ(pattern_.LibraryMembers.Count(), 0);
  EXPECT_TRUE(Read(ReadVelmorinLibraryContent, SampleLibraryFile().Bytes(), ReadMode::kScanOnly));
  EXPECT_EQ(pattern_.LibraryMembers.Count(), 0);
  TestLibraryFile other = SampleLibraryFile();
  other.Kind = "QUIBEX MCX";
  EXPECT_FALSE(Read(ReadVelmorinLibraryContent, other.Bytes()));
}

TEST_F(VelmorinMotifReadersTest, DirectoryOutOfFileOrder) {
  TestLibraryFile f;
  f.Members = {{3000, "C", SampleMotifFile().Bytes()}, {1000, "A", SampleMotifFile().Bytes()}, {2000, "B", SampleMotifFile().Bytes()}};
  const std::string bytes = f.Bytes();
  ASSERT_TRUE(Read(ReadVelmorinLibraryContent, bytes));
  ASSERT_EQ(pattern_.LibraryMembers.Count(), 3);
  // A length reaches to the nearest higher start, wherever that stands in the directory: A runs
  // from 1000 to 2000 and B from 2000 to 3000, though C is listed first. C has no higher start and
  // takes the rest of the file.
  EXPECT_EQ(pattern_.LibraryMembers[1].Length, static_cast<std::int32_t>(bytes.size()) - 3000);
  EXPECT_EQ(pattern_.LibraryMembers[2].Length, 1000);
  EXPECT_EQ(pattern_.LibraryMembers[3].Length, 1000);
  for (int member = 2; member <= 4; ++member)
    EXPECT_TRUE(Read(ReadVelmorinMotifContent, bytes, ReadMode::kWhole, member)) << member;
  // In file order the lengths reach to the next entry's start.
  f.Members = {{1000, "A", SampleMotifFile().Bytes()}, {1000, "A2", ""}, {2000, "B", SampleMotifFile().Bytes()}};
  ASSERT_TRUE(Read(ReadVelmorinLibraryContent, f.Bytes()));
  // With equal starts the earlier entry gets 1000 - 1000 = 0 bytes and the later one 2000 - 1000 =
  // 1000.
  EXPECT_EQ(pattern_.LibraryMembers[1].Length, 0);
  EXPECT_EQ(pattern_.LibraryMembers[2].Length, 1000);
}

TEST_F(VelmorinMotifReadersTest, DirectoryFailures) {
  TestLibraryFile f = SampleLibraryFile();
  f.MemberCount = -2;
  EXPECT_FALSE(Read(ReadVelmorinLibraryContent, f.Bytes()));
  f.MemberCount = 1000;  // 32000 bytes of directory
  EXPECT_FALSE(Read(ReadVelmorinLibraryContent, f.Bytes()));
  // An offset outside the file lists the member, whose read then fails.
  f = SampleLibraryFile();
  f.Members.push_back({900000, "Far", ""});
  f.Members.push_back({-5, "Before", ""});
  const std::string bytes = f.Bytes();
  ASSERT_TRUE(Read(ReadVelmorinLibraryContent, bytes));
  ASSERT_EQ(pattern_.LibraryMembers.Count(), 4);
  EXPECT_EQ(pattern_.LibraryMembers[3].Start, 900001);
  // Members 4 and 5 are the entries Far and Before; the bad offsets must not keep member 2 from
  // being read.
  EXPECT_FALSE(Read(ReadVelmorinMotifContent, bytes, ReadMode::kWhole, 4));
  EXPECT_FALSE(Read(ReadVelmorinMotifContent, bytes, ReadMode::kWhole, 5));
  EXPECT_TRUE(Read(ReadVelmorinMotifContent, bytes, ReadMode::kWhole, 2));
  const std::string library = SampleLibraryFile().Bytes();
  // The bound is the 128 bytes ahead of the directory plus two entries of 32 bytes; cuts inside
  // the member data are not covered by this check.
  for (std::size_t length = 0; length < 128 + 64; ++length)
    EXPECT_FALSE(Read(ReadVelmorinLibraryContent, library.substr(0, length))) << length;
}

}  // namespace
