// Identification, layout choice, stops and the headers of versions 8 to 10.
#include <gtest/gtest.h>

#include <string>

#include "formats/pcstitch/pcstitch_reader.h"
#include "kit/byte_builder.h"
#include "pcstitch_test_support.h"

namespace {

using PCStitchReader = PCStitchTest;

// The head is 23 bytes long. Most cases put a valid body behind a damaged head, so the head alone
// can be the cause of the refusal.
TEST_F(PCStitchReader, DeclinesFilesWithoutTheHead) {
  const std::string valid = pcs::Build(SmallPattern());
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"22 bytes of the head", "PCStitch 9 Pattern Fil"},
      {"one letter wrong", "PCStitch 9 Pattern Fyle" + valid.substr(23)},
      {"lower case", "pcstitch 9 pattern file" + valid.substr(23)},
      {"blank for the dot", "PCStitch 9 Pattern  ile" + valid.substr(23)},
      {"another kind", "PCStitch 9 Library File" + valid.substr(23)},
  };
  // The full read, the version scan and the size scan share the same condition: without the head
  // none of them succeeds.
  for (const auto& c : cases) {
    EXPECT_FALSE(Read(c.bytes)) << c.what;
    EXPECT_FALSE(ReadScanOnly(c.bytes)) << c.what;
    EXPECT_FALSE(ReadSizeOnly(c.bytes)) << c.what;
  }
}

TEST_F(PCStitchReader, TenthCharacterIsTheVersionInHexadecimal) {
  // Only 5 to 10 have layouts of their own; smaller and larger numbers alike fall back to the
  // version 4 layout.
  EXPECT_EQ(ChoosePCStitchLayout(10), PCStitchLayout::kVersions8To10);
  EXPECT_EQ(ChoosePCStitchLayout(8), PCStitchLayout::kVersions8To10);
  EXPECT_EQ(ChoosePCStitchLayout(7), PCStitchLayout::kVersions5To7);
  EXPECT_EQ(ChoosePCStitchLayout(5), PCStitchLayout::kVersions5To7);
  for (int version : {0, 1, 3, 4, 11, 15}) EXPECT_EQ(ChoosePCStitchLayout(version), PCStitchLayout::kVersion4);

  ASSERT_TRUE(Read(pcs::Build(SmallPattern('A'))));
  // The letter A gives 10. The longer number splits into pairs from the right: 100002 is 10, 00
  // and 02, shown as 10.00.02.
  EXPECT_EQ(pattern_.FileVersionReal, 10);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 3);
  EXPECT_EQ(pattern_.FileVersionNumber, 100002);
  EXPECT_EQ(pattern_.FileVersionText, "10.00.02");
}

TEST_F(PCStitchReader, AHeadOfAnotherLayoutDoesNotFitTheBody) {
  // Only the character at offset 9 changes, so the body no longer matches the layout that the head
  // selects. F is 15 and takes the version 4 layout; x is no hexadecimal digit and must fail as
  // well.
  for (char version : {'7', '5', '4', '0', 'F', 'x'}) {
    std::string bytes = pcs::Build(SmallPattern());
    bytes[9] = version;
    EXPECT_FALSE(Read(bytes)) << version;
  }
  // One byte in front moves the head away from offset 0, where it has to stand.
  EXPECT_FALSE(Read(std::string(1, '\x04') + pcs::Build(SmallPattern())));
}

TEST_F(PCStitchReader, ScanOnlyStopsAfterTheVersion) {
  pcs::Pattern p = SmallPattern('9', 3, 2);
  p.texts[1] = "notes";
  std::string bytes = pcs::Build(p);
  bytes.resize(bytes.size() - 50);  // nothing after the version is read
  ASSERT_TRUE(ReadScanOnly(bytes));
  EXPECT_EQ(pattern_.FileVersionReal, 9);
  EXPECT_EQ(pattern_.FileVersionNumber, 90001);
  EXPECT_EQ(pattern_.FileVersionText, "9.00.01");
  EXPECT_EQ(pattern_.LoadedFormatVariant, 3);
  // The file holds 3 x 2, but the scan ends before the size is reached.
  EXPECT_EQ(pattern_.PatternWidth, 0);
  EXPECT_EQ(pattern_.PatternHeight, 0);
}

