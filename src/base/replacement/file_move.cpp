#include "base/replacement/file_move.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "base/file_helpers.h"
#include "base/home_account.h"
#include "base/replacement/copy_to_free_name.h"
#include "base/replacement/crash_points.h"
#include "base/replacement/file_identity.h"
#include "base/replacement/file_sync.h"
#include "base/replacement/rename_without_replacing.h"
#include "base/replacement/replacement_journal.h"
#include "base/replacement/replacing_file_writer.h"

namespace fs = std::filesystem;

namespace {

enum class Placed { kDone, kNameTaken, kFailed };

FileMoveSeams& Seams() {
  static FileMoveSeams seams;
  return seams;
}

// link(), or the failure a test asks for in its place.
int LinkForMove(const std::string& from, const std::string& to) {
  if (Seams().LinkError != 0) {
    errno = Seams().LinkError;
    return -1;
  }
  return ::link(from.c_str(), to.c_str());
}

void BeforeNamingMove(const std::string& target) {
  if (Seams().BeforeNaming) Seams().BeforeNaming(target);
}

// The copy's end: renamed to its name (a link leaves it), or dropped.
void DropMoveCopy(const std::string& copy) {
  ::unlink(copy.c_str());
  NoteTemporaryGone(copy);
}

// A whole copy of the source in a hidden temporary file of the folder,
// synced, with the mode of a new file: a program killed while it copies
// leaves only that temporary (which the folder's sweep takes), never a cut
// file under a name the user sees. "" on failure, errno saying why.
std::string CopyToTemporaryIn(const std::string& source, const std::string& folder) {
  const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return {};
  SweepStaleTemporaries(folder);
  std::string temporary;
  const int to = CreateTemporaryIn(folder, temporary);
  if (to < 0) {
    const int why = errno;
    ::close(from);
    errno = why;
    return {};
  }
  const int refused = ChangeModeOfNewFile(to, NarrowedByUmask(kPlainFileMode), folder);
  if (refused != 0) errno = refused;
  bool ok = refused == 0 && CopyFileBytes(from, to);
  PassCrashPoint();
  ok = ok && SyncWholeFile(to);
  int why = ok ? 0 : errno;
  ::close(from);
  if (::close(to) != 0 && ok) {
    why = errno;
    ok = false;
  }
  if (!ok) {
    DropMoveCopy(temporary);
    errno = why;
    return {};
  }
  return temporary;
}

// Gives the whole copy the target's name, never replacing a file that has
// it: a hard link where the file system has them, else a rename to a free
// name.
Placed NameCopyWithoutReplacing(const std::string& copy, const std::string& target) {
  if (LinkForMove(copy, target) == 0) return Placed::kDone;
  if (errno == EEXIST) return Placed::kNameTaken;
  if (RenameToFreeName(copy, target)) return Placed::kDone;
  return errno == EEXIST ? Placed::kNameTaken : Placed::kFailed;
}

// Whether a hard link failed because it cannot be made here (the folder
// lies on another file system, or this one has no links), not because of
// the name or the folder itself.
bool CannotLinkHere(int error) { return error == EXDEV || error == EPERM || error == EOPNOTSUPP || error == EMLINK; }

}  // namespace

FileMoveSeams& FileMoveTestSeams() { return Seams(); }

std::string MoveFileToFreeName(const std::string& source, const std::string& folder) {
  return MoveFileToFreeName(source, folder, fs::path(source).filename().string());
}

std::string MoveFileToFreeName(const std::string& source, const std::string& folder, const std::string& name,
                               int* error) {
  int ignored = 0;
  int& why = error != nullptr ? *error : ignored;
  why = 0;
  const ActingForPath acting(folder);
  if (!acting.Ok()) {
    why = EPERM;
    return {};
  }
  const fs::path given(name);
  const std::string stem = given.stem().string();
  const std::string extension = given.extension().string();
  if (stem.empty()) return {};
  // A link shares the source's mode, so the source takes the mode first.
  if (::chmod(source.c_str(), NarrowedByUmask(kPlainFileMode)) != 0) {
    why = errno;
    return {};
  }
  // Across file systems the whole copy is made once, then named.
  std::string copy;
  for (int n = 1; n <= kMaxMoveNameNumber; ++n) {
    std::string candidate = stem;
    if (n > 1) candidate += " (" + std::to_string(n) + ")";
    candidate += extension;
    const std::string target = (fs::path(folder) / candidate).string();
    Placed result = Placed::kFailed;
    BeforeNamingMove(target);
    PassCrashPoint();
    if (!copy.empty()) {
      result = NameCopyWithoutReplacing(copy, target);
    } else {
      if (LinkForMove(source, target) == 0) {
        result = Placed::kDone;
      } else if (errno == EEXIST) {
        result = Placed::kNameTaken;
      } else if (CannotLinkHere(errno)) {
        copy = CopyToTemporaryIn(source, folder);
        if (!copy.empty()) result = NameCopyWithoutReplacing(copy, target);
      }
    }
    switch (result) {
      case Placed::kNameTaken: continue;
      case Placed::kFailed:
        why = errno;
        if (!copy.empty()) DropMoveCopy(copy);
        return {};
      case Placed::kDone:
        // A link leaves the copy's own name (gone after a rename).
        if (!copy.empty()) DropMoveCopy(copy);
        PassCrashPoint();
        ::unlink(source.c_str());
        return target;
    }
  }
  if (!copy.empty()) DropMoveCopy(copy);
  return {};
}
