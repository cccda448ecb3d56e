/*
 * Reads whole files or their first bytes into the caller's string and adds the bytes obtained to a
 * process-wide count. ReadFilePrefix wraps ReadFilePrefixAt, which opens a name relative to a
 * folder and can put off the attribute query when the caller vouches for a regular file. Buffers
 * are sized before reading and cut afterwards to what arrived.
 */
#include "base/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "base/memory_policy.h"

namespace {
// Reads may run on worker threads (thumbnails).
std::atomic<std::int64_t> bytes_read{0};
}  // namespace

// Relaxed order is enough for a plain total that no other data depend on.
std::int64_t FileBytesReadSoFar() { return bytes_read.load(std::memory_order_relaxed); }

bool ReadFileBytes(const std::string& path, std::int64_t max_bytes, std::string& bytes) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return false;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > static_cast<std::uintmax_t>(max_bytes)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // Room first, advised before the zeros of the resize touch it.
  bytes.reserve(static_cast<std::size_t>(size));
  AdviseHugePages(bytes.data(), static_cast<std::size_t>(size));
  bytes.resize(static_cast<std::size_t>(size));
  // A file that shrank meanwhile gives what is there.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  bytes_read.fetch_add(static_cast<std::int64_t>(bytes.size()), std::memory_order_relaxed);
  // Asked before the file is closed; a short read without an error still counts as success.
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

bool ReadFilePrefix(const std::string& path, std::int64_t limit, std::string& bytes, std::int64_t& file_length) {
  FilePrefix prefix;
  // The string is moved in and back out so that its storage can be reused. It may change even on
  // failure, while file_length is set only on success.
  prefix.Bytes = std::move(bytes);
  const bool ok = ReadFilePrefixAt(AT_FDCWD, path, limit, prefix);
  bytes = std::move(prefix.Bytes);
  if (ok) file_length = prefix.FileLength;
  return ok;
}

bool ReadFilePrefixAt(int folder_fd, const std::string& name, std::int64_t limit, FilePrefix& prefix,
                      bool listed_regular) {
  if (name.empty() || limit < 0) return false;
  // O_NONBLOCK: a FIFO named like a file never blocks the open.
  const int fd = ::openat(folder_fd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // Cleared because the caller may pass a prefix still filled from an earlier file.
  prefix.HasModifiedTime = false;
  const auto look_at_attributes = [fd, &prefix] {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    prefix.FileLength = static_cast<std::int64_t>(info.st_size);
    prefix.ModifiedTime = static_cast<std::int64_t>(info.st_mtime);
    prefix.HasModifiedTime = true;
    return true;
  };
  bool ok = listed_regular || look_at_attributes();
  if (ok) {
    prefix.Limit = limit;
    std::string& bytes = prefix.Bytes;
    // Without attributes the file length is unknown, so the buffer takes the full limit: for a
    // limit of 4096 and a file of 1000 bytes it starts at 4096 instead of 1000.
    bytes.resize(static_cast<std::size_t>(listed_regular ? limit : std::min<std::int64_t>(limit, prefix.FileLength)));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0) {
        ok = false;
        break;
      }
      if (got == 0) break;  // the file shrank meanwhile
      done += static_cast<std::size_t>(got);
      if (listed_regular && done < bytes.size()) break;  // the end of the file
    }
    if (ok && listed_regular) {
      // A short read has already shown the length, so no attribute query is made and
      // HasModifiedTime stays false. A full buffer leaves open how much follows, so the attributes
      // are needed after all.
      if (done < bytes.size()) {
        prefix.FileLength = static_cast<std::int64_t>(done);
      } else {
        ok = look_at_attributes();
      }
    }
    // Also runs after a read error, so the string holds only bytes that were really read.
    bytes.resize(done);
    bytes_read.fetch_add(static_cast<std::int64_t>(done), std::memory_order_relaxed);
  }
  ::close(fd);
  return ok;
}
