#pragma once
// Whole files read into memory, with a bound on their size so that a wrong
// file cannot exhaust memory. Pattern files, tables and language files are
// all read this one way.
#include <cstdint>
#include <string>

// The bytes of a regular file of at most max_bytes; false when the file is
// missing, unreadable, a folder or larger.
bool ReadFileBytes(const std::string& path, std::int64_t max_bytes, std::string& bytes);

// The first bytes (at most `limit`) of a regular file, and its whole
// length; false when the file is missing, unreadable or not a regular file.
bool ReadFilePrefix(const std::string& path, std::int64_t limit, std::string& bytes, std::int64_t& file_length);

// The first bytes of a file read once for several readers that try it in
// turn (a search probe): what ReadFilePrefix gave for Path and Limit, and
// the file's last-modified time (seconds since 1970) when the read looked at
// its attributes.
struct FilePrefix {
  std::string Path;
  std::int64_t Limit = 0;
  std::string Bytes;
  std::int64_t FileLength = 0;
  bool HasModifiedTime = false;
  std::int64_t ModifiedTime = 0;
};

// ReadFilePrefix into `prefix` (all but its Path) for the file `name` in the
// folder open as `folder_fd`: a walk that holds the folder open spares the
// system the lookup of the whole path. AT_FDCWD with a whole path reads
// that path. A caller whose folder listing says that `name` is a regular
// file sets `listed_regular`: the attributes are then looked at only when
// the bytes read do not reach the end of the file, as a read of a regular
// file comes short only at its end.
bool ReadFilePrefixAt(int folder_fd, const std::string& name, std::int64_t limit, FilePrefix& prefix,
                      bool listed_regular = false);

// Bytes read by the two calls above since the program started: how tests
// see that a probe read no more of a file than it needed.
std::int64_t FileBytesReadSoFar();

// Data files (tables, language files) are small.
inline constexpr std::int64_t kMaxSmallFileBytes = 16 * 1024 * 1024;
inline bool ReadSmallFile(const std::string& path, std::string& bytes) {
  return ReadFileBytes(path, kMaxSmallFileBytes, bytes);
}
