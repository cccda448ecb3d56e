/*
 * Runs the file, folder, list and process helpers against real files in temporary folders. Each
 * test builds its own tree in a TempFolder, so none relies on what another left behind. The tests
 * that empty folders share a fixture whose links lead out of the folder being emptied, and each of
 * them checks that what lies at the far end survives. Two things reach beyond the temporary tree:
 * part of one test runs without root's rights, and another changes HOME for the whole process and
 * puts it back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_helpers.h"
#include "base/process_helpers.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& path) { ByteBuilder().Bytes("x").WriteTo(path.string()); }

TEST(FileHelpers, TestsFilesAndRemembersThePath) {
  TempFolder folder;
  Touch(folder.Path() / "a.pat");
  const std::pair<std::string, bool> cases[] = {
      {folder.File("a.pat"), true},
      {folder.File("missing.pat"), false},
      {folder.Path().string(), false},  // a folder
      {"", false},
  };
  for (const auto& [path, exists] : cases) {
    EXPECT_EQ(FileExists(path), exists) << path;
    // The path is remembered whatever the answer was: a missing file, a folder and even the empty
    // path each replace the one from the case before.
    EXPECT_EQ(LastOpenedPath(), path);
  }
}

TEST(FileHelpers, TestsAndMakesFolders) {
  TempFolder folder;
  EXPECT_TRUE(FolderExists("/"));
  EXPECT_TRUE(FolderExists(folder.Path().string()));  // empty, still a folder
  EXPECT_FALSE(FolderExists(folder.File("new")));
  EXPECT_FALSE(FolderExists(""));
  EXPECT_FALSE(FolderExists("relative/path"));
  Touch(folder.Path() / "file");
  EXPECT_FALSE(FolderExists(folder.File("file")));

  MakeFolderQuiet(folder.File("new"));
  EXPECT_TRUE(FolderExists(folder.File("new")));
  MakeFolderQuiet(folder.File("new"));          // exists: ignored
  MakeFolderQuiet(folder.File("no/parent"));   // parent missing: ignored
  // At most one level is made. Had the missing parent been created on the way to "no/parent", "no"
  // would exist here.
  EXPECT_FALSE(fs::exists(folder.File("no")));
}

// Why a file or folder does not open: the system's error, as an ordinary
// user would meet it (root's opens pass a mode of 000 by).
TEST(FileHelpers, SaysWhyAFileOrFolderDoesNotOpen) {
  TempFolder folder;
  Touch(folder.Path() / "file");
  fs::create_directories(folder.Path() / "open");
  EXPECT_EQ(FileOpenError(folder.File("file")), 0);
  EXPECT_EQ(FolderOpenError(folder.File("open")), 0);
  EXPECT_EQ(FileOpenError(folder.File("gone")), ENOENT);
  EXPECT_EQ(FolderOpenError(folder.File("gone")), ENOENT);
  // The path exists but is no folder, so the error is ENOTDIR; ENOENT is kept for a path that is
  // not there.
  EXPECT_EQ(FolderOpenError(folder.File("file")), ENOTDIR);
  EXPECT_EQ(FileOpenError(""), ENOENT);

  Touch(folder.Path() / "locked");
  fs::create_directories(folder.Path() / "shut");
  fs::permissions(folder.Path() / "locked", fs::perms::none);
  fs::permissions(folder.Path() / "shut", fs::perms::none);
  // The results come back as one text and are compared outside the callback. The third number is
  // the control: "file" must still open with 0, which shows that the two EACCES come from the
  // modes and not from a temporary folder this user cannot reach.
  const std::string errors = RunUnprivileged([&folder] {
    return std::to_string(FileOpenError(folder.File("locked"))) + " " +
           std::to_string(FolderOpenError(folder.File("shut"))) + " " +
           std::to_string(FileOpenError(folder.File("file")));
  });
  EXPECT_EQ(errors, std::to_string(EACCES) + " " + std::to_string(EACCES) + " 0");
  // A recursive removal has to open a folder to list it, so "shut" gets its owner's rights back.
  // "locked" needs nothing, as deleting a file takes rights on its folder, not on the file.
  fs::permissions(folder.Path() / "shut", fs::perms::owner_all);
}

// Two sibling folders in one TempFolder: target_ is the one emptied, and outside_ holds what the
// links in target_ lead to. Anything missing from outside_ after a call means that a link was
// followed.
class EmptyFolderTest : public ::testing::Test {
 protected:
  // target/ holds files, a read-only file, a plain sub-folder, a "_files"
  // folder, a link to a file outside and a "_files" link to a folder outside.
  void SetUp() override {
    fs::create_directories(target_ / "plain");
    fs::create_directories(target_ / "Page_files" / "deeper");
    fs::create_directories(outside_ / "kept_files");
    Touch(target_ / "a.txt");
    Touch(target_ / "read_only.txt");
    ::chmod((target_ / "read_only.txt").c_str(), 0444);
    Touch(target_ / "plain" / "inner.txt");
    Touch(target_ / "Page_files" / "p1.png");
    Touch(target_ / "Page_files" / "deeper" / "d.png");
    Touch(outside_ / "precious.txt");
    Touch(outside_ / "kept_files" / "also_precious.txt");
    fs::create_symlink(outside_ / "precious.txt", target_ / "link.txt");
    // The name ends in "_files" and the link resolves to a folder, so it tempts
    // kEmptyFilesSubfolders twice: a check that followed links would enter it and delete
    // also_precious.txt.
    fs::create_symlink(outside_ / "kept_files", target_ / "link_files");
  }

  void ExpectOutsideUntouched() {
    EXPECT_TRUE(fs::exists(outside_ / "precious.txt"));
    EXPECT_TRUE(fs::exists(outside_ / "kept_files" / "also_precious.txt"));
  }

  // Must stay declared before the two paths: members are initialised in the order of declaration,
  // and both initialisers call temp_.Path().
  TempFolder temp_;
  fs::path target_ = temp_.Path() / "target";
  fs::path outside_ = temp_.Path() / "outside";
};

TEST_F(EmptyFolderTest, DeletesFilesAndLinksButNeverWhatTheyPointTo) {
  EmptyFolder(target_.string(), 0);
  ExpectOutsideUntouched();
  // symlink_status looks at the link itself. A plain exists() follows it, and would also say false
  // for a link that is still there but whose target was deleted.
  EXPECT_FALSE(fs::exists(fs::symlink_status(target_ / "link.txt")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(target_ / "link_files")));
  EXPECT_FALSE(fs::exists(target_ / "a.txt"));
  // Mode 0444 does not keep a file: removing an entry takes write access to the folder that holds
  // it.
  EXPECT_FALSE(fs::exists(target_ / "read_only.txt"));
  EXPECT_TRUE(fs::exists(target_ / "plain" / "inner.txt"));  // sub-folders stay
  EXPECT_TRUE(fs::exists(target_ / "Page_files" / "p1.png"));
}

TEST_F(EmptyFolderTest, EmptiesFilesFoldersAndRemovesWhatIsEmpty) {
  // "plain" does not end in "_files", so it is not entered. "Page_files" loses p1.png but keeps
  // "deeper", so neither it nor target_ becomes empty, and the flag for removing an emptied folder
  // has nothing to act on.
  EmptyFolder(target_.string(), kEmptyFilesSubfolders | kRemoveEmptiedFolder);
  ExpectOutsideUntouched();
  EXPECT_FALSE(fs::exists(target_ / "Page_files" / "p1.png"));
  EXPECT_TRUE(fs::exists(target_ / "Page_files" / "deeper" / "d.png"));  // only files go
  EXPECT_TRUE(fs::exists(target_ / "plain" / "inner.txt"));
  EXPECT_TRUE(fs::exists(target_));  // not empty, so it stays

  // With both sub-folders gone, b.txt is the only entry left, so this time the folder does become
  // empty and is removed.
  fs::remove_all(target_ / "plain");
  fs::remove_all(target_ / "Page_files");
  Touch(target_ / "b.txt");
  EmptyFolder(target_.string(), kRemoveEmptiedFolder);
  EXPECT_FALSE(fs::exists(target_));
  EmptyFolder(target_.string(), kRemoveEmptiedFolder);  // missing: nothing happens
}

TEST_F(EmptyFolderTest, LeavesAFolderLinkAlone) {
  const fs::path link = temp_.Path() / "link_to_outside";
  fs::create_directory_symlink(outside_, link);
  // Here the path given is itself a link. Neither the link nor anything behind it goes, although
  // both flags are set; a link found inside an emptied folder is deleted instead.
  EmptyFolder(link.string(), kEmptyFilesSubfolders | kRemoveEmptiedFolder);
  ExpectOutsideUntouched();
  EXPECT_TRUE(fs::exists(fs::symlink_status(link)));
}

TEST_F(EmptyFolderTest, RefusesTheRootAndTheHomeFolder) {
  // Four spellings of one folder. Comparing the text with "/" would catch only the first;
  // "/tmp/.." has to be resolved before it is compared.
  for (const char* root : {"/", "//", "/.", "/tmp/.."}) EXPECT_TRUE(IsEmptyingRefused(root)) << root;
  EXPECT_FALSE(IsEmptyingRefused(target_));

  const char* saved = std::getenv("HOME");
  // Copied before HOME is changed, as setenv may invalidate the text getenv returned. The pointer
  // is kept only to tell an unset HOME from an empty one, so that an unset one is unset again.
  const std::string saved_home = saved != nullptr ? saved : "";
  ::setenv("HOME", outside_.c_str(), 1);
  EXPECT_TRUE(IsEmptyingRefused(outside_ / "."));
  // EmptyFolder has to refuse by itself, without its caller asking IsEmptyingRefused first:
  // precious.txt lies directly in this folder and would otherwise be deleted.
  EmptyFolder(outside_.string(), kRemoveEmptiedFolder);
  if (saved != nullptr) {
    ::setenv("HOME", saved_home.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  ExpectOutsideUntouched();
}

// Stands in for a list control and records what FillListFromFolder does to it. An item's data
// starts at -1, so a test can tell an item whose data was never set from one that was given a
// value.
class RecordingList : public ItemList {
 public:
  void Clear() override { items.clear(); }
  int AddItem(const std::string& text) override {
    items.push_back({text, -1});
    return static_cast<int>(items.size()) - 1;
  }
  // at() throws for an index AddItem did not hand out; a negative one turns into a huge unsigned
  // value and throws too.
  void SetItemData(int index, int data) override { items.at(static_cast<std::size_t>(index)).second = data; }
  // Lets a test compare the items without depending on the order in which the folder's entries
  // were added.
  std::vector<std::pair<std::string, int>> Sorted() const {
    auto copy = items;
    std::sort(copy.begin(), copy.end());
    return copy;
  }
  std::vector<std::pair<std::string, int>> items;
};

TEST(FileHelpers, FillsListsFromFolders) {
  TempFolder folder;
  Touch(folder.Path() / "b.PAT");
  Touch(folder.Path() / "a.pat");
  Touch(folder.Path() / "c.txt");
  fs::create_directory(folder.Path() / "sub.pat");

  RecordingList list;
  list.items = {{"old", 0}};
  // "old" is cleared first. The pattern ignores case, so b.PAT fits; c.txt does not, and the
  // folder sub.pat is left out for want of kFillWithFolders. The 7 is ignored without
  // kFillSetItemData, so the data stays -1.
  FillListFromFolder(list, folder.Path().string(), "*.pat", kFillClearFirst, 7, "");
  EXPECT_EQ(list.Sorted(), (std::vector<std::pair<std::string, int>>{{"a.pat", -1}, {"b.PAT", -1}}));

  // Folders lose their extension like files do: sub.pat becomes "sub", then gets the prefix and
  // ends as "> sub".
  FillListFromFolder(list, folder.Path().string(), "*.*",
                     kFillClearFirst | kFillWithFolders | kFillStripExtensions | kFillSetItemData, 7, "> ");
  EXPECT_EQ(list.Sorted(),
            (std::vector<std::pair<std::string, int>>{{"> a", 7}, {"> b", 7}, {"> c", 7}, {"> sub", 7}}));

  FillListFromFolder(list, "", "*.*", 0, 0, "");  // nothing added
  EXPECT_EQ(list.items.size(), 4u);
  // Clearing does not depend on there being a folder to read: the empty path adds nothing, yet the
  // four items go.
  FillListFromFolder(list, "", "*.*", kFillClearFirst, 0, "");
  EXPECT_TRUE(list.items.empty());
}

TEST(ProcessHelpers, RunsAProgramFromAnArgumentListAndWaits) {
  TempFolder folder;
  // A name a shell would split or expand stays one argument.
  const std::string odd = folder.File("a b;$(echo x)");
  EXPECT_TRUE(ShellAndWait({"touch", odd}));
  EXPECT_TRUE(fs::exists(odd));
  // Had the name passed through a shell, the blank would have split it and touch would have made
  // "a" in this folder.
  EXPECT_FALSE(fs::exists(folder.File("a")));
  EXPECT_FALSE(ShellAndWait({folder.File("no-such-program")}));
  EXPECT_FALSE(ShellAndWait({}));
}

}  // namespace