TEST_F(PCStitchReader, SizeOnlyStopsAfterTheSizeWithTheNotesUntouched) {
  for (char version : {'8', '9', 'A'}) {
    pcs::Pattern p = SmallPattern(version, 3, 2);
    p.texts[1] = "{\\rtf1 notes}";
    p.notes = {"a text box"};
    ASSERT_TRUE(ReadSizeOnly(pcs::Build(p))) << version;
    EXPECT_EQ(pattern_.PatternWidth, 3) << version;
    EXPECT_EQ(pattern_.PatternHeight, 2) << version;
    EXPECT_EQ(pattern_.FileVersionNumber, p.number) << version;
    EXPECT_EQ(pattern_.FabricCountX, 13) << version;
    // Turning RTF into plain text, adding the text boxes, naming the fabric colour and sizing the
    // grid all belong to the full read, so a size scan leaves their results empty.
    EXPECT_EQ(pattern_.PatternNotes, "") << version;
    EXPECT_EQ(pattern_.FabricColorName, "") << version;
    EXPECT_EQ(pattern_.Grid.Width(), 0) << version;
  }
}

TEST_F(PCStitchReader, HeaderFieldsAndTexts) {
  pcs::Pattern p = SmallPattern('9', 3, 2);
  p.fabric_x = 18;
  p.fabric_y = 16;
  p.texts = {" Aida ", "  plain notes  ", "flowers", "www.example.com", "(c) me", "Author", "Title", "Company"};
  p.fabric_colour = 0xF0FFFF;
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.PatternWidth, 3);
  EXPECT_EQ(pattern_.PatternHeight, 2);
  EXPECT_EQ(pattern_.FabricCountX, 18);
  EXPECT_EQ(pattern_.FabricCountY, 16);
  EXPECT_EQ(pattern_.FabricName, "Aida");
  EXPECT_EQ(pattern_.PatternNotes, "plain notes");
  EXPECT_EQ(pattern_.PatternKeywords, "flowers");
  EXPECT_EQ(pattern_.PatternWebPage, "www.example.com");
  EXPECT_EQ(pattern_.PatternCopyright, "(c) me");
  EXPECT_EQ(pattern_.PatternAuthor, "Author");
  EXPECT_EQ(pattern_.PatternTitle, "Title");
  EXPECT_EQ(pattern_.PatternCompany, "Company");
  // The fabric colour lands in palette entry 0, which is why the colours of the file start at
  // entry 1.
  EXPECT_EQ(pattern_.Palette[0].Rgb[0], 0xF0FFFF);
  EXPECT_EQ(pattern_.FabricColorName, "Off White");
  EXPECT_EQ(pattern_.Grid.Width(), 3);
  EXPECT_EQ(pattern_.Grid.Height(), 2);
}

TEST_F(PCStitchReader, FabricCountsOfZeroBecome13) {
  pcs::Pattern p = SmallPattern();
  p.fabric_x = 0;
  // The replacement covers negative counts too: -4 becomes 13 just as 0 does.
  p.fabric_y = -4;
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.FabricCountX, 13);
  EXPECT_EQ(pattern_.FabricCountY, 13);
}

