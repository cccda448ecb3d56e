// Whether a file system keeps each file's owner and mode: FAT and exFAT
// never, most others always, and where it depends on how it was mounted (a
// user-space file system, kernel NTFS, an SMB share) a probe of a file of
// ours tells, either way.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include "base/replacement/file_identity.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"

namespace fs = std::filesystem;

namespace {

TEST(FileSystemPermissions, TheTypeTellsOrLeavesItToTheProbe) {
  const struct {
    const char* what;
    long type;
    std::optional<bool> keeps;
  } cases[] = {
      {"FAT", MSDOS_SUPER_MAGIC, false},
      {"exFAT", EXFAT_SUPER_MAGIC, false},
      {"a user-space file system", FUSE_SUPER_MAGIC, std::nullopt},
      {"kernel NTFS", 0x7366746E, std::nullopt},
      {"the earlier kernel NTFS", 0x5346544E, std::nullopt},
      {"an SMB share", CIFS_SUPER_MAGIC, std::nullopt},
      {"an SMB share of the second protocol", SMB2_SUPER_MAGIC, std::nullopt},
      {"an SMB share of the earliest driver", SMB_SUPER_MAGIC, std::nullopt},
      {"ext4", EXT4_SUPER_MAGIC, true},
      {"tmpfs", TMPFS_MAGIC, true},
      {"btrfs", BTRFS_SUPER_MAGIC, true},
  };
  for (const auto& c : cases) EXPECT_EQ(KeepsPermissionsOfType(c.type), c.keeps) << c.what;
}

// The probe gives a file of ours mode 0600: where it keeps that mode and
// shows us as its owner the file system keeps both; where the change is
// refused (the mount shows another owner) or not supported, or the file
// shows another owner whatever we do, it keeps neither.
TEST(FileSystemPermissions, TheProbeOfAFileOfOursTellsEitherWay) {
  TempFolder folder;
  const fs::path ours = folder.Path() / "ours";
  const fs::path shown_as_others = folder.Path() / "shown as another user's";
  for (const fs::path& file : {ours, shown_as_others}) {
    std::ofstream(file) << "";
    ::chmod(file.c_str(), 0644);
  }
  ASSERT_TRUE(GiveToUnprivilegedUser(shown_as_others));
  struct stat info {};
  ASSERT_EQ(::stat(shown_as_others.c_str(), &info), 0);
  ASSERT_NE(info.st_uid, ::geteuid());
  const struct {
    const char* what;
    fs::path file;
    int refused;
    bool keeps;
  } cases[] = {
      {"kept", ours, 0, true},
      {"refused", ours, EPERM, false},
      {"no modes at all", ours, ENOSYS, false},
      {"not supported", ours, EOPNOTSUPP, false},
      {"another owner shown", shown_as_others, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int fd = ::open(c.file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    AnswerModeChangesForTests(c.refused);
    EXPECT_EQ(FileKeepsPermissions(fd), c.keeps);
    AnswerModeChangesForTests(0);
    ::close(fd);
  }
  EXPECT_EQ(FileModeOf(ours), 0600u);
}

}  // namespace
