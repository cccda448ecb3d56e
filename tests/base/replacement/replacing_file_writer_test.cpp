#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/replacement/file_identity.h"
#include "base/replacement/replacing_file_writer.h"
#include "kit/replaced_sets.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"

namespace fs = std::filesystem;

namespace {

int FilesIn(const fs::path& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(ReplacingFileWriter, ReplacesTheTargetOnlyOnCommit) {
  TempFolder dir;
  const std::string target = dir.File("out.bin");
  ASSERT_TRUE(WriteFileReplacing(target, "old"));
  {
    ReplacingFileWriter writer(target);
    ASSERT_TRUE(writer.IsOpen());
    writer.Write("new contents");
    EXPECT_EQ(ReadWholeFile(target), "old");
    ASSERT_TRUE(writer.Commit());
  }
  EXPECT_EQ(ReadWholeFile(target), "new contents");
  EXPECT_EQ(FilesIn(dir.Path()), 1);
}

TEST(ReplacingFileWriter, AnAbandonedWriteLeavesTheOldFileAndNoTemporary) {
  TempFolder dir;
  const std::string target = dir.File("out.bin");
  ASSERT_TRUE(WriteFileReplacing(target, "old"));
  {
    ReplacingFileWriter writer(target);
    writer.Write("half");
  }
  EXPECT_EQ(ReadWholeFile(target), "old");
  EXPECT_EQ(FilesIn(dir.Path()), 1);
}

// The user's own folder made read-only, written by an ordinary user (a
// child process): root writes anywhere.
std::string WriteIntoReadOnlyFolder(const TempFolder& dir) {
  fs::create_directory(dir.Path() / "ro");
  if (!GiveToUnprivilegedUser(dir.Path() / "ro")) return "<not given>";
  fs::permissions(dir.Path() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  return RunUnprivileged([&dir] {
    ClearReplacingWriteError();
    const bool written = WriteFileReplacing(dir.File("ro/out.bin"), "x");
    return (written ? "written " : "refused ") + std::to_string(LastReplacingWriteError()) + " " +
           std::to_string(FilesIn(dir.Path() / "ro"));
  });
}

TEST(ReplacingFileWriter, FailsCleanlyInAMissingOrUnwritableFolder) {
  TempFolder dir;
  EXPECT_FALSE(WriteFileReplacing(dir.File("missing/out.bin"), "x"));
  EXPECT_EQ(WriteIntoReadOnlyFolder(dir), "refused " + std::to_string(EACCES) + " 0");
}

// A file nobody may write, as a user makes it read-only.
void MakeReadOnly(const std::string& path) {
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST(ReplacingFileWriter, LeavesAReadOnlyTargetAlone) {
  TempFolder dir;
  const std::string target = dir.File("kept.bin");
  ASSERT_TRUE(WriteFileReplacing(target, "old"));
  MakeReadOnly(target);
  EXPECT_TRUE(IsProtectedTarget(target));
  {
    ReplacingFileWriter writer(target);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_TRUE(writer.TargetProtected());
    EXPECT_FALSE(writer.Write("new"));
    EXPECT_FALSE(writer.Commit());
  }
  EXPECT_FALSE(WriteFileReplacing(target, "new"));
  EXPECT_EQ(ReadWholeFile(target), "old");
  EXPECT_EQ(FilesIn(dir.Path()), 1);
}

TEST(ReplacingFileWriter, ATargetMadeReadOnlyWhileWritingIsNotReplaced) {
  TempFolder dir;
  const std::string target = dir.File("kept.bin");
  ASSERT_TRUE(WriteFileReplacing(target, "old"));
  ReplacingFileWriter writer(target);
  ASSERT_TRUE(writer.IsOpen());
  EXPECT_FALSE(writer.TargetProtected());
  writer.Write("new");
  MakeReadOnly(target);
  EXPECT_FALSE(writer.Commit());
  EXPECT_TRUE(writer.TargetProtected());
  EXPECT_EQ(ReadWholeFile(target), "old");
  EXPECT_EQ(FilesIn(dir.Path()), 1);
}

TEST(ReplacingFileWriter, OnlyExistingFilesAndFoldersAreProtected) {
  TempFolder dir;
  EXPECT_FALSE(IsProtectedTarget(dir.File("new.bin")));
  EXPECT_FALSE(IsProtectedTarget(dir.File("missing/new.bin")));
  ASSERT_TRUE(WriteFileReplacing(dir.File("plain.bin"), "x"));
  EXPECT_FALSE(IsProtectedTarget(dir.File("plain.bin")));
  EXPECT_TRUE(IsProtectedTarget(dir.Path().string()));
}

TEST(ReplacingFileWriter, TheTemporaryFileHasTheAskedModeFromTheStart) {
  TempFolder dir;
  const mode_t mask = ::umask(022);
  {
    ReplacingFileWriter secret(dir.File("secret.key"), 0600);
    ASSERT_TRUE(secret.IsOpen());
    EXPECT_EQ(FileModeOf(secret.TemporaryPath()), 0600u);
    secret.Write("k");
    ASSERT_TRUE(secret.Commit());
    EXPECT_EQ(FileModeOf(dir.File("secret.key")), 0600u);

    ReplacingFileWriter plain(dir.File("plain.txt"));
    ASSERT_TRUE(plain.IsOpen());
    EXPECT_EQ(FileModeOf(plain.TemporaryPath()), 0644u);
  }
  ::umask(mask);
}

// A replaced file keeps its mode, within the mode asked for; a new one gets
// the asked mode narrowed by the umask.
TEST(ReplacingFileWriter, AReplacedFileKeepsItsMode) {
  TempFolder dir;
  const mode_t mask = ::umask(022);
  struct Case {
    mode_t old_mode;
    unsigned asked;
    mode_t expected;
  };
  for (const Case& c : {Case{0600, kPlainFileMode, 0600}, Case{0664, kPlainFileMode, 0664},
                        Case{0640, 0600, 0600}}) {
    const std::string target = dir.File("kept.txt");
    ASSERT_TRUE(WriteFileReplacing(target, "old"));
    ASSERT_EQ(::chmod(target.c_str(), c.old_mode), 0);
    ASSERT_TRUE(WriteFileReplacing(target, "new", c.asked));
    EXPECT_EQ(FileModeOf(target), c.expected) << std::oct << c.old_mode;
    EXPECT_EQ(ReadWholeFile(target), "new");
  }
  ::umask(mask);
}

// Where the disk keeps no modes (FAT, exFAT, or one a probe of the new file
// finds so) every file shows the mount's owner and mode: a change of mode
// refused there (the mount names another user) or not supported is no
// failure, and the set replaces the old one. On a disk that keeps modes the
// refusal fails the file, and says that it was the mode.
TEST(ReplacingFileWriter, ARefusedModeFailsOnlyWhereTheDiskKeepsModes) {
  const std::vector<std::string> names = {"rose.dst", "rose.edr", "rose.rgb"};
  const struct {
    const char* what;
    std::optional<bool> keeps;
    int refused;
    bool written;
  } cases[] = {
      {"FAT or exFAT mounted for another user", false, EPERM, true},
      {"FAT or exFAT without modes", false, ENOSYS, true},
      {"FAT or exFAT, not supported", false, EOPNOTSUPP, true},
      {"FAT through a user-space file system", std::nullopt, ENOSYS, true},
      {"a user-space disk mounted for another user", std::nullopt, EPERM, true},
      {"a disk that keeps modes", true, EPERM, false},
      {"a disk that keeps modes, not supported", true, ENOSYS, false},
      {"another failure on a disk without modes", false, EIO, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    ASSERT_TRUE(WriteReplacedSet(dir.Path(), "old", names));
    const std::optional<FolderFileSystem> real = FileSystemOfFolder(dir.Path().string());
    ASSERT_TRUE(real);
    FolderFileSystem disk = *real;
    disk.KeepsPermissions = c.keeps;
    AnswerFileSystemOfFolderForTests([disk](const std::string& folder) -> std::optional<FolderFileSystem> {
      if (!fs::is_directory(folder)) return std::nullopt;
      return disk;
    });
    AnswerModeChangesForTests(c.refused);
    ClearReplacingWriteError();
    const bool written = WriteReplacedSet(dir.Path(), "new", names);
    AnswerModeChangesForTests(0);
    AnswerFileSystemOfFolderForTests({});
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(ReplacedSetVersion(dir.Path(), names), c.written ? "new" : "old");
    EXPECT_EQ(LastReplacingWriteSettingMode(), !c.written);
    EXPECT_EQ(LastReplacingWriteError(), c.written ? 0 : c.refused);
    EXPECT_EQ(LastReplacingWriteFile(), c.written ? "" : dir.File("rose.dst"));
    EXPECT_EQ(FilesIn(dir.Path()), 3);
  }
}

// What the system said of a failed write is kept for the message that
// tells the user.
TEST(ReplacingFileWriter, AFailureKeepsWhatTheSystemSaid) {
  TempFolder dir;
  ClearReplacingWriteError();
  ASSERT_TRUE(WriteFileReplacing(dir.File("out.bin"), "x"));
  EXPECT_EQ(LastReplacingWriteError(), 0);

  EXPECT_FALSE(WriteFileReplacing(dir.File("missing/out.bin"), "x"));
  EXPECT_EQ(LastReplacingWriteError(), ENOENT);
  ClearReplacingWriteError();
  EXPECT_EQ(LastReplacingWriteError(), 0);

  // A folder in which nobody may make a file, root included.
  if (fs::is_directory("/sys/kernel")) {
    EXPECT_FALSE(WriteFileReplacing("/sys/kernel/out.bin", "x"));
    const int error = LastReplacingWriteError();
    EXPECT_TRUE(error == EACCES || error == EPERM || error == EROFS) << error;
    ClearReplacingWriteError();
  }
  EXPECT_EQ(WriteIntoReadOnlyFolder(dir), "refused " + std::to_string(EACCES) + " 0");

  // A write that fails part-way: here the file-size limit, as a full disk
  // would.
  bool written = true;
  ASSERT_TRUE(RunWithFileSizeLimit(4096, [&] { written = WriteFileReplacing(dir.File("big.bin"), std::string(65536, 'x')); }));
  EXPECT_FALSE(written);
  EXPECT_EQ(LastReplacingWriteError(), EFBIG);
  EXPECT_FALSE(fs::exists(dir.Path() / "big.bin"));
}

}  // namespace
