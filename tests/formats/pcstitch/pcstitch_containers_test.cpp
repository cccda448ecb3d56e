// Member lists of PCStitch libraries, stitched fonts and custom stitches,
// wrapped around our own pattern files, each member read back.
#include "formats/pcstitch/pcstitch_containers.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/pcstitch/pcstitch7_writer.h"
#include "formats/pcstitch/pcstitch89_writer.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "model/main_state.h"
#include "pcstitch_file_fixtures.h"
#include "pcstitch_writer_support.h"

namespace {

PatternModel Member(int width, const std::string& title) { return PCStitchMemberChart(width, title); }

// List fills the member list in pattern_, and ReadMember then reads single members by that list,
// so a test has to call List on the same bytes first. Both go through global state, which they put
// back before returning.
class PCStitchContainers : public PCStitchWriterTest {
 protected:
  void TearDown() override {
    // The path is global and one test sets it to get a member name, so it is cleared after each
    // test.
    MainState().CurrentPatternPath.clear();
    PCStitchWriterTest::TearDown();
  }
  // Reads the member list (fresh model) in the given mode.
  bool List(PatternReadContent content, const std::string& bytes, bool scan_only = false) {
    ResetPattern(pattern_);
    // Members and index are cleared apart from the reset, so that members from an earlier call in
    // the same test cannot pass for newly read ones.
    pattern_.LibraryMembers.Clear();
    pattern_.LibraryMemberIndex = 0;
    MainState().ScanOnlyMode = scan_only;
    const bool read = ReadPatternBytes(pattern_, bytes, content);
    MainState().ScanOnlyMode = false;
    return read;
  }
  // Reads member k (1-based) with the pattern reader, keeping the list.
  bool ReadMember(const std::string& bytes, int k) {
    // The list is copied before the reset and put back after it, as the reader needs the start and
    // length of the member there.
    OneBasedList<LibraryMember> members = pattern_.LibraryMembers;
    ResetPattern(pattern_);
    pattern_.LibraryMembers = members;
    // The index is one above the member number: member 1 is read with 2. Zero, set again below, is
    // the value used when no member is chosen.
    pattern_.LibraryMemberIndex = static_cast<std::int16_t>(k + 1);
    const bool read = ReadPatternBytes(pattern_, bytes, ReadPCStitchContent);
    pattern_.LibraryMemberIndex = 0;
    return read;
  }
};

// One row for the parameterised test: the version digit of the library, the version its member
// files are written in, and the format variant expected after listing. The two differ on purpose
// in some rows, as a library of version 6 holds members of version 7 and one of version 8 holds
// members of version 9.
struct LibraryCase {
  char version;
  int pattern_version;
  std::int16_t variant;
};

class PCStitchLibraries : public PCStitchContainers, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(PCStitchLibraries, ListEveryMemberAndEachReadsBack) {
  const LibraryCase c = GetParam();
  const std::vector<std::string> files = {PatternBytes(Member(3, "Lily"), c.pattern_version),
                                          PatternBytes(Member(4, "Rose"), c.pattern_version)};
  const std::string bytes = PCStitchLibrary(c.version, files, {"Lily", "Rose"}, {0, 1});
  ASSERT_TRUE(List(ReadPCStitchLibraryContent, bytes));
  EXPECT_EQ(pattern_.LoadedFormatVariant, c.variant);
  EXPECT_EQ(pattern_.FileVersionReal, c.version - '0');
  ASSERT_EQ(pattern_.LibraryMemberCount, 2);
  ASSERT_EQ(pattern_.LibraryMembers.Count(), 2);
  EXPECT_EQ(pattern_.LibraryMembers[1].Name, "Lily");
  EXPECT_EQ(pattern_.LibraryMembers[2].Name, "Rose");
  // The members have different widths and titles, so listing the right names with the wrong bytes
  // would show when each one is read back below.
  EXPECT_EQ(pattern_.LibraryMembers[1].Length, static_cast<std::int32_t>(files[0].size()));
  EXPECT_EQ(pattern_.LibraryMembers[2].Length, static_cast<std::int32_t>(files[1].size()));
  ASSERT_TRUE(ReadMember(bytes, 1));
  EXPECT_EQ(pattern_.PatternTitle, "Lily");
  EXPECT_EQ(pattern_.PatternWidth, 3);
  ASSERT_TRUE(ReadMember(bytes, 2));
  EXPECT_EQ(pattern_.PatternTitle, "Rose");
  EXPECT_EQ(pattern_.PatternWidth, 4);
}

INSTANTIATE_TEST_SUITE_P(Versions, PCStitchLibraries,
                         ::testing::Values(LibraryCase{'6', 7, 1}, LibraryCase{'7', 7, 1}, LibraryCase{'8', 8, 2},
                                           LibraryCase{'8', 9, 2}));

TEST_F(PCStitchContainers, ALibraryOutOfFileOrderGivesEachMemberItsOwnBytes) {
  const std::vector<std::string> files = {PatternBytes(Member(3, "Lily"), 7), PatternBytes(Member(4, "Rose"), 7),
                                          PatternBytes(Member(5, "Iris"), 7)};
  // The last argument is the order of listing as indexes into files: {2, 0, 1} lists Iris first,
  // then Lily and Rose. The lengths expected below follow that order and not the order of files.
  const std::string bytes = PCStitchLibrary('7', files, {"Lily", "Rose", "Iris"}, {2, 0, 1});
  ASSERT_TRUE(List(ReadPCStitchLibraryContent, bytes));
  ASSERT_EQ(pattern_.LibraryMembers.Count(), 3);
  EXPECT_EQ(pattern_.LibraryMembers[1].Name, "Iris");
  EXPECT_EQ(pattern_.LibraryMembers[1].Length, static_cast<std::int32_t>(files[2].size()));
  EXPECT_EQ(pattern_.LibraryMembers[2].Length, static_cast<std::int32_t>(files[0].size()));
  EXPECT_EQ(pattern_.LibraryMembers[3].Length, static_cast<std::int32_t>(files[1].size()));
  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(ReadMember(bytes, k)) << k;
    // Each file was given the same title as its name in the list, so the two agree only if the
    // member's own bytes were read.
    EXPECT_EQ(pattern_.PatternTitle, pattern_.LibraryMemberName);
  }
}

