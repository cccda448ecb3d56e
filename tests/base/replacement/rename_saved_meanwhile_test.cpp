// The file rename on a disk with no rename that refuses to replace: the new
// name is taken by a link (NTFS) or a copy (FAT, exFAT), and the old name
// goes only once proven to hold what was linked or copied. Held at each of
// its steps while another program saves at the old name, the rename never
// drops that file, and says where it stays.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/replacement/crash_points.h"
#include "base/replacement/file_rename.h"
#include "base/replacement/rename_without_replacing.h"
#include "kit/test_files.h"

namespace fs = std::filesystem;

namespace rename_saved_meanwhile_test {

std::string TextAt(const fs::path& path) { return fs::exists(fs::symlink_status(path)) ? ReadWholeFile(path) : ""; }

// A file saved as an editor saves: a new file renamed over the name.
void SaveAsAnotherProgram(const fs::path& path) {
  const fs::path saved = path.string() + "~new";
  std::ofstream(saved, std::ios::binary) << "other";
  fs::rename(saved, path);
}

struct Disk {
  const char* name;
  RenameSeams seams;
};

class RenameSavedMeanwhile : public testing::TestWithParam<Disk> {
 protected:
  void SetUp() override {
    RenameTestSeams() = GetParam().seams;
    KillAtCrashPoint(-1);
  }
  void TearDown() override {
    WatchCrashPoints({});
    RenameTestSeams() = {};
  }
};

TEST_P(RenameSavedMeanwhile, AFileSavedAtTheOldNameDuringTheRenameStaysAndIsNamed) {
  bool held = true;
  bool held_once_renamed = false;
  for (std::int64_t point = 0; held; ++point) {
    SCOPED_TRACE(testing::Message() << "held at point " << point);
    ASSERT_LT(point, 100);
    TempFolder folder;
    const fs::path rose = folder.Path() / "rose.dst";
    const fs::path tulip = folder.Path() / "tulip.dst";
    std::ofstream(rose, std::ios::binary) << "mine";
    held = false;
    WatchCrashPoints([&](std::int64_t passed) {
      if (passed != point) return;
      held = true;
      if (TextAt(tulip) == "mine") held_once_renamed = true;
      SaveAsAnotherProgram(rose);
    });
    std::vector<std::string> left;
    const RenameSetResult result = RenameFileSet(rose.string(), "tulip.dst", {}, nullptr, nullptr, &left);
    WatchCrashPoints({});
    ASSERT_EQ(result, RenameSetResult::kRenamed);
    // The user's own file has the new name, or (saved over before it was
    // read) the other program's file went there whole.
    const std::string renamed = TextAt(tulip);
    EXPECT_TRUE(renamed == "mine" || renamed == "other") << renamed;
    if (!held || renamed == "other") continue;
    // The other program's file stays, where the rename says.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(TextAt(left.front()), "other");
    EXPECT_EQ(left.front(), rose.string());
  }
  // Held once the new name held the file, before the old name went.
  EXPECT_TRUE(held_once_renamed);
}

INSTANTIATE_TEST_SUITE_P(DisksWithoutNoReplace, RenameSavedMeanwhile,
                         testing::Values(Disk{"Links", RenameSeams{EINVAL, 0, EINVAL, false}},
                                         Disk{"Copies", RenameSeams{EINVAL, EPERM, EINVAL, true}}),
                         [](const testing::TestParamInfo<Disk>& info) { return std::string(info.param.name); });

}  // namespace rename_saved_meanwhile_test