TEST_F(PCStitchReader, Version10SkipsTheLongerBlockWhenItsFlagIsSet) {
  for (std::int16_t g : {0, -1}) {
    for (char version : {'9', 'A'}) {
      pcs::Pattern p = SmallPattern(version);
      p.g = g;
      // File colour 2 is palette entry 3. Finding it in the run's fourth cell, (2, 2), shows that
      // the skip before the grid ended on the right byte.
      p.block.runs = {OneLayerRun(4, 2, 1)};
      ASSERT_TRUE(Read(pcs::Build(p))) << g << version;
      EXPECT_EQ(pattern_.Grid.Get(2, 2).TopLeft, 3) << g << version;
    }
  }
  // The flag sits where the files of both values first differ.
  std::string bytes = pcs::Build(SmallPattern('A'));
  pcs::Pattern minus_one = SmallPattern('A');
  minus_one.g = -1;
  // Comparing two builds finds the flag without a fixed offset, so the test survives changes to
  // what stands before it.
  const std::size_t at = FirstDifference(bytes, pcs::Build(minus_one));
  for (char g : {1, 2}) {
    bytes[at] = g;
    EXPECT_FALSE(Read(bytes)) << int(g);
  }
}

TEST_F(PCStitchReader, Versions9And10DifferOnlyInTheirHeaderAndTheSkipBeforeTheGrid) {
  pcs::Pattern p = SmallPattern('9', 2, 3);
  // Six cells are filled column by column: four full crosses cover column 1 and the top of column
  // 2, and two half stitches cover the rest.
  p.block.runs = {OneLayerRun(4, 0, 1), OneLayerRun(2, 1, 60)};
  p.colours.emplace_back();
  ASSERT_TRUE(Read(pcs::Build(p)));
  // The grid is copied because the next read fills the same pattern object.
  const StitchGrid nine = pattern_.Grid;
  p.version = 'A';
  p.number = 100001;
  const std::string ten = pcs::Build(p);
  ASSERT_TRUE(Read(ten));
  for (int x = 1; x <= 2; ++x)
    for (int y = 1; y <= 3; ++y) EXPECT_EQ(pattern_.Grid.Get(x, y), nine.Get(x, y)) << x << ',' << y;
  // The version 9 body after a version 10 head misses its skips.
  p.version = '9';
  std::string nine_body = pcs::Build(p);
  nine_body[9] = 'A';
  EXPECT_FALSE(Read(nine_body));
}

TEST_F(PCStitchReader, Version8SubVersions) {
  // The number decides the sub-version, and the cases include the edges: 80028 is still 1, 80203
  // is still 3, and 80204 already 4.
  const struct {
    std::int32_t number;
    int sub_version;
  } cases[] = {{80000, 1}, {80028, 1}, {80100, 2}, {80103, 2}, {80200, 3}, {80203, 3},
               {80204, 4}, {80205, 4}, {80206, 4}, {80300, 5}, {80308, 5}};
  for (const auto& c : cases) {
    pcs::Pattern p = SmallPattern('8', 2, 1);
    p.number = c.number;
    // The values stand for full, half, quarter, petite and three-quarter in this order, and the
    // last one for back stitch. The 8 in sixth place is expected nowhere below.
    p.default_strands = {3, 4, 5, 6, 7, 8, 9};
    // The order is full, half, quarter, petite, three-quarter, back stitch. The 0 for the quarter
    // is below 1, so the fabric's 5 takes its place.
    p.colours[0].strands = {1, 2, 0, 3, 4, 6};
    p.notes = {"first", "second"};
    p.note_length = 5;
    p.colours[0].note_count = 2;
    p.block.runs = {OneLayerRun(2, 0, 1)};
    ASSERT_TRUE(Read(pcs::Build(p))) << c.number;
    EXPECT_EQ(pattern_.LoadedFormatVariant, 2);
    EXPECT_EQ(pattern_.FileVersionNumber, c.number);
    EXPECT_EQ(pattern_.Grid.Get(2, 1).BottomRight, 1) << c.number;
    const auto& fabric = pattern_.Palette[0].StrandsByKind;
    const auto& colour = pattern_.Palette[1].StrandsByKind;
    // Full and half from every sub-version; quarter, petite and three-quarter
    // from 2 on; back stitch from 3 on. The knot count is never in the file.
    EXPECT_EQ(fabric[kStrandsFull], 3);
    EXPECT_EQ(fabric[kStrandsHalf], 4);
    // Counts that a sub-version does not store keep their defaults: 2 for quarter, petite and
    // three-quarter, 1 for back stitch.
    EXPECT_EQ(fabric[kStrandsQuarter], c.sub_version >= 2 ? 5 : 2);
    EXPECT_EQ(fabric[kStrandsPetite], c.sub_version >= 2 ? 6 : 2);
    EXPECT_EQ(fabric[kStrandsThreeQuarter], c.sub_version >= 2 ? 7 : 2);
    EXPECT_EQ(fabric[kStrandsKnot], 1);
    EXPECT_EQ(fabric[kStrandsBackStitch], c.sub_version >= 3 ? 9 : 1);
    if (c.sub_version >= 3) {
      // Strand counts below 1 take the fabric entry's.
      EXPECT_EQ(colour[kStrandsFull], 1);
      EXPECT_EQ(colour[kStrandsHalf], 2);
      EXPECT_EQ(colour[kStrandsQuarter], 5);
      EXPECT_EQ(colour[kStrandsPetite], 3);
      EXPECT_EQ(colour[kStrandsThreeQuarter], 4);
      EXPECT_EQ(colour[kStrandsBackStitch], 6);
      EXPECT_EQ(colour[kStrandsKnot], 1);
    } else {
      // Before sub-version 3 the colours show none of their own counts and match the fabric entry
      // in every kind.
      EXPECT_EQ(colour, fabric);
    }
    EXPECT_EQ(pattern_.PatternNotes, "\r\n\r\nText box 1:\r\nfirst\r\n\r\nText box 2:\r\nsecond") << c.number;
  }
}

