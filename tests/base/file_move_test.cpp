/*
 * Moves files into a folder where their name may already be taken, and checks that each lands
 * under the first free name without replacing anything there. The result is the new path, or an
 * empty string on failure, with the source left in place. The same promises are checked within one
 * file system and, where /dev/shm is a second one, across two.
 */
#include "base/file_move.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "kit/test_files.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(MoveFileToFreeName, MovesUnderItsOwnNameOrTheFirstFreeNumber) {
  TempFolder work, kept;
  Write(kept.Path() / "setup.exe", "older");
  Write(kept.Path() / "setup (2).exe", "other");
  // A link that leads nowhere: exists() follows it and reports the name as free, but the name is
  // taken. So (3) is skipped and the file becomes "setup (4).exe"; writing through the link would
  // have created "nowhere".
  fs::create_symlink(kept.Path() / "nowhere", kept.Path() / "setup (3).exe");

  Write(work.Path() / "setup.exe", "new");
  const std::string moved = MoveFileToFreeName(work.File("setup.exe"), kept.Path().string());
  EXPECT_EQ(moved, kept.File("setup (4).exe"));
  EXPECT_EQ(ReadWholeFile(moved), "new");
  EXPECT_FALSE(fs::exists(work.File("setup.exe")));
  EXPECT_EQ(ReadWholeFile(kept.File("setup.exe")), "older");
  EXPECT_EQ(ReadWholeFile(kept.File("setup (2).exe")), "other");
  EXPECT_FALSE(fs::exists(kept.Path() / "nowhere"));

  Write(work.Path() / "notes", "n");
  EXPECT_EQ(MoveFileToFreeName(work.File("notes"), kept.Path().string()), kept.File("notes"));
}

// A private work file, moved where the user keeps it, takes the mode any new
// file of the program gets there: 0666 narrowed by the umask.
TEST(MoveFileToFreeName, TheMovedFileHasTheModeOfANewFile) {
  TempFolder work, kept;
  Write(work.Path() / "setup.exe", "new");
  ::chmod(work.File("setup.exe").c_str(), 0600);
  // The umask belongs to the whole process, so it is put back straight after the move. 0666
  // without the bits of 027 is 0640, which differs from the source's 0600, so a mode merely
  // carried over would show.
  const mode_t before = ::umask(027);
  const std::string moved = MoveFileToFreeName(work.File("setup.exe"), kept.Path().string());
  ::umask(before);
  EXPECT_EQ(FileModeOf(moved), 0640u);
}

TEST(MoveFileToFreeName, AFailedMoveLeavesTheSourceAndSaysWhy) {
  TempFolder work;
  Write(work.Path() / "setup.exe", "new");
  int error = 0;
  EXPECT_EQ(MoveFileToFreeName(work.File("setup.exe"), work.File("missing"), "setup.exe", &error), "");
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(ReadWholeFile(work.File("setup.exe")), "new");
  EXPECT_EQ(MoveFileToFreeName(work.File("absent.exe"), work.Path().string()), "");
  EXPECT_FALSE(fs::exists(work.File("absent (2).exe")));
}

TEST(MoveFileToFreeName, CopiesAcrossFileSystems) {
  struct stat shm {}, tmp {};
  TempFolder work;
  // Differing st_dev values mean two file systems. A rename cannot cross them (EXDEV), so the
  // bytes have to be copied and the source removed afterwards.
  if (::stat("/dev/shm", &shm) != 0 || ::stat(work.Path().c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  const fs::path other = fs::path("/dev/shm") / work.Path().filename();
  fs::create_directory(other);
  const std::string bytes(200000, 'x');
  Write(work.Path() / "setup.exe", bytes);
  ::chmod(work.File("setup.exe").c_str(), 0600);
  Write(other / "setup.exe", "older");
  const mode_t before = ::umask(027);
  const std::string moved = MoveFileToFreeName(work.File("setup.exe"), other.string());
  ::umask(before);
  EXPECT_EQ(moved, (other / "setup (2).exe").string());
  EXPECT_EQ(FileModeOf(moved), 0640u);
  EXPECT_EQ(ReadWholeFile(moved), bytes);
  EXPECT_EQ(ReadWholeFile(other / "setup.exe"), "older");
  EXPECT_FALSE(fs::exists(work.File("setup.exe")));
  // This folder lies outside the TempFolder and only borrows its name, so it is removed by hand.
  fs::remove_all(other);
}

}  // namespace