TEST_F(PCStitchContainers, ALibraryWithNoMembersListsNone) {
  for (char version : {'7', '8'}) {
    const std::string bytes = PCStitchLibrary(version, {}, {}, {});
    ASSERT_TRUE(List(ReadPCStitchLibraryContent, bytes)) << version;
    EXPECT_EQ(pattern_.LibraryMemberCount, 0);
    EXPECT_EQ(pattern_.LibraryMembers.Count(), 0);
  }
}

TEST_F(PCStitchContainers, ScanOnlyALibrarySetsOnlyItsVersion) {
  const std::string bytes = PCStitchLibrary('8', {PatternBytes(Member(3, "Lily"), 8)}, {"Lily"}, {0});
  // A scan stops at the version: the call succeeds, but the variant stays 0 and no members are
  // listed.
  ASSERT_TRUE(List(ReadPCStitchLibraryContent, bytes, true));
  EXPECT_EQ(pattern_.FileVersionReal, 8);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 0);
  EXPECT_EQ(pattern_.LibraryMembers.Count(), 0);
}

TEST_F(PCStitchContainers, DamagedLibrariesFail) {
  std::string bytes = PCStitchLibrary('7', {PatternBytes(Member(3, "Lily"), 7)}, {"Lily"}, {0});
  // The head text has 23 bytes and 255 more follow. The cut keeps 6 bytes after these, 284 in all,
  // so the file ends before its member list is complete.
  EXPECT_FALSE(List(ReadPCStitchLibraryContent, bytes.substr(0, 23 + 255 + 6)));
  std::string negative = bytes;
  // Both bytes of the 16-bit value at offset 278 become 0xFF, which makes it -1.
  negative[23 + 255] = '\xFF';
  negative[23 + 255 + 1] = '\xFF';
  EXPECT_FALSE(List(ReadPCStitchLibraryContent, negative));
  std::string wrong = bytes;
  // Offset 10 is the blank after the version digit, so the head text no longer matches although
  // the digit is still right.
  wrong[10] = 'X';
  EXPECT_FALSE(List(ReadPCStitchLibraryContent, wrong));
  // A version 8 count above 32,767.
  ByteBuilder big;
  // The 64 zero bytes after the count keep the file from ending right there, so the count itself
  // is what has to be refused.
  big.Text("PCStitch 8 Library File").Zeros(255).Text32("").Text32("").I32(40000).Zeros(64);
  EXPECT_FALSE(List(ReadPCStitchLibraryContent, big.Data()));
}

TEST_F(PCStitchContainers, AStitchedFontOfVersion8ListsItsOneMember) {
  const std::string member = PatternBytes(Member(3, "A"), 8);
  const std::string bytes = PCStitchFont8("Jane\0junk", member);
  ASSERT_TRUE(List(ReadPCStitchFontContent, bytes));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 2);
  EXPECT_EQ(pattern_.FileVersionText, "8.03.08");
  EXPECT_EQ(pattern_.PatternHeight, 2);
  EXPECT_EQ(pattern_.PatternWidth, 3);
  EXPECT_EQ(pattern_.LibraryAuthor, "Jane");
  EXPECT_EQ(pattern_.LibraryCopyright, "(c) Me");
  ASSERT_EQ(pattern_.LibraryMembers.Count(), 1);
  EXPECT_EQ(pattern_.LibraryMembers[1].Name, "Letter A");
  // Start counts from 1. The member takes up the end of the file, so its offset from 0 is the file
  // size less the member size, and one is added to that.
  EXPECT_EQ(pattern_.LibraryMembers[1].Start, static_cast<std::int32_t>(bytes.size() - member.size() + 1));
  EXPECT_EQ(pattern_.LibraryMembers[1].Length, static_cast<std::int32_t>(member.size()));
  ASSERT_TRUE(ReadMember(bytes, 1));
  EXPECT_EQ(pattern_.PatternTitle, "A");
}

