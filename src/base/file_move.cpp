#include "base/file_move.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "base/replacing_file_writer.h"

namespace fs = std::filesystem;

namespace {

enum class Placed { kDone, kNameTaken, kFailed };

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool CopyBytes(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, buffer, static_cast<std::size_t>(n))) return false;
  }
}

// Copies into a file created only when the name is free (O_EXCL), so a
// file that appeared meanwhile is never touched. On failure errno says why.
Placed CopyToNewFile(const std::string& source, const std::string& target) {
  const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return Placed::kFailed;
  const int to = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPlainFileMode);
  if (to < 0) {
    const int why = errno;
    ::close(from);
    errno = why;
    return why == EEXIST ? Placed::kNameTaken : Placed::kFailed;
  }
  bool ok = CopyBytes(from, to) && ::fsync(to) == 0;
  int why = ok ? 0 : errno;
  ::close(from);
  if (::close(to) != 0 && ok) {
    why = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(target.c_str());
    errno = why;
    return Placed::kFailed;
  }
  return Placed::kDone;
}

// A hard link never replaces an existing name; it fails on another file
// system (or one without links), where the bytes are copied instead.
Placed PlaceAt(const std::string& source, const std::string& target) {
  if (::link(source.c_str(), target.c_str()) == 0) return Placed::kDone;
  if (errno == EEXIST) return Placed::kNameTaken;
  return CopyToNewFile(source, target);
}

}  // namespace

std::string MoveFileToFreeName(const std::string& source, const std::string& folder) {
  return MoveFileToFreeName(source, folder, fs::path(source).filename().string());
}

std::string MoveFileToFreeName(const std::string& source, const std::string& folder, const std::string& name,
                               int* error) {
  int ignored = 0;
  int& why = error != nullptr ? *error : ignored;
  why = 0;
  const fs::path given(name);
  const std::string stem = given.stem().string();
  const std::string extension = given.extension().string();
  if (stem.empty()) return {};
  // A link shares the source's mode, so the source takes the mode first.
  if (::chmod(source.c_str(), NarrowedByUmask(kPlainFileMode)) != 0) {
    why = errno;
    return {};
  }
  for (int n = 1; n <= kMaxMoveNameNumber; ++n) {
    std::string candidate = stem;
    if (n > 1) candidate += " (" + std::to_string(n) + ")";
    candidate += extension;
    const std::string target = (fs::path(folder) / candidate).string();
    switch (PlaceAt(source, target)) {
      case Placed::kNameTaken: continue;
      case Placed::kFailed:
        why = errno;
        return {};
      case Placed::kDone:
        ::unlink(source.c_str());
        return target;
    }
  }
  return {};
}
