// The start after a kill on a disk that numbers its files anew at each
// mount (exFAT, FAT through FUSE), where nothing proves a stopped set's
// files: a file of the user's the commit took aside gets its free name
// back, and what stays is named at every start, not at the first alone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "journal_folder_fixture.h"
#include "kit/other_instance.h"

namespace fs = std::filesystem;

namespace unproven_start_test {

const std::vector<std::string> kRoses = {"rose.exp", "rose.txt", "rose.edr"};

class UnprovenStart : public JournalFolderTest {
 protected:
  void SetUp() override {
    JournalFolderTest::SetUp();
    // exFAT through FUSE: no exchange, no rename that refuses to replace,
    // no links, and file numbers given at each mount.
    RenameTestSeams() = RenameSeams{EINVAL, EPERM, EINVAL, false};
    const std::optional<FolderFileSystem> real = FileSystemOfFolder(data_.Path().string());
    ASSERT_TRUE(real);
    FolderFileSystem stick = *real;
    stick.StableInodes = false;
    AnswerFileSystemOfFolderForTests([stick](const std::string& folder) -> std::optional<FolderFileSystem> {
      struct stat info {};
      if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
      return stick;
    });
  }
};

// The commit of a set over an old one killed at each of its steps, then
// started twice: after each start no old file is only under a hidden name
// while its own is free, and every hidden file left is named by both.
TEST_F(UnprovenStart, AFileTakenAsideGetsItsNameBackAndWhatStaysIsNamedAtEveryStart) {
  const std::int64_t points = CrashPointsOfAWholeSet(kRoses, kRoses);
  ASSERT_GT(points, 0);
  bool taken_aside_seen = false;
  for (std::int64_t point = 0; point < points; ++point) {
    SCOPED_TRACE(testing::Message() << "killed at point " << point << " of " << points);
    for (const fs::path& journal : OtherJournals()) fs::remove(journal);
    TempFolder set;
    ASSERT_TRUE(WriteReplacedSet(set.Path(), "old", kRoses));
    RunAsOtherInstance([&] {
      KillAtCrashPoint(point);
      WriteReplacedSet(set.Path(), "new", kRoses);
    });
    for (const std::string& name : kRoses)
      if (!fs::exists(fs::symlink_status(set.Path() / name))) taken_aside_seen = true;
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE(testing::Message() << "start " << start);
      const RecoveryReport report = StartAnotherInstance();
      const std::vector<std::string> named = HiddenNamedBy(report);
      for (const std::string& hidden : HiddenFilesIn(set.Path())) {
        EXPECT_NE(std::find(named.begin(), named.end(), hidden), named.end()) << hidden << " is not named";
        const std::string text = ReadWholeFile(hidden);
        for (const std::string& name : kRoses)
          if (text == "old " + name) {
            EXPECT_TRUE(fs::exists(fs::symlink_status(set.Path() / name)))
                << "the old " << name << " is only at " << hidden << " while its name is free";
          }
      }
    }
  }
  // The kills met the moment the test is about.
  EXPECT_TRUE(taken_aside_seen);
}

}  // namespace unproven_start_test