TEST_F(PCStitchContainers, AStitchedFontAuthorStartingWithNulIsEmpty) {
  // The length of 5 is given because a string made from the literal alone would stop at the
  // leading NUL and be empty before it ever reached the file.
  ASSERT_TRUE(List(ReadPCStitchFontContent, PCStitchFont8(std::string("\0Jane", 5), PatternBytes(Member(3, "A"), 8))));
  EXPECT_EQ(pattern_.LibraryAuthor, "");
}

TEST_F(PCStitchContainers, ScanOnlyAStitchedFontOfVersion8StillGivesItsVersionNumber) {
  ASSERT_TRUE(List(ReadPCStitchFontContent, PCStitchFont8("Jane", PatternBytes(Member(3, "A"), 8)), true));
  // The number packs the parts of the version text as two decimal digits each: 80308 is 8, 03 and
  // 08. Unlike the members, both forms are set even in a scan.
  EXPECT_EQ(pattern_.FileVersionNumber, 80308);
  EXPECT_EQ(pattern_.FileVersionText, "8.03.08");
  EXPECT_EQ(pattern_.LibraryMembers.Count(), 0);
}

TEST_F(PCStitchContainers, AStitchedFontOfVersion7ListsItsOneMember) {
  const std::string member = PatternBytes(Member(3, "B"), 7);
  ByteBuilder b;
  // The header is written by hand, with width 3 before height 2. The member name is the first
  // text; the author follows further on, with a trailing blank that the reader has to cut off.
  b.Text("PCStitch 7 Stitched Font File").Zeros(26).I16(3).I16(2).Zeros(2).Text16("Letter B").Zeros(8);
  b.Text16("x").Zeros(4).Text16("y").Text16("Joe ").Text16("");
  const std::string bytes = b.Data() + member;
  ASSERT_TRUE(List(ReadPCStitchFontContent, bytes));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
  EXPECT_EQ(pattern_.PatternWidth, 3);
  EXPECT_EQ(pattern_.LibraryAuthor, "Joe");
  EXPECT_EQ(pattern_.LibraryMembers[1].Name, "Letter B");
  EXPECT_EQ(pattern_.LibraryMembers[1].Length, static_cast<std::int32_t>(member.size()));
  ASSERT_TRUE(ReadMember(bytes, 1));
  EXPECT_EQ(pattern_.PatternTitle, "B");
}

TEST_F(PCStitchContainers, APlainPatternAsCustomStitchIsOneMemberNamedLikeTheFile) {
  const std::string bytes = PatternBytes(Member(3, "Heart"), 7);
  MainState().CurrentPatternPath = "/patterns/Sweet Heart.cxs";
  ASSERT_TRUE(List(ReadPCStitchCustomStitchContent, bytes));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
  EXPECT_EQ(pattern_.FileVersionReal, 7);
  ASSERT_EQ(pattern_.LibraryMembers.Count(), 1);
  // A plain pattern has no member list, so the one member spans the whole file: it starts at 1 and
  // is as long as the file. Its name is the file name without folder and extension, not the
  // pattern title Heart.
  EXPECT_EQ(pattern_.LibraryMembers[1], (LibraryMember{"Sweet Heart", 1, static_cast<std::int32_t>(bytes.size())}));
  ASSERT_TRUE(ReadMember(bytes, 1));
  EXPECT_EQ(pattern_.PatternTitle, "Heart");
}

TEST_F(PCStitchContainers, ACustomStitchOfVersion9ListsItsOneMember) {
  const std::string member = PatternBytes(Member(3, "Star"), 9);
  ByteBuilder b;
  // The number 90001 reads as version 9.00.01. The member name comes from this header, while the
  // title Star comes from the pattern after it, so the two can be told apart.
  b.Text("PCStitch 9 CustomStitch").I32(90001).Text32("Star stitch").Text32("").Text32("x").Zeros(2);
  const std::string bytes = b.Data() + member;
  ASSERT_TRUE(List(ReadPCStitchCustomStitchContent, bytes));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 3);
  EXPECT_EQ(pattern_.FileVersionText, "9.00.01");
  EXPECT_EQ(pattern_.LibraryMembers[1].Name, "Star stitch");
  EXPECT_EQ(pattern_.LibraryMembers[1].Length, static_cast<std::int32_t>(member.size()));
  ASSERT_TRUE(ReadMember(bytes, 1));
  EXPECT_EQ(pattern_.PatternTitle, "Star");
  // A library head must be declined by the custom stitch reader, even with the same version digit.
  EXPECT_FALSE(List(ReadPCStitchCustomStitchContent, "PCStitch 9 Library File and more"));
}

}  // namespace