TEST_F(PCStitchReader, Version8SubVersion4WithoutNotes) {
  pcs::Pattern p = SmallPattern('8', 2, 1);
  p.number = 80204;
  p.note_length = 0;  // the Long is the count as well
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.PatternNotes, "");
  // A negative count is refused rather than read as no notes.
  p.note_length = -1;
  EXPECT_FALSE(Read(pcs::Build(p)));
}

TEST_F(PCStitchReader, Version8NumbersItDoesNotKnowEndTheReadAfterTheVersion) {
  // 80029 and 80309 lie one above the last known number of their range. The read still returns
  // true, so success alone does not mean that a pattern was loaded; size and colours stay at 0.
  for (std::int32_t number : {80210, 80029, 80309, 79999, 90000}) {
    pcs::Pattern p = SmallPattern('8');
    p.number = number;
    const std::string bytes = pcs::Build(p);  // ends after the number
    ASSERT_TRUE(Read(bytes)) << number;
    EXPECT_EQ(pattern_.FileVersionNumber, number);
    EXPECT_EQ(pattern_.FileVersionReal, 8);
    EXPECT_EQ(pattern_.PatternWidth, 0);
    EXPECT_EQ(pattern_.ColorCount, 0);
    EXPECT_EQ(pattern_.FabricColorName, "");
  }
}

TEST_F(PCStitchReader, SubVersion5SkipsByTheWidthCheck) {
  pcs::Pattern p = SmallPattern('8', 3, 1);
  p.number = 80305;
  p.block.runs = {OneLayerRun(3, 0, 1)};
  // The width is 3, so the values cover a match, a near miss and zero. Each file is built with the
  // skip that suits its value and must read alike.
  for (std::int32_t v : {3, 4, 0}) {
    p.width_check = v;
    ASSERT_TRUE(Read(pcs::Build(p))) << v;
    EXPECT_EQ(pattern_.Grid.Get(3, 1).TopLeft, 1) << v;
  }
  // The check compares with the width: a file that skipped 16 bytes for
  // another value is misread.
  p.width_check = 0x12345;
  std::string bytes = pcs::Build(p);
  // The patch makes the check equal to the width of 3 while the bytes keep the arrangement for
  // another value, so everything after the check is read from the wrong place.
  PatchFirstLong(bytes, 0x12345, 3);
  EXPECT_FALSE(Read(bytes));
}

