#pragma once
// Drops a file's pages from the page cache, so that the next read comes from
// the disk as when a user opens a file they have not opened for a while.
#include <fcntl.h>
#include <unistd.h>

#include <string>

inline void EvictFromPageCache(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::fdatasync(fd);  // only clean pages can be dropped
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

// Evicts the file at the start of a benchmark iteration, outside the timed
// part.
#define TOLVARENNE_COLD(state, path)  \
  do {                                \
    (state).PauseTiming();            \
    EvictFromPageCache(path);         \
    (state).ResumeTiming();           \
  } while (false)
