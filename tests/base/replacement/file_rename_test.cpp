// Renaming a file with its companions: nothing replaced, nothing half done.
#include "base/replacement/file_rename.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "kit/test_files.h"

namespace fs = std::filesystem;

namespace {

// Exercises RenameFileSet and FindCompanionFile on real files in a temporary folder that is new
// for each test. A test lays out a pattern with companions, asks for a rename, then checks both
// the result code and the full list of names left, so a stray, lost or half-renamed file shows
// even when the code looks right. Where a file could be replaced by another, their contents
// differ, which tells the one that stayed from the one that moved.
class FileRename : public testing::Test {
 protected:
  // The unnamed stream is destroyed at the end of the statement, so the content is flushed and the
  // file closed before the test goes on.
  void Make(const std::string& name, const std::string& content = "x") { std::ofstream(folder_.File(name)) << content; }
  // Directory order is unspecified; a sorted set makes the comparison independent of it.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path())) names.insert(entry.path().filename().string());
    return names;
  }
  const std::vector<std::string> companions_ = {".edr", ".rgb", ".10o", ".txt"};
  TempFolder folder_;
};

TEST_F(FileRename, CompanionsFollowWhateverTheirCase) {
  Make("Tree.dst", "stitches");
  Make("Tree.edr");
  Make("Tree.TXT", "notes");
  Make("Other.rgb");
  // The path comes back as the disk spells it (.TXT), not as it was asked for.
  EXPECT_EQ(FindCompanionFile(folder_.File("Tree.dst"), ".txt"), folder_.File("Tree.TXT"));
  // Other.rgb has another stem, so it is no companion of Tree.dst.
  EXPECT_EQ(FindCompanionFile(folder_.File("Tree.dst"), ".rgb"), "");
  EXPECT_EQ(RenameFileSet(folder_.File("Tree.dst"), "Oak.dst", companions_), RenameSetResult::kRenamed);
  // Tree.TXT arrives as Oak.txt: the new name takes the extension's spelling from companions_.
  EXPECT_EQ(Names(), (std::set<std::string>{"Oak.dst", "Oak.edr", "Oak.txt", "Other.rgb"}));
  EXPECT_EQ(ReadWholeFile(folder_.File("Oak.txt")), "notes");
}

TEST_F(FileRename, AnExistingTargetRenamesNothing) {
  Make("Tree.dst", "mine");
  Make("Tree.edr");
  Make("Oak.dst", "theirs");
  EXPECT_EQ(RenameFileSet(folder_.File("Tree.dst"), "Oak.dst", companions_), RenameSetResult::kTargetExists);
  EXPECT_EQ(ReadWholeFile(folder_.File("Oak.dst")), "theirs");
  EXPECT_EQ(Names(), (std::set<std::string>{"Tree.dst", "Tree.edr", "Oak.dst"}));
}

TEST_F(FileRename, AnExistingCompanionTargetRenamesNothing) {
  Make("Tree.dst");
  Make("Tree.edr", "mine");
  Make("Oak.edr", "theirs");
  std::string taken;
  // Oak.dst itself is free, so the companion's target alone must stop the pattern's rename too.
  EXPECT_EQ(RenameFileSet(folder_.File("Tree.dst"), "Oak.dst", companions_, &taken), RenameSetResult::kTargetExists);
  EXPECT_EQ(taken, folder_.File("Oak.edr"));  // the file in the way
  EXPECT_EQ(ReadWholeFile(folder_.File("Oak.edr")), "theirs");
  EXPECT_EQ(Names(), (std::set<std::string>{"Tree.dst", "Tree.edr", "Oak.edr"}));
}

TEST_F(FileRename, AFailingLaterRenameIsUndone) {
  // The new name just fits, its companion's name (longer extension) does
  // not: the pattern's rename succeeds, the companion's fails.
  Make("Tree.dst", "stitches");
  Make("Tree.edr", "colours");
  // 252 + 2 = 254 bytes fits the usual 255-byte limit for a name; with .edr it is 252 + 4 = 256.
  const std::string new_name = std::string(252, 'n') + ".d";
  EXPECT_EQ(RenameFileSet(folder_.File("Tree.dst"), new_name, companions_), RenameSetResult::kFailed);
  EXPECT_EQ(Names(), (std::set<std::string>{"Tree.dst", "Tree.edr"}));
  EXPECT_EQ(ReadWholeFile(folder_.File("Tree.dst")), "stitches");
  EXPECT_EQ(ReadWholeFile(folder_.File("Tree.edr")), "colours");
}

TEST_F(FileRename, NamesThatLeaveTheFolderAreRefused) {
  Make("Rose.pat");
  // The explicit length 3 keeps the NUL inside the name; without it the string would end at "a".
  for (const std::string& name : std::vector<std::string>{"", ".", "..", "../Rose.pat", "sub/Rose.pat", std::string("a\0b", 3)})
    EXPECT_EQ(RenameFileSet(folder_.File("Rose.pat"), name, {}), RenameSetResult::kFailed) << name;
  EXPECT_EQ(Names(), (std::set<std::string>{"Rose.pat"}));
}

// A new name, or a companion's, that another file of the folder spells in
// another case is taken: on a mount that ignores case one would replace
// the other. The file's own name in another case is no other file's.
TEST_F(FileRename, ANameAnotherFileSpellsInAnotherCaseIsTaken) {
  const struct {
    const char* other;
    const char* new_name;
    // The path reported back carries the existing file's spelling, not the requested one.
    const char* taken;
  } cases[] = {
      {"other.xsd", "Other.XSD", "other.xsd"},
      {"OAK.EDR", "Oak.dst", "OAK.EDR"},  // a companion's new name
      {"\xC3\xA9t\xC3\xA9.pat", "\xC3\x89T\xC3\x89.pat", "\xC3\xA9t\xC3\xA9.pat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.new_name);
    // folder_ lasts for the whole test, so each row must clear what the row before left.
    fs::remove_all(folder_.Path());
    fs::create_directory(folder_.Path());
    Make("Tree.dst", "mine");
    Make("Tree.edr", "colours");
    Make(c.other, "theirs");
    std::string taken;
    EXPECT_EQ(RenameFileSet(folder_.File("Tree.dst"), c.new_name, companions_, &taken),
              RenameSetResult::kTargetExists);
    EXPECT_EQ(taken, folder_.File(c.taken));
    EXPECT_EQ(Names(), (std::set<std::string>{"Tree.dst", "Tree.edr", c.other}));
  }
  // With its companion gone, only Tree.dst's own other spelling is at stake.
  fs::remove(folder_.File("Tree.edr"));
  EXPECT_EQ(RenameFileSet(folder_.File("Tree.dst"), "TREE.dst", companions_), RenameSetResult::kRenamed);
}

TEST_F(FileRename, ACaseChangeRenames) {
  Make("Rose.PAT", "cells");
  EXPECT_EQ(RenameFileSet(folder_.File("Rose.PAT"), "rose.pat", {}), RenameSetResult::kRenamed);
  EXPECT_EQ(Names(), (std::set<std::string>{"rose.pat"}));
}

}  // namespace