TEST_F(PCStitchReader, SubVersion5TakesTheNoteCountOfTheLastColour) {
  pcs::Pattern p = SmallPattern('8', 1, 1);
  p.number = 80300;
  p.colours.resize(2);
  // Were this 5 used or added in, the reader would look for notes that the file does not hold.
  p.colours[0].note_count = 5;  // passed over
  p.colours[1].note_count = 1;
  p.notes = {"only"};
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.PatternNotes, "\r\n\r\nText box 1:\r\nonly");
  // No colours: no notes.
  p.colours.clear();
  p.notes.clear();
  ASSERT_TRUE(Read(pcs::Build(p)));
  EXPECT_EQ(pattern_.ColorCount, 0);
}

TEST_F(PCStitchReader, Version8NoteSkipsOf80205And80206) {
  for (std::int32_t number : {80205, 80206}) {
    pcs::Pattern p = SmallPattern('8', 1, 1);
    p.number = number;
    p.note_length = 3;
    p.notes = {"n"};
    p.block.runs = {OneLayerRun(1, 0, 10)};  // a layer of another kind
    ASSERT_TRUE(Read(pcs::Build(p))) << number;
    EXPECT_TRUE(pattern_.Grid.Get(1, 1).IsEmpty());
    EXPECT_EQ(pattern_.PatternNotes, "\r\n\r\nText box 1:\r\nn");
    // The same file under the other number skips 4 bytes more or less.
    std::string bytes = pcs::Build(p);
    PatchFirstLong(bytes, number, number == 80205 ? 80206 : 80205);
    EXPECT_FALSE(Read(bytes)) << number;
  }
}

TEST_F(PCStitchReader, ColourCountsOutsideThePaletteFail) {
  // 256 is the first count too large, since the palette ends at index 255 and entry 0 belongs to
  // the fabric.
  for (std::int32_t count : {256, -1, 70000}) {
    pcs::Pattern p = SmallPattern();
    p.colour_count = count;
    EXPECT_FALSE(Read(pcs::Build(p))) << count;
  }
}

TEST_F(PCStitchReader, GridSidesOutside1To4000Fail) {
  for (auto [w, h] : {std::pair{0, 1}, {1, 0}, {4001, 1}, {-1, 1}}) {
    pcs::Pattern p = SmallPattern('9', w, h);
    p.block.runs.clear();
    EXPECT_FALSE(Read(pcs::Build(p))) << w << 'x' << h;
  }
  pcs::Pattern p = SmallPattern('9', 70000, 1);
  EXPECT_FALSE(Read(pcs::Build(p)));  // beyond 16 bits
}

TEST_F(PCStitchReader, HeaderTablesAreCheckedAgainstTheData) {
  pcs::Pattern p = SmallPattern('A');
  p.table_count = 3;
  ASSERT_TRUE(Read(pcs::Build(p)));
  std::string bytes = pcs::Build(p);
  // n is the Long after the head, 8 bytes, a block and a text and 4 bytes.
  const std::size_t n_at = 23 + 8 + 4 + 4 + 8 + 4;
  // This confirms the computed offset of 51 before the bytes there are overwritten.
  ASSERT_EQ(bytes[n_at], 3);
  // The first value is -1 when read as signed and the second is the largest signed Long. The third
  // is positive, yet eight times it is 2 to the power of 32, which wraps to 0 in 32 bits. None may
  // pass the check against the data.
  for (std::uint32_t n : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x20000000u}) {
    std::string hostile = bytes;
    for (int k = 0; k < 4; ++k) hostile[n_at + k] = static_cast<char>(n >> (8 * k));
    EXPECT_FALSE(Read(hostile)) << n;
    // The table stands before the version, so the scan has to get past it and fails on the same
    // counts.
    EXPECT_FALSE(ReadScanOnly(hostile)) << n;
  }
}

}  // namespace
