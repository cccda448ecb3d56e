/*
 * Checks the helpers that take paths apart and find standard folders, then the small ones for
 * numbers, flags and text. Most are plain calls with a fixed answer; only the short form of a path
 * and the special folders depend on the machine, so those tests make their own file or read HOME
 * first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "base/path_helpers.h"
#include "base/value_helpers.h"
#include "kit/test_files.h"

namespace {

TEST(PathHelpers, SplitsPaths) {
  struct Case {
    // The flags add up: 5 is 1 + 4, the file name without its extension, and 9 is 1 + 8, the
    // extension alone. 0x25 adds 0x20, which lowers the case and puts '_' for blanks and other
    // characters: in "Caf\xC3\xA9 [x]" the two bytes of the accented letter give one '_' and the
    // blank another, hence "caf__[x]".
    int flags;
    const char* path;
    const char* result;
  } cases[] = {
      {1, "/work/Rose.Garden.PAT", "Rose.Garden.PAT"},
      {2, "/work/Rose.Garden.PAT", "/work"},
      {5, "/work/Rose.Garden.PAT", "Rose.Garden"},
      {9, "/work/Rose.Garden.PAT", "PAT"},
      {0x25, "/work/Rose.Garden.PAT", "rose.garden"},
      {0x25, "/a/My Pattern #1.pat", "my_pattern__1"},
      {0x25, "/a/Caf\xC3\xA9 [x]{y}(z).pat", "caf__[x]{y}(z)"},  // one '_' per character
      {0x21, "/a/My Pattern.pat", "My Pattern.pat"},               // needs 4 as well
      {8, "name", "name"},
      {4, "name", "name"},
      {1, "name.pat", "name.pat"},
      {2, "/name.pat", ""},
      {6, "/a.b/c", "/a"},                  // the last '.' anywhere
      {0x10, "/not/there/x.pat", ""},  // only a path that exists has a short form
      {0x11, "/not/there/x.pat", ""},
      {0x10, "", ""},
      {0, "/a/b", "/a/b"},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitPath(c.flags, c.path), c.result) << c.flags << " " << c.path;
  // A path without a separator has no folder part, and that throws; "/name.pat" in the table has
  // one, and its folder is the empty string. In the next line the missing path's short form is
  // empty, which leaves no separator either.
  EXPECT_THROW(SplitPath(kSplitFolder, "name.pat"), std::invalid_argument);
  EXPECT_THROW(SplitPath(kSplitShortForm | kSplitFolder, "/not/there/x.pat"), std::invalid_argument);
}

TEST(PathHelpers, AnExistingPathIsItsOwnShortForm) {
  TempFolder dir;
  const std::string file = dir.File("LongName.pattern");
  std::ofstream(file) << "x";
  EXPECT_EQ(SplitPath(kSplitShortForm, file), file);
  EXPECT_EQ(SplitPath(kSplitShortForm | kSplitFileName, file), "LongName.pattern");
  EXPECT_EQ(SplitPath(kSplitShortForm | kSplitFolder, file), dir.Path().string());
  EXPECT_EQ(GetSpecialFolder(kTemporaryFolder, true), GetSpecialFolder(kTemporaryFolder));
}

TEST(PathHelpers, AddsTheSeparator) {
  // The separator added is '/', and only where the path does not end in one. An empty path becomes
  // the root.
  EXPECT_EQ(AddBackslash(""), "/");
  EXPECT_EQ(AddBackslash("/a"), "/a/");
  EXPECT_EQ(AddBackslash("/a/"), "/a/");
}

// The folder of a file, as a path that opens it.
TEST(PathHelpers, TheFolderHoldingAFile) {
  EXPECT_EQ(FolderHolding("/home/u/chart.pat"), "/home/u");
  // The results "/" and "." can be opened, where SplitPath gives an empty string for the first
  // path and throws for the second.
  EXPECT_EQ(FolderHolding("/chart.pat"), "/");
  EXPECT_EQ(FolderHolding("chart.pat"), ".");
  EXPECT_EQ(FolderHolding("out/chart.pat"), "out");
}

TEST(PathHelpers, FindsSpecialFolders) {
  const std::string temp = GetSpecialFolder(kTemporaryFolder);
  ASSERT_FALSE(temp.empty());
  EXPECT_NE(temp.back(), '/');
  EXPECT_EQ(GetSpecialFolder(kSystemFolder), "");
  EXPECT_EQ(GetSpecialFolder(12345), "");
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    // rfind from position 0 can only match at the start, so this asks whether the folder's path
    // begins with HOME.
    EXPECT_EQ(GetSpecialFolder(kDocumentsFolder).rfind(home, 0), 0u);
    EXPECT_EQ(GetSpecialFolder(kPicturesFolder).rfind(home, 0), 0u);
    EXPECT_FALSE(GetSpecialFolder(kApplicationDataFolder).empty());
  }
}

TEST(ValueHelpers, ComparesClampsAndTestsFlags) {
  EXPECT_EQ(MaxOf(3, 5), 5);
  EXPECT_EQ(MinOf(3, 5), 3);
  EXPECT_EQ(MaxOf(std::string("b"), std::string("ab")), "b");  // texts compare as texts
  // The bounds may come in either order, and both belong to the range.
  EXPECT_TRUE(IsBetween(5, 10, 1));
  EXPECT_TRUE(IsBetween(1, 1, 10));
  EXPECT_FALSE(IsBetween(11, 10, 1));
  EXPECT_EQ(ClampValue(300, 0, 255), 255);
  EXPECT_EQ(ClampValue(-3, 0, 255), 0);
  // 13 is 8 + 4 + 1 and holds both bits of 5 (4 + 1); of 6 (4 + 2) it lacks the 2, and one bit in
  // common is not enough.
  EXPECT_TRUE(HasAllFlags(13, 5));
  EXPECT_FALSE(HasAllFlags(13, 6));
  int a = 1, b = 2;
  SwapValues(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

TEST(ValueHelpers, ChangesCaseAndReplaces) {
  // A letter is raised when it follows something that is not a letter, such as a blank, hyphen,
  // apostrophe or dot, and lowered otherwise. Accented letters in UTF-8 count as letters.
  EXPECT_EQ(ToTitleCase("dark RED-brown"), "Dark Red-Brown");
  EXPECT_EQ(ToTitleCase("o'hara"), "O'Hara");
  EXPECT_EQ(ToTitleCase("\xC3\xA9T\xC3\x89 st.louis"), "\xC3\x89t\xC3\xA9 St.Louis");
  // The text is gone through once and what was put in is not searched again; otherwise replacing
  // "a" by "aa" would never end. For the same reason the "ab" that closes up when the middle of
  // "aabb" is removed stays.
  EXPECT_EQ(ReplaceAll("a", "aa", "banana"), "baanaanaa");
  EXPECT_EQ(ReplaceAll("ab", "", "aabb"), "ab");
  EXPECT_EQ(ReplaceAll("x", "y", "abc"), "abc");
  // An empty search text would match everywhere, so it leaves the text as it is.
  EXPECT_EQ(ReplaceAll("", "y", "abc"), "abc");
}

}  // namespace
