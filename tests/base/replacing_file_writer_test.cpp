/*
 * Checks that a file replaced through a writer keeps its old contents until the commit, that a
 * writer dropped uncommitted changes nothing, and that a folder it cannot write to gives a plain
 * failure.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "base/replacing_file_writer.h"
#include "kit/test_files.h"

namespace fs = std::filesystem;

namespace {

// Counts hidden entries too, so a temporary left beside the target makes the count 2 instead of 1.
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
    // The inner block ends the writer's life with no Commit, so the checks below see what its
    // destructor leaves.
    ReplacingFileWriter writer(target);
    writer.Write("half");
  }
  EXPECT_EQ(ReadWholeFile(target), "old");
  EXPECT_EQ(FilesIn(dir.Path()), 1);
}

TEST(ReplacingFileWriter, FailsCleanlyInAMissingOrUnwritableFolder) {
  TempFolder dir;
  EXPECT_FALSE(WriteFileReplacing(dir.File("missing/out.bin"), "x"));
  if (::geteuid() != 0) {  // root writes anywhere
    fs::create_directory(dir.Path() / "ro");
    // Without the owner's write bit no new file can be made in the folder.
    fs::permissions(dir.Path() / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(WriteFileReplacing(dir.File("ro/out.bin"), "x"));
  }
}

}  // namespace
