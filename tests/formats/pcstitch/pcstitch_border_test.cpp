// Border files: their header, their one member, and the member read.
#include "formats/pcstitch/pcstitch_border_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/pattern_file.h"
#include "formats/pcstitch/pcstitch_reader.h"
#include "model/main_state.h"
#include "pcstitch_test_support.h"

namespace {

// A border is read in two steps: ReadBorder lists the member, then ReadMember loads the design
// from the same bytes. The tests keep to this order.
class PCStitchBorder : public PCStitchTest {
 protected:
  bool ReadBorder(const std::string& bytes, bool scan_only = false) {
    ResetPattern(pattern_);
    // The list is emptied separately, so that a member found by an earlier read cannot pass for a
    // result of this one.
    pattern_.LibraryMembers.Clear();
    MainState().ScanOnlyMode = scan_only;
    const bool result = ReadPatternBytes(pattern_, bytes, ReadPCStitchBorderContent);
    MainState().ScanOnlyMode = false;
    return result;
  }
  // The member read as the loader reads it: member 1 is index 2.
  bool ReadMember(const std::string& bytes) {
    ResetPattern(pattern_);
    // Set after the reset, which could otherwise clear the choice of member.
    pattern_.LibraryMemberIndex = 2;
    return ReadPatternBytes(pattern_, bytes, ReadPCStitchContent);
  }
};

// The smallest useful design: a single run of two cells fills the 2 x 1 grid with full crosses of
// colour 1. The third text is the one that reads back as the title.
pcs::Pattern7 Design() {
  pcs::Pattern7 p;
  p.width = 2;
  p.height = 1;
  p.texts[2] = "Border design";
  p.colours.emplace_back();
  p.runs = {{2, 0x0101}};
  return p;
}

TEST_F(PCStitchBorder, Version8WithItsMember) {
  pcs::Border border;
  border.number = 80202;
  border.name = "  Roses  ";
  border.pattern = pcs::Build(Design());
  const std::string bytes = pcs::Build(border);
  ASSERT_TRUE(ReadBorder(bytes));
  EXPECT_EQ(pattern_.FileVersionNumber, 80202);
  EXPECT_EQ(pattern_.FileVersionText, "8.02.02");
  EXPECT_EQ(pattern_.LoadedFormatVariant, 2);
  ASSERT_EQ(pattern_.LibraryMemberCount, 1);
  ASSERT_EQ(pattern_.LibraryMembers.Count(), 1);
  const LibraryMember& member = pattern_.LibraryMembers[1];
  EXPECT_EQ(member.Name, "Roses");
  // Member positions count from 1, and the design is the last thing in the file, so it starts one
  // past the size of what comes before.
  const auto start = static_cast<std::int32_t>(bytes.size() - border.pattern.size() + 1);
  EXPECT_EQ(member.Start, start);
  EXPECT_EQ(member.Length, static_cast<std::int32_t>(border.pattern.size()));
  EXPECT_EQ(pattern_.PatternWidth, 0);  // nothing of the pattern itself

  ASSERT_TRUE(ReadMember(bytes));
  // The version is now that of the design inside, 7, no longer the border's 8.02.02.
  EXPECT_EQ(pattern_.FileVersionReal, 7);
  EXPECT_EQ(pattern_.PatternTitle, "Border design");
  EXPECT_EQ(pattern_.Grid.Get(2, 1), (StitchCell{1, 1, 1, 1, 0}));
  EXPECT_EQ(pattern_.LibraryMemberName, "Roses");
  EXPECT_EQ(pattern_.LibraryMemberStart, start);
}

TEST_F(PCStitchBorder, VersionsAndVariants) {
  // Numbers from 70000 to 79999 give variant 1, 80202 gives 2, and 90000 and 95000 give 3. Its
  // neighbours 80201 and 80300 give none: such a border still reads successfully and keeps its
  // number, but lists no member.
  const struct {
    std::int32_t number;
    std::int16_t variant;  // 0: no member
  } cases[] = {{70000, 1}, {75000, 1}, {79999, 1}, {80202, 2}, {90000, 3}, {95000, 3},
               {80300, 0}, {80201, 0}, {69999, 0}, {-5, 0}};
  for (const auto& c : cases) {
    pcs::Border border;
    border.number = c.number;
    border.name = "Edge";
    border.pattern = pcs::Build(Design());
    ASSERT_TRUE(ReadBorder(pcs::Build(border))) << c.number;
    EXPECT_EQ(pattern_.FileVersionNumber, c.number);
    EXPECT_EQ(pattern_.LoadedFormatVariant, c.variant) << c.number;
    EXPECT_EQ(pattern_.LibraryMemberCount, c.variant == 0 ? 0 : 1) << c.number;
    if (c.variant != 0) {
      EXPECT_EQ(pattern_.LibraryMembers[1].Name, "Edge") << c.number;
      ASSERT_TRUE(ReadMember(pcs::Build(border))) << c.number;
      EXPECT_EQ(pattern_.Grid.Get(1, 1).TopLeft, 1) << c.number;
    }
  }
}

TEST_F(PCStitchBorder, ScanOnlySetsTheVersionAlone) {
  pcs::Border border;
  border.pattern = pcs::Build(Design());
  const std::string bytes = pcs::Build(border);
  // The 20 characters of the head and the 4-byte number are enough for a scan; a full read of the
  // same 24 bytes fails.
  ASSERT_TRUE(ReadBorder(bytes.substr(0, 24), true));
  EXPECT_EQ(pattern_.FileVersionNumber, 80202);
  EXPECT_EQ(pattern_.FileVersionText, "8.02.02");
  EXPECT_EQ(pattern_.LoadedFormatVariant, 0);
  EXPECT_EQ(pattern_.LibraryMemberCount, 0);
}

TEST_F(PCStitchBorder, WrongHeadsAndShortFiles) {
  pcs::Border border;
  border.pattern = pcs::Build(Design());
  // One head differs in a capital, one in its last character, and one belongs to a pattern file.
  // All are 20 characters long, so the rest of the header stays in place and the wording alone
  // decides.
  for (const char* head : {"PCStitch border File", "PCStitch Border Fil ", "PCStitch 7 Pattern F"}) {
    border.head = head;
    const std::string bytes = pcs::Build(border);
    EXPECT_FALSE(ReadBorder(bytes)) << head;
    EXPECT_FALSE(ReadBorder(bytes, true)) << head;
    EXPECT_EQ(pattern_.LibraryMemberCount, 0);
  }
  border.head = "PCStitch Border File";
  const std::string bytes = pcs::Build(border);
  // The length of the border's own header, name included. One byte less has to fail, while exactly
  // this much succeeds.
  const std::size_t header = bytes.size() - border.pattern.size();
  for (std::size_t length = 0; length < header; ++length)
    EXPECT_FALSE(ReadBorder(bytes.substr(0, length))) << length;
  // A header with nothing after it lists a member of no bytes.
  ASSERT_TRUE(ReadBorder(bytes.substr(0, header)));
  EXPECT_EQ(pattern_.LibraryMembers[1].Length, 0);
  EXPECT_FALSE(ReadMember(bytes.substr(0, header)));
}

TEST_F(PCStitchBorder, MemberLengthRunsToTheLastByte) {
  // A 1,000-byte file whose pattern starts at position 201 holds 800 bytes
  // of it.
  pcs::Border border;
  border.number = 80202;
  // The header takes 56 bytes besides the name, so 144 characters bring it to 200. The 800 bytes
  // after it are no real design, which shows that listing a member does not look inside it.
  border.name = std::string(200 - 20 - 4 - 4 - 24 - 4, 'n');
  border.pattern = std::string(800, 'p');
  const std::string bytes = pcs::Build(border);
  ASSERT_EQ(bytes.size(), 1000u);
  ASSERT_TRUE(ReadBorder(bytes));
  EXPECT_EQ(pattern_.LibraryMembers[1].Start, 201);
  EXPECT_EQ(pattern_.LibraryMembers[1].Length, 800);
}

TEST_F(PCStitchBorder, NameLengthsAreCheckedAgainstTheData) {
  pcs::Border border;
  border.number = 75000;
  border.pattern = pcs::Build(Design());
  std::string bytes = pcs::Build(border);
  // In this older layout the name length comes 128 bytes after the number. The two bytes make it
  // 32,767, far more than the file holds.
  bytes[24 + 128] = '\xFF';
  bytes[24 + 129] = '\x7F';
  EXPECT_FALSE(ReadBorder(bytes));
  border.number = 80202;
  bytes = pcs::Build(border);
  // In version 8 the length follows the number directly as four bytes, 24 to 27. Changing the
  // highest one asks for about two billion characters, which must fail against the size of the
  // data.
  bytes[27] = '\x7F';
  EXPECT_FALSE(ReadBorder(bytes));
}

}  // namespace
