#include "base/replacement/copy_to_free_name.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "base/file_helpers.h"
#include "base/path_helpers.h"
#include "base/replacement/crash_points.h"
#include "base/replacement/file_sync.h"
#include "base/replacement/hidden_names.h"
#include "base/replacement/replacement_journal.h"
#include "base/replacement/take_out_of_name.h"

bool CopyFileBytes(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAllToFile(to, std::string_view(buffer, static_cast<std::size_t>(n)))) return false;
  }
}

namespace {

// Whether the name still holds the copy, open as `copy`: once another
// program saved a file there no byte goes into the copy, for a disk that
// writes an open file by its name (FAT through fusefat) would put the
// copy's bytes into that file (its mode and time it does not give by the
// name), and the source stays. False, errno EEXIST, when not.
bool StillAtItsName(const std::string& to, int copy) {
  if (NameHoldsOpenFile(to, copy)) return true;
  errno = EEXIST;
  return false;
}

}  // namespace

std::optional<FileIdentity> CopyToFreeName(const std::string& from, const std::string& to, std::string* left) {
  if (left != nullptr) left->clear();
  const int source = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (source < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(source, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int why = errno == 0 || S_ISREG(info.st_mode) ? errno : EINVAL;
    ::close(source);
    errno = why;
    return std::nullopt;
  }
  // No access for anyone until its bytes are in: a start after a kill
  // between its creation and its note in the journal knows it by that.
  const bool users = !IsAtOurHiddenName(from);
  const int copy =
      NoteCopyNamed(from, to, users) ? ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0)
                                     : -1;
  if (copy < 0) {
    const int why = errno;
    ::close(source);
    NoteTemporaryGone(to);
    errno = why;
    return std::nullopt;
  }
  const std::optional<FileIdentity> made = IdentityOfOpenFile(copy);
  bool ok = made && NoteCopyMade(from, to, copy, users) && StillAtItsName(to, copy) && CopyFileBytes(source, copy);
  PassCrashPoint();
  const struct timespec times[2] = {info.st_atim, info.st_mtim};
  if (ok) {
    // A disk that keeps no modes takes the copy as it is: the mount's mode,
    // and its own time where it refuses this user the source's.
    int refused = ChangeModeOfNewFile(copy, info.st_mode & 0777, FolderHolding(to));
    if (refused == 0) refused = ChangeTimesOfNewFile(copy, times, FolderHolding(to));
    if (refused != 0) errno = refused;
    ok = refused == 0 && SyncWholeFile(copy);
  }
  PassCrashPoint();
  // Another program that saved at the name meanwhile has dropped the copy:
  // its file stays, and so does the source.
  ok = ok && StillAtItsName(to, copy);
  const int why = errno;
  if (ok) {
    // The source goes only while its name holds the file copied, as it was
    // (moved out by us, it may show the time of the move): a file another
    // program saved there meanwhile, or wrote into since, stays.
    const auto copied = [&](const std::string& at, bool moved) {
      struct stat now {};
      return NameHoldsOpenFile(at, source) && ::lstat(at.c_str(), &now) == 0 && now.st_size == info.st_size &&
             (moved || (now.st_mtim.tv_sec == info.st_mtim.tv_sec && now.st_mtim.tv_nsec == info.st_mtim.tv_nsec));
    };
    const TakenOut out = TakeOutAndRemove(from, "", copied, left);
    if (out != TakenOut::kLeftHidden && left != nullptr && SomethingAt(from)) *left = from;
  }
  // Taken out of the name before it goes: a file saved there meanwhile stays.
  if (!ok) TakeOutAndRemove(to, "", [copy](const std::string& at, bool) { return NameHoldsOpenFile(at, copy); });
  ::close(copy);
  ::close(source);
  NoteTemporaryGone(to);
  if (!ok) {
    errno = why;
    return std::nullopt;
  }
  return made;
}
