/*
 * Draws, recognises and creates the program's hidden names. Drawing and recognising share one
 * prefix and one letter count, so a change to either constant makes files left under the old
 * pattern unknown. Creating a file also keeps the journal in step: the name is noted first, then
 * either the made file or its absence.
 */
#include "base/replacement/hidden_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/path_helpers.h"
#include "base/replacement/crash_points.h"
#include "base/replacement/random_name_letters.h"
#include "base/replacement/replacement_journal.h"

namespace {

constexpr std::string_view kHiddenPrefix = ".tolvarenne-";
constexpr std::size_t kHiddenLetters = 6;
constexpr int kHiddenNameAttempts = 100;

}  // namespace

bool IsHiddenName(std::string_view name, std::string_view suffix) {
  return IsNameWithRandomLetters(name, kHiddenPrefix, kHiddenLetters, suffix);
}

bool IsOurHiddenName(std::string_view name) {
  return IsHiddenName(name, kHiddenTemporarySuffix) || IsHiddenName(name, kHiddenKeptSuffix);
}

bool IsAtOurHiddenName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return IsOurHiddenName(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool IsHiddenNameBeside(const std::string& path, std::string_view suffix, const std::string& beside) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  return IsHiddenName(std::string_view(path).substr(slash + 1), suffix) &&
         FolderHolding(path) == FolderHolding(beside);
}

std::string KeptNameFor(const std::string& temporary) {
  // Only the ending changes, so ".tolvarenne-abcdef.tmp" gives ".tolvarenne-abcdef.old"; a path
  // with another ending gives "".
  if (!temporary.ends_with(kHiddenTemporarySuffix)) return "";
  return temporary.substr(0, temporary.size() - kHiddenTemporarySuffix.size()) + std::string(kHiddenKeptSuffix);
}

std::string FreshHiddenNameBeside(const std::string& beside, std::string_view suffix) {
  const std::string folder = AddBackslash(FolderHolding(beside));
  std::string path;
  for (int attempt = 0; attempt < kHiddenNameAttempts; ++attempt) {
    path = folder + std::string(kHiddenPrefix) + RandomNameLetters(kHiddenLetters) + std::string(suffix);
    struct stat info {};
    // lstat sees a dangling link as taken, and an error other than ENOENT does not count as free.
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) break;
  }
  return path;
}

int MakeHiddenFileBeside(const std::string& beside, std::string_view suffix, std::string& path) {
  const std::string folder = AddBackslash(FolderHolding(beside));
  for (int attempt = 0; attempt < kHiddenNameAttempts; ++attempt) {
    path = folder + std::string(kHiddenPrefix) + RandomNameLetters(kHiddenLetters) + std::string(suffix);
    // Named before it is made: a kill between the two leaves a name the
    // next start knows.
    NoteTemporaryNamed(path);
    PassCrashPoint();
    // O_EXCL leaves the test for a free name to the system, with no gap between looking and
    // making.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      PassCrashPoint();
      NoteTemporaryMade(path, fd);
      return fd;
    }
    const int why = errno;
    // The note is withdrawn because the name may belong to a file that is not ours. errno is put
    // back afterwards for the caller.
    NoteTemporaryGone(path);
    errno = why;
    // Only a taken name is worth another draw.
    if (why != EEXIST) return -1;
  }
  return -1;
}
