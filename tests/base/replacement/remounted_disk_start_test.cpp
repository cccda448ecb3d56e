// The start after a kill on a disk that keeps its file numbers but comes
// back under another device number: NTFS through its FUSE driver gives no
// file system id, so its device number stands for it, and each mount takes
// the first number free then (another disk mounted meanwhile took the old
// one). Its files are what they were, so the start settles the set as on
// ext4: wholly old or wholly new, no hidden file of ours left.
//
// Disabled while the start takes such a disk for one that is away: the
// temporaries and sets stopped there stay, and are never named.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "journal_folder_fixture.h"
#include "kit/other_instance.h"

namespace fs = std::filesystem;

namespace remounted_disk_start_test {

const std::vector<std::string> kRoses = {"rose.exp", "rose.txt", "rose.edr"};
const std::vector<std::string> kOneRose = {"rose.jef"};

class RemountedDiskStart : public JournalFolderTest {
 protected:
  // The folders under `disk` answer as a disk whose id is the device number
  // `device`; every other folder as it is. (Every folder of the test lies on
  // one file system.)
  static void MountedAs(const fs::path& disk, std::uint64_t device) {
    AnswerFileSystemOfFolderForTests({});
    const std::optional<FolderFileSystem> real = FileSystemOfFolder(disk.string());
    ASSERT_TRUE(real);
    AnswerFileSystemOfFolderForTests([disk, device, real](const std::string& folder) -> std::optional<FolderFileSystem> {
      struct stat info {};
      if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
      FolderFileSystem system = *real;
      if (fs::path(folder).lexically_relative(disk).native().rfind("..", 0) != 0) system.Id = FileSystemId{device, true};
      return system;
    });
  }
};

TEST_F(RemountedDiskStart, DISABLED_ASetStoppedThereIsSettledAsOnExt4) {
  for (const std::vector<std::string>* names : {&kRoses, &kOneRose}) {
    const std::int64_t points = CrashPointsOfAWholeSet(*names, *names);
    ASSERT_GT(points, 0);
    for (std::int64_t point = 0; point < points; ++point) {
      SCOPED_TRACE(testing::Message() << names->front() << " killed at point " << point << " of " << points);
      for (const fs::path& journal : OtherJournals()) fs::remove(journal);
      TempFolder set;
      ASSERT_TRUE(WriteReplacedSet(set.Path(), "old", *names));
      MountedAs(set.Path(), 40);
      RunAsOtherInstance([&] {
        KillAtCrashPoint(point);
        WriteReplacedSet(set.Path(), "new", *names);
      });
      MountedAs(set.Path(), 41);
      for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(testing::Message() << "start " << start);
        StartAnotherInstance();
        EXPECT_EQ(HiddenFilesIn(set.Path()), std::vector<std::string>{});
        const std::string version = ReplacedSetVersion(set.Path(), *names);
        EXPECT_TRUE(version == "old" || version == "new") << version;
      }
      AnswerFileSystemOfFolderForTests({});
    }
  }
}

}  // namespace remounted_disk_start_test
