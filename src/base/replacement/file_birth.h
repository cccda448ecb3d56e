#pragma once
// When a file was made, where its file system keeps that (statx's birth
// time; not ext2 and ext3, nor ext4 with small inodes). An instance makes
// its journal at its first need, before any file the journal notes: no
// file it made can be older than its journal, whatever a record says.
//
// Defined here, in the header: a source file more would shift the batches
// the core compiles in.
#include <fcntl.h>
#include <sys/stat.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

struct FileBirth {
  std::int64_t Seconds = 0;
  std::uint32_t Nanoseconds = 0;
  friend auto operator<=>(const FileBirth&, const FileBirth&) = default;
};

// The birth of what `path` names from `folder` (statx flags `flags`);
// nullopt where nothing is there or the file system keeps no birth.
inline std::optional<FileBirth> BirthAt(int folder, const char* path, int flags) {
  struct statx info {};
  if (::statx(folder, path, flags, STATX_BTIME, &info) != 0 || (info.stx_mask & STATX_BTIME) == 0)
    return std::nullopt;
  return FileBirth{info.stx_btime.tv_sec, info.stx_btime.tv_nsec};
}

// Of what the name itself is (a link is not followed), or of the open file.
inline std::optional<FileBirth> BirthOfName(const std::string& path) {
  if (path.empty()) return std::nullopt;
  return BirthAt(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW);
}
inline std::optional<FileBirth> BirthOfOpenFile(int fd) { return BirthAt(fd, "", AT_EMPTY_PATH); }

// Whether the file at the path may have been made by the instance whose
// journal was made at `journal`: it is not older. Where either time is
// unknown, nothing tells, and it may.
inline bool MayBeMadeSince(const std::string& path, const std::optional<FileBirth>& journal) {
  if (!journal) return true;
  const std::optional<FileBirth> born = BirthOfName(path);
  return !born || *born >= *journal;
}
