// The listing reader over canned tool output, the code page 850 table and
// the include list.
#include "mainwindow/archive_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kZip = 1;
constexpr int k7z = 2;
constexpr int kRar = 3;
constexpr int kArchiveMemberClass = 2;

std::vector<std::string> Names(const std::vector<ListedEntry>& entries) {
  std::vector<std::string> names;
  for (const ListedEntry& entry : entries) names.push_back(entry.Name);
  return names;
}

using Names_ = std::vector<std::string>;

// The archive's own block, the separator, then the entries.
const std::string k7zListing =
    "\n7-Zip [64] 26.02\n\nListing archive: set.7z\n\n--\nPath = set.7z\nType = 7z\nPhysical Size = 235\n\n"
    "----------\n"
    "Path = A\nSize = 0\nAttributes = D drwxr-xr-x\nEncrypted = -\n\n"
    "Path = A/ROSE.PAT\nSize = 4\nAttributes = A -rw-r--r--\nEncrypted = -\n\n"
    "Path = Tree.dst\nSize = 2\nAttributes = A -rw-r--r--\n\n"
    "Path = Tree.edr\nSize = 2\nAttributes = A -rw-r--r--\n\n"
    "Path = Tree.TXT\nSize = 2\n\n"
    "Path = inner.zip\nSize = 9\n\n"
    "Path = notes.doc\nSize = 9\n\n";

TEST(ParseArchiveListing, SevenZipEntriesCountAfterTheSeparatorAndFoldersAreSkipped) {
  const ArchiveListing listing = ParseArchiveListing(k7zListing, k7z, kArchiveMemberClass);
  // The archive's own "Path = set.7z" would pass the class (7Z is an
  // archive extension); it stands before the separator and is left out.
  EXPECT_EQ(Names(listing.Members), (Names_{"A/ROSE.PAT", "Tree.dst", "Tree.TXT", "inner.zip"}));
  EXPECT_EQ(Names(listing.Extracts), (Names_{"A/ROSE.PAT", "Tree.dst", "Tree.edr", "Tree.TXT", "inner.zip"}));
  EXPECT_EQ(listing.Members[0].Size, 4);
}

TEST(ParseArchiveListing, ZipAndRarEntriesAreTakenAtTheirEncryptedLine) {
  const std::string text =
      "--\nPath = set.zip\nType = zip\n\n----------\n"
      "Path = A\nFolder = +\nSize = 0\nEncrypted = -\n\n"
      "Path = A/ROSE.PAT\nFolder = -\nSize = 4\nEncrypted = +\n\n"
      "Path = cut.pat\nSize = 3\n\n"  // no "Encrypted =": not taken
      "Path = Tree.RGB\nSize = 1\n\n"
      "Path = Tree.00o\nSize = 1\n\n"
      "Path = Tree.col\nSize = 1\n\n";
  for (const int kind : {kZip, kRar}) {
    const ArchiveListing listing = ParseArchiveListing(text, kind, kArchiveMemberClass);
    EXPECT_EQ(Names(listing.Members), (Names_{"A/ROSE.PAT"}));
    // Colour companions are extracted though they are no members.
    EXPECT_EQ(Names(listing.Extracts), (Names_{"A/ROSE.PAT", "Tree.RGB", "Tree.00o", "Tree.col"}));
  }
}

TEST(ParseArchiveListing, TakesEveryNameOnceAndKeepsOddText) {
  const std::string text =
      "----------\r\nPath = twice.pat\r\nSize = x\r\n\r\nPath = twice.pat\r\nSize = 5\r\n\r\n"
      "Path = \r\n\r\nPath = up.pat\r\nSize = 99999999999999999999\r\n";
  const ArchiveListing listing = ParseArchiveListing(text, k7z, kArchiveMemberClass);
  EXPECT_EQ(Names(listing.Members), (Names_{"twice.pat", "twice.pat", "up.pat"}));
  EXPECT_EQ(Names(listing.Extracts), (Names_{"twice.pat", "up.pat"}));
  EXPECT_EQ(listing.Members[0].Size, -1);  // not a number
  EXPECT_EQ(listing.Members[2].Size, -1);  // past 64 bits
}

