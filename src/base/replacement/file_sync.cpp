/*
 * Passes syncs on to fsync and fdatasync, counting each request in one process-wide atomic counter
 * before the call, whatever comes of it.
 */
#include "base/replacement/file_sync.h"

#include <unistd.h>

#include <atomic>

namespace {

std::atomic<std::int64_t> g_syncs_requested{0};
// While set, both sync functions report success without using the descriptor.
std::atomic<bool> g_count_only{false};

}  // namespace

bool SyncWholeFile(int fd) {
  g_syncs_requested.fetch_add(1, std::memory_order_relaxed);
  return g_count_only.load(std::memory_order_relaxed) || ::fsync(fd) == 0;
}

bool SyncFileData(int fd) {
  g_syncs_requested.fetch_add(1, std::memory_order_relaxed);
  return g_count_only.load(std::memory_order_relaxed) || ::fdatasync(fd) == 0;
}

std::int64_t SyncsSoFar() { return g_syncs_requested.load(std::memory_order_relaxed); }

void CountSyncsOnlyForTests(bool only) { g_count_only.store(only, std::memory_order_relaxed); }
