#include "base/replacement/file_sync.h"

#include <unistd.h>

#include <atomic>

namespace {

std::atomic<std::int64_t> g_syncs_requested{0};

}  // namespace

bool SyncWholeFile(int fd) {
  g_syncs_requested.fetch_add(1, std::memory_order_relaxed);
  return ::fsync(fd) == 0;
}

bool SyncFileData(int fd) {
  g_syncs_requested.fetch_add(1, std::memory_order_relaxed);
  return ::fdatasync(fd) == 0;
}

std::int64_t SyncsSoFar() { return g_syncs_requested.load(std::memory_order_relaxed); }