// Entries whose names lead outside the extraction folder, and links, are
// sorted out of the plan when the listing is read: never extracted, never
// counted as members, each named once; a name whose ".." stays inside, or
// that only looks like a drive, is planned as any other.
TEST(ParseArchiveListing, NamesLeadingOutsideAndLinksAreRefused) {
  const std::string text =
      "----------\n"
      "Path = ok.pat\nAttributes = A -rw-r--r--\nEncrypted = -\n\n"
      "Path = ../up.pat\nEncrypted = -\n\n"
      "Path = ../up.pat\nEncrypted = -\n\n"
      "Path = /abs.pat\nEncrypted = -\n\n"
      "Path = \\abs.pat\nEncrypted = -\n\n"
      "Path = C:/drive.pat\nEncrypted = -\n\n"
      "Path = a/../../b/up.edr\nEncrypted = -\n\n"
      "Path = a\\..\\..\\back.pat\nEncrypted = -\n\n"
      "Path = link.pat\nAttributes = A lrwxrwxrwx\nEncrypted = -\n\n"
      "Path = tarlink.pat\nSymbolic Link = ok.pat\nEncrypted = -\n\n"
      "Path = hard.pat\nHard Link = ok.pat\nEncrypted = -\n\n"
      "Path = unlinked.pat\nSymbolic Link = \nEncrypted = -\n\n"
      "Path = a/../inside.pat\nEncrypted = -\n\n"
      "Path = ./dot.pat\nEncrypted = -\n\n"
      "Path = 1:one.pat\nEncrypted = -\n\n"
      "Path = ../notes.doc\nEncrypted = -\n\n";  // not wanted at all
  for (const int kind : {kZip, k7z, kRar}) {
    SCOPED_TRACE(kind);
    const ArchiveListing listing = ParseArchiveListing(text, kind, kArchiveMemberClass);
    const Names_ planned{"ok.pat", "unlinked.pat", "a/../inside.pat", "./dot.pat", "1:one.pat"};
    EXPECT_EQ(Names(listing.Members), planned);
    EXPECT_EQ(Names(listing.Extracts), planned);
    EXPECT_EQ(Names(listing.Refused), (Names_{"../up.pat", "/abs.pat", "\\abs.pat", "C:/drive.pat",
                                              "a/../../b/up.edr", "a\\..\\..\\back.pat", "link.pat",
                                              "tarlink.pat", "hard.pat"}));
  }
}

// Without its separator the tool did not open the archive; with it and no
// entry the archive is open and empty.
TEST(ParseArchiveListing, NothingWithoutTheSeparator) {
  for (const char* text : {"Path = a.pat\nSize = 1\n", "", "\nListing archive: cut.7z\n\n\nErrors: 1\n"}) {
    const ArchiveListing listing = ParseArchiveListing(text, k7z, kArchiveMemberClass);
    EXPECT_TRUE(listing.Extracts.empty());
    EXPECT_FALSE(listing.Opened);
  }
  const ArchiveListing empty = ParseArchiveListing("----------", kZip, kArchiveMemberClass);
  EXPECT_TRUE(empty.Extracts.empty());
  EXPECT_TRUE(empty.Opened);
  EXPECT_TRUE(ParseArchiveListing(k7zListing, k7z, kArchiveMemberClass).Opened);
}

TEST(Bzip2Listing, TheMemberIsTheArchiveNameLessItsExtension) {
  const ArchiveListing listing = Bzip2Listing("/patterns/X.PAT.BZ2");
  EXPECT_EQ(Names(listing.Members), (Names_{"X.PAT"}));
  EXPECT_EQ(Names(listing.Extracts), (Names_{"X.PAT"}));
  EXPECT_TRUE(Bzip2Listing("/patterns/.bz2").Members.empty());
}

TEST(OemToAnsiText, FollowsItsTable) {
  struct Case {
    unsigned char code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {'A', "A"},          {0x7F, "\x7F"},        {130, "\u00E9"},  // é
      {128, "\u00C7"},     {155, "\u00F8"},       {159, std::string(1, '\0')},  // florin: none
      {176, std::string(1, '\0')},                {197, std::string(1, '\0')},  // box drawing
      {213, std::string(1, '\0')},                {242, std::string(1, '\0')},  // dotless i, double low line
      {225, "\u00DF"},     {253, "\u00B2"},       {254, "\u00FE"},  // thorn as in 1252, not the block
      {255, "\u00FF"},  // y with diaeresis, not the no-break space
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OemToAnsiText(std::string(1, static_cast<char>(c.code))), c.text) << int{c.code};
  }
  EXPECT_EQ(OemToAnsiText("Caf\x82.PAT"), "Caf\u00E9.PAT");
}

TEST(MemberDisplayName, ConvertsOnlyWhatIsNotUtf8) {
  EXPECT_EQ(MemberDisplayName("Caf\u00E9.PAT"), "Caf\u00E9.PAT");
  EXPECT_EQ(MemberDisplayName("Caf\x82.PAT"), "Caf\u00E9.PAT");
  // An overlong form is no UTF-8.
  EXPECT_EQ(MemberDisplayName("\xC0\xAF.pat"), std::string(1, '\0') + "\u00BB.pat");
}

TEST(IncludeListText, OneNameALineWithHighBytesOfOldNamesAsWildcards) {
  const std::vector<ListedEntry> entries = {
      {"A/ROSE.PAT", 4}, {"Caf\u00E9.PAT", 3}, {"Caf\x82.PAT", 3}, {"bad\nname.pat", 1}};
  EXPECT_EQ(IncludeListText(entries), "A/ROSE.PAT\nCaf\u00E9.PAT\nCaf?.PAT\n");
}

TEST(IsCompanionName, KnowsTheColourFiles) {
  for (const char* name : {"a.EDR", "a.rgb", "A/b.00O", "x.Txt", "x.COL"}) EXPECT_TRUE(IsCompanionName(name)) << name;
  for (const char* name : {"a.PAT", "EDR", "a.EDRX", ""}) EXPECT_FALSE(IsCompanionName(name)) << name;
}

}  // namespace
