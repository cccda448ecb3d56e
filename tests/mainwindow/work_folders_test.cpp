// The private work root and the removal of ended instances' folders.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/test_files.h"
#include "kit/unprivileged_run.h"
#include "mainwindow/work_folders.h"

namespace fs = std::filesystem;

namespace {

void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

// An instance folder with its lock file; `held` keeps the lock as a running
// instance does (the descriptor stays open until the test ends).
int MakeInstance(const fs::path& root, const std::string& name, bool held) {
  fs::create_directories(root / name);
  const std::string lock = (root / name / kInstanceLockFile).string();
  const int descriptor = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
  if (held) {
    ::flock(descriptor, LOCK_EX);
    return descriptor;
  }
  ::close(descriptor);
  return -1;
}

class WorkFoldersTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int descriptor : held_)
      if (descriptor >= 0) ::close(descriptor);
    ReleaseInstanceLock();
  }
  fs::path Root() const { return temp_.Path() / "work"; }
  TempFolder temp_;
  std::vector<int> held_;
};

TEST_F(WorkFoldersTest, RootIsMadePrivate) {
  ASSERT_TRUE(PrepareWorkRoot(Root().string()));
  struct stat info {};
  ASSERT_EQ(::lstat(Root().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // An existing root open to others may hold what they put there: it is
  // refused and left as it is.
  for (const unsigned mode : {0777u, 0730u, 0703u}) {
    ::chmod(Root().c_str(), mode);
    EXPECT_FALSE(PrepareWorkRoot(Root().string())) << std::oct << mode;
    ASSERT_EQ(::lstat(Root().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, mode);
  }
}

TEST_F(WorkFoldersTest, RootThatIsALinkIsRefused) {
  fs::create_directories(temp_.Path() / "elsewhere");
  fs::create_directory_symlink(temp_.Path() / "elsewhere", Root());
  EXPECT_FALSE(PrepareWorkRoot(Root().string()));
}

TEST_F(WorkFoldersTest, RootOfAnotherUserIsRefused) {
  fs::create_directories(Root());
  if (::geteuid() == 0) {
    ASSERT_TRUE(GiveToUnprivilegedUser(Root()));
    EXPECT_FALSE(PrepareWorkRoot(Root().string()));
  } else {
    // The root folder of the system belongs to root.
    EXPECT_FALSE(PrepareWorkRoot("/"));
  }
}

TEST_F(WorkFoldersTest, RootThatIsAFileIsRefused) {
  Touch(Root());
  EXPECT_FALSE(PrepareWorkRoot(Root().string()));
}

TEST_F(WorkFoldersTest, OnlyStaleInstancesAreRemoved) {
  ASSERT_TRUE(PrepareWorkRoot(Root().string()));
  held_.push_back(MakeInstance(Root(), "1001", true));  // a live instance
  MakeInstance(Root(), "1002", false);                  // ended: its lock is free
  fs::create_directories(Root() / "1002/Archive/set.zip");
  Touch(Root() / "1002/Archive/set.zip/rose.pat");
  Touch(Root() / "1002/Prv1.bmp");
  // A link inside the stale folder to a file and a folder outside it.
  fs::create_directories(temp_.Path() / "outside");
  Touch(temp_.Path() / "outside/keep.txt");
  fs::create_directory_symlink(temp_.Path() / "outside", Root() / "1002/Archive/link");
  fs::create_symlink(temp_.Path() / "outside/keep.txt", Root() / "1002/file-link");
  // Names that are no instance folders, and a loose file.
  fs::create_directories(Root() / "notes");
  fs::create_directories(Root() / "0");
  Touch(Root() / "1003");
  Touch(Root() / "loose.txt");
  // A link named like an instance, pointing outside.
  fs::create_directory_symlink(temp_.Path() / "outside", Root() / "1004");

  RemoveStaleInstanceFolders(Root().string(), 2000);

  EXPECT_TRUE(fs::exists(Root() / "1001" / kInstanceLockFile));
  EXPECT_FALSE(fs::exists(fs::symlink_status(Root() / "1002")));
  EXPECT_TRUE(fs::exists(temp_.Path() / "outside/keep.txt"));
  EXPECT_TRUE(fs::is_directory(Root() / "notes"));
  EXPECT_TRUE(fs::is_directory(Root() / "0"));
  EXPECT_TRUE(fs::is_regular_file(Root() / "1003"));
  EXPECT_TRUE(fs::is_regular_file(Root() / "loose.txt"));
  EXPECT_TRUE(fs::is_symlink(Root() / "1004"));
}

TEST_F(WorkFoldersTest, FolderWithoutLockIsRemovedOnlyWhenItsProcessIsGone) {
  ASSERT_TRUE(PrepareWorkRoot(Root().string()));
  const std::string running = std::to_string(::getpid());
  fs::create_directories(Root() / running);
  // Process ids stay below 2^22 on Linux.
  fs::create_directories(Root() / "99999999");
  RemoveStaleInstanceFolders(Root().string(), 1);
  EXPECT_TRUE(fs::is_directory(Root() / running));
  EXPECT_FALSE(fs::exists(Root() / "99999999"));
}

TEST_F(WorkFoldersTest, OwnFolderIsLockedAndKept) {
  ASSERT_TRUE(PrepareWorkRoot(Root().string()));
  const std::string folder = CreateInstanceFolder(Root().string(), 3001);
  ASSERT_EQ(folder, (Root() / "3001").string());
  struct stat info {};
  ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // Another instance sees the lock held and keeps the folder.
  RemoveStaleInstanceFolders(Root().string(), 3002);
  EXPECT_TRUE(fs::is_directory(folder));
  ReleaseInstanceLock();
  RemoveStaleInstanceFolders(Root().string(), 3002);
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(WorkFoldersTest, TreeRemovalLeavesLinkTargets) {
  fs::create_directories(temp_.Path() / "tree/a/b");
  fs::create_directories(temp_.Path() / "outside");
  Touch(temp_.Path() / "outside/keep.txt");
  Touch(temp_.Path() / "tree/a/b/file");
  fs::create_directory_symlink(temp_.Path() / "outside", temp_.Path() / "tree/a/out");
  RemoveFolderTree((temp_.Path() / "tree").string());
  EXPECT_FALSE(fs::exists(temp_.Path() / "tree"));
  EXPECT_TRUE(fs::exists(temp_.Path() / "outside/keep.txt"));
  // A path that is itself a link is left alone.
  fs::create_directory_symlink(temp_.Path() / "outside", temp_.Path() / "alias");
  RemoveFolderTree((temp_.Path() / "alias").string());
  EXPECT_TRUE(fs::exists(temp_.Path() / "outside/keep.txt"));
}

// A tree deeper than the open-file limit, with wide folders on the way, is
// removed whole: the removal holds no descriptor per level.
TEST_F(WorkFoldersTest, TreeRemovalHoldsNoDescriptorPerLevel) {
  const fs::path top = temp_.Path() / "deep";
  fs::create_directory(top);
  int folder = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  for (int level = 0; level < 1500; ++level) {
    if (level % 100 == 0) {
      ::mkdirat(folder, "side", 0700);
      ::close(::openat(folder, "side/file", O_WRONLY | O_CREAT, 0600));
      ::close(::openat(folder, "file", O_WRONLY | O_CREAT, 0600));
    }
    ASSERT_EQ(::mkdirat(folder, "d", 0700), 0);
    const int inner = ::openat(folder, "d", O_RDONLY | O_DIRECTORY);
    ::close(folder);
    folder = inner;
    ASSERT_GE(folder, 0);
  }
  ::close(::openat(folder, "a.pes", O_WRONLY | O_CREAT, 0600));
  ::close(folder);
  rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit narrow = saved;
  narrow.rlim_cur = 256;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &narrow), 0);
  RemoveFolderTree(top.string());
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_FALSE(fs::exists(top));
}

}  // namespace
