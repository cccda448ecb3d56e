#include "base/memory_policy.h"

#include <malloc.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdint>

namespace {
// Buffers up to this size come from the heap, where freed space is reused;
// larger ones are mapped and returned as before.
constexpr int kLargestReusedBlock = 256 << 20;
// Free space at the top of the heap beyond this is handed back at once: the
// bytes of a large design and the lists read from them fit in it.
constexpr int kKeptFreeSpace = 128 << 20;

std::atomic<std::uint64_t> reads{0};

struct RestWatch {
  std::uint64_t SeenReads = 0;
  std::chrono::steady_clock::time_point LastRead{};
  bool Returned = true;  // nothing kept since the last return
};

RestWatch& Watch() {
  static RestWatch watch;
  return watch;
}
}  // namespace

void KeepFreedMemoryForReuse() {
  mallopt(M_MMAP_THRESHOLD, kLargestReusedBlock);
  mallopt(M_TRIM_THRESHOLD, kKeptFreeSpace);
}

void NotePatternRead() { reads.fetch_add(1, std::memory_order_relaxed); }

bool ReturnFreedMemoryAtRest(std::chrono::steady_clock::time_point now) {
  RestWatch& watch = Watch();
  const std::uint64_t seen = reads.load(std::memory_order_relaxed);
  if (seen != watch.SeenReads) {
    watch.SeenReads = seen;
    watch.LastRead = now;
    watch.Returned = false;
    return false;
  }
  if (watch.Returned || now - watch.LastRead < kReadRestBeforeReturning) return false;
  malloc_trim(0);
  watch.Returned = true;
  return true;
}

void AdviseHugePages(void* start, std::size_t bytes) {
  if (bytes < kHugePageBlockBytes) return;
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto first = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t begin = (first + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = (first + bytes) & ~(kHugePage - 1);
  // Only whole huge pages inside the block: advice never reaches memory
  // the block does not own. A refusal changes nothing.
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}
