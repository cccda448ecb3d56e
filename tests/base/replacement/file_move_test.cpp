#include "base/replacement/file_move.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/replacement/file_identity.h"
#include "kit/test_files.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A folder on another file system than the work folder (/dev/shm), removed
// with the fixture; empty when there is none.
class OtherFileSystem {
 public:
  explicit OtherFileSystem(const TempFolder& work) {
    struct stat shm {}, tmp {};
    if (::stat("/dev/shm", &shm) != 0 || ::stat(work.Path().c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev) return;
    path_ = fs::path("/dev/shm") / work.Path().filename();
    fs::create_directory(path_);
  }
  ~OtherFileSystem() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The names in a folder, hidden ones apart.
void ListFolder(const fs::path& folder, std::vector<std::string>& seen, std::vector<std::string>& hidden) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    (name.starts_with(".") ? hidden : seen).push_back(name);
  }
}

TEST(MoveFileToFreeName, MovesUnderItsOwnNameOrTheFirstFreeNumber) {
  TempFolder work, kept;
  Write(kept.Path() / "setup.exe", "older");
  Write(kept.Path() / "setup (2).exe", "other");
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
  TempFolder work;
  const OtherFileSystem other(work);
  if (other.Path().empty()) GTEST_SKIP() << "no second file system at /dev/shm";
  const std::string bytes(200000, 'x');
  Write(work.Path() / "setup.exe", bytes);
  ::chmod(work.File("setup.exe").c_str(), 0600);
  Write(other.Path() / "setup.exe", "older");
  const mode_t before = ::umask(027);
  const std::string moved = MoveFileToFreeName(work.File("setup.exe"), other.Path().string());
  ::umask(before);
  EXPECT_EQ(moved, (other.Path() / "setup (2).exe").string());
  EXPECT_EQ(FileModeOf(moved), 0640u);
  EXPECT_EQ(ReadWholeFile(moved), bytes);
  EXPECT_EQ(ReadWholeFile(other.Path() / "setup.exe"), "older");
  EXPECT_FALSE(fs::exists(work.File("setup.exe")));
  std::vector<std::string> seen, hidden;
  ListFolder(other.Path(), seen, hidden);
  EXPECT_TRUE(hidden.empty()) << hidden.front();
}

// A copy whose change of mode is refused (EPERM, as where the mount shows
// another owner) is moved on a disk that keeps no modes, where every file
// has the mount's; where modes are kept, the move fails and says why.
TEST(MoveFileToFreeName, ARefusedModeIsTheMountsWhereTheDiskKeepsNone) {
  TempFolder work;
  const OtherFileSystem other(work);
  if (other.Path().empty()) GTEST_SKIP() << "no second file system at /dev/shm";
  const std::string stick_folder = other.Path().string();
  const std::optional<FolderFileSystem> real = FileSystemOfFolder(stick_folder);
  const std::optional<FolderFileSystem> home = FileSystemOfFolder(work.Path().string());
  ASSERT_TRUE(real && home);
  for (const bool keeps : {false, true}) {
    SCOPED_TRACE(keeps ? "modes kept" : "no modes");
    FolderFileSystem stick = *real;
    stick.KeepsPermissions = keeps;
    AnswerFileSystemOfFolderForTests([=](const std::string& asked) -> std::optional<FolderFileSystem> {
      if (!fs::is_directory(asked)) return std::nullopt;
      return asked == stick_folder ? stick : *home;
    });
    Write(work.Path() / "setup.exe", "new");
    AnswerModeChangesForTests(EPERM);
    int error = 0;
    const std::string moved = MoveFileToFreeName(work.File("setup.exe"), stick_folder, "setup.exe", &error);
    AnswerModeChangesForTests(0);
    AnswerFileSystemOfFolderForTests({});
    if (keeps) {
      EXPECT_EQ(moved, "");
      EXPECT_EQ(error, EPERM);
      EXPECT_EQ(ReadWholeFile(work.File("setup.exe")), "new");
      fs::remove(work.File("setup.exe"));
    } else {
      EXPECT_EQ(ReadWholeFile(moved), "new");
      EXPECT_FALSE(fs::exists(work.File("setup.exe")));
      fs::remove(moved);
    }
  }
}

// A copy cut off halfway, by a failed write or by the end of the program
// (the file size limit's signal ends it in the middle of a write), leaves
// no file under a name the user sees, and the source where it was.
TEST(MoveFileToFreeName, ACopyCutOffHalfwayLeavesNoFileUnderAVisibleName) {
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "killed" : "failed");
    TempFolder work;
    const OtherFileSystem other(work);
    if (other.Path().empty()) GTEST_SKIP() << "no second file system at /dev/shm";
    const std::string bytes(200000, 'x');
    Write(work.Path() / "piggies-print.pdf", bytes);
    const auto move = [&](int* error) {
      return MoveFileToFreeName(work.File("piggies-print.pdf"), other.Path().string(), "piggies-print.pdf", error);
    };
    if (killed) {
      const pid_t child = ::fork();
      if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 65536;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        move(nullptr);
        ::_exit(0);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    } else {
      int error = 0;
      ASSERT_TRUE(RunWithFileSizeLimit(65536, [&] { EXPECT_EQ(move(&error), ""); }));
      EXPECT_EQ(error, EFBIG);
    }
    std::vector<std::string> seen, hidden;
    ListFolder(other.Path(), seen, hidden);
    EXPECT_TRUE(seen.empty()) << seen.front();
    // Only a killed copy leaves its temporary, of the kind the sweep takes.
    ASSERT_EQ(hidden.size(), killed ? 1u : 0u);
    if (killed) {
      EXPECT_TRUE(hidden[0].starts_with(".tolvarenne-") && hidden[0].ends_with(".tmp")) << hidden[0];
    }
    EXPECT_EQ(ReadWholeFile(work.File("piggies-print.pdf")), bytes);
  }
}

// A file that appears at the free name between the look and the move (the
// user saves one there) is never replaced, whether the file system has hard
// links, has none (a link fails with EPERM: the move renames without
// replacing), or the folder is on another file system (a copy is named
// without replacing): the move takes the next free name.
TEST(MoveFileToFreeName, AFileAppearingAtTheFreeNameIsNeverReplaced) {
  struct Case {
    const char* what;
    int link_error;
  };
  const Case cases[] = {
      {"hard links", 0},
      {"no hard links", EPERM},
      {"another file system", EXDEV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder work, kept;
    Write(work.Path() / "setup.exe", "new");
    FileMoveTestSeams().LinkError = c.link_error;
    std::vector<std::string> offered;
    FileMoveTestSeams().BeforeNaming = [&](const std::string& target) {
      offered.push_back(target);
      if (offered.size() == 1) Write(target, "the user's");
    };
    const std::string moved = MoveFileToFreeName(work.File("setup.exe"), kept.Path().string());
    FileMoveTestSeams() = {};
    EXPECT_EQ(moved, kept.File("setup (2).exe"));
    EXPECT_EQ(ReadWholeFile(kept.File("setup.exe")), "the user's");
    EXPECT_EQ(ReadWholeFile(moved), "new");
    EXPECT_EQ(offered, (std::vector<std::string>{kept.File("setup.exe"), kept.File("setup (2).exe")}));
    EXPECT_FALSE(fs::exists(work.File("setup.exe")));
    std::vector<std::string> seen, hidden;
    ListFolder(kept.Path(), seen, hidden);
    EXPECT_TRUE(hidden.empty()) << hidden.front();
  }
}

}  // namespace
