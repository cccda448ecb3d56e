#include "base/replacement/rename_without_replacing.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "base/file_helpers.h"
#include "base/replacement/copy_to_free_name.h"
#include "base/replacement/hidden_names.h"
#include "base/replacement/replacement_journal.h"
#include "base/replacement/take_out_of_name.h"

namespace {

bool NoReplaceUnsupported(int error) { return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

bool LinkUnsupported(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK; }

// A file a rename has just moved to the name, on a disk a test makes give
// it the time of the rename (RenameSeams::RenameGivesTime).
void AsRenamedOnTheTestsDisk(const std::string& path) {
  if (!RenameTestSeams().RenameGivesTime) return;
  const struct timespec now[2] = {{0, UTIME_OMIT}, {std::time(nullptr), 0}};
  ::utimensat(AT_FDCWD, path.c_str(), now, AT_SYMLINK_NOFOLLOW);
}

// The calls, or the failures a test asks for in their place.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (RenameTestSeams().NoReplaceError != 0) {
    errno = RenameTestSeams().NoReplaceError;
    return -1;
  }
  const int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (result == 0) AsRenamedOnTheTestsDisk(to);
  return result;
}

int PlainRename(const std::string& from, const std::string& to) {
  const int result = ::rename(from.c_str(), to.c_str());
  if (result == 0) AsRenamedOnTheTestsDisk(to);
  return result;
}

int HardLink(const std::string& from, const std::string& to) {
  if (RenameTestSeams().LinkError != 0) {
    errno = RenameTestSeams().LinkError;
    return -1;
  }
  return ::link(from.c_str(), to.c_str());
}

// A rename that never replaces, or a link and the old name taken out of
// its name; `left` as RenameOrCopyToFreeName gives it.
bool RenameOrLink(const std::string& from, const std::string& to, std::string* left) {
  if (left != nullptr) left->clear();
  if (RenameNoReplace(from, to) == 0) return true;
  if (!NoReplaceUnsupported(errno)) return false;
  // A link of a file of the user's (the file rename command's) is noted as
  // its copy would be: a start after a kill takes the new name out again
  // while the old one still holds the file.
  const bool users = !IsAtOurHiddenName(from);
  if (users && !NoteCopyNamed(from, to, true)) return false;
  if (HardLink(from, to) != 0) {
    const int why = errno;
    if (users) NoteTemporaryGone(to);
    errno = why;
    return false;
  }
  if (users) {
    const int linked_fd = ::open(to.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (linked_fd >= 0) {
      NoteCopyMade(from, to, linked_fd, true);
      ::close(linked_fd);
    }
  }
  // The old name goes only while it is a second name of the file linked: a
  // file another program saved there since the link stays.
  const std::optional<FileIdentity> linked = IdentityOfName(to);
  const TakenOut out = TakeOutAndRemove(
      from, "", [&](const std::string& at, bool) { return linked && IdentityOfName(at) == linked; }, left);
  if (out != TakenOut::kLeftHidden && left != nullptr && SomethingAt(from)) *left = from;
  if (users) NoteTemporaryGone(to);
  return true;
}

}  // namespace

RenameSeams& RenameTestSeams() {
  static RenameSeams seams;
  return seams;
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to) { return RenameOrLink(from, to, nullptr); }

bool ExchangeUnsupported(int error) { return NoReplaceUnsupported(error); }

bool ExchangeNames(const std::string& first, const std::string& second) {
  if (RenameTestSeams().ExchangeError != 0) {
    errno = RenameTestSeams().ExchangeError;
    return false;
  }
  if (::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) != 0) return false;
  AsRenamedOnTheTestsDisk(first);
  AsRenamedOnTheTestsDisk(second);
  return true;
}

bool LinkName(const std::string& from, const std::string& to) { return HardLink(from, to) == 0; }

bool RenameOrCopyToFreeName(const std::string& from, const std::string& to, std::optional<FileIdentity>& copy,
                            std::string* left) {
  copy.reset();
  if (RenameOrLink(from, to, left)) return true;
  if (!LinkUnsupported(errno)) return false;
  copy = CopyToFreeName(from, to, left);
  return copy.has_value();
}

bool RenameToFreeName(const std::string& from, const std::string& to) {
  std::optional<FileIdentity> copy;
  return RenameOrCopyToFreeName(from, to, copy);
}

bool RenameToOwnFreeName(const std::string& from, const std::string& to) {
  // Never a link and the removal of `from`: `from` may be a name the user
  // sees, and a file saved there between the two would go with it.
  if (RenameNoReplace(from, to) == 0) return true;
  if (!NoReplaceUnsupported(errno)) return false;
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return false;
  }
  return PlainRename(from, to) == 0;
}
