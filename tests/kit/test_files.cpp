/*
 * Makes and clears private temporary folders, finds the project's folders and reads back what a
 * test wrote. Folder lookups ask the environment first and fall back to a path fixed at build time
 * or derived from the source folder. The file size limit is process-wide state, changed around one
 * callback and then put back.
 */
#include "kit/test_files.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("tolvarenne-test-" + std::to_string(rd()));
    // False means the name is already taken, so another number is drawn; other errors throw.
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder() {
  // Errors are dropped because a destructor must not throw. Each folder gets its rights before the
  // iterator steps into it; links are skipped, as permissions would change their target.
  std::error_code ignored;
  // Let a test leave read-only folders behind without failing the clean-up.
  for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored))
    if (!it->is_symlink(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

fs::path SourceFolder() {
  if (const char* dir = std::getenv("TOLVARENNE_SOURCE_DIR")) return dir;
  return TOLVARENNE_SOURCE_DIR_DEFAULT;
}

fs::path ProgramFolder() {
  if (const char* dir = std::getenv("TOLVARENNE_PROGRAM_DIR")) return dir;
  return TOLVARENNE_PROGRAM_DIR_DEFAULT;
}

fs::path SharedDataFolder() {
  // A work tree of the project lies elsewhere than beside the shared folder.
  const char* dir = std::getenv("TOLVARENNE_SHARED_DATA");
  const fs::path shared = dir != nullptr ? fs::path(dir) : SourceFolder() / ".." / "shared" / "data";
  std::error_code ec;
  return fs::is_directory(shared, ec) ? fs::weakly_canonical(shared) : fs::path();
}

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

unsigned FileModeOf(const fs::path& path) {
  struct stat info {};
  // The mask drops the file type: 0100644 gives 0644.
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

bool RunWithFileSizeLimit(std::size_t bytes, const std::function<void()>& body) {
  rlimit old_limit{};
  if (getrlimit(RLIMIT_FSIZE, &old_limit) != 0) return false;
  rlimit small = old_limit;
  // Only the soft limit drops, so an ordinary user can raise it again.
  small.rlim_cur = bytes;
  // Ignored before the limit shrinks, since the signal's default action ends the process.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  if (setrlimit(RLIMIT_FSIZE, &small) != 0) {
    std::signal(SIGXFSZ, old_handler);
    return false;
  }
  body();
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  return true;
}
