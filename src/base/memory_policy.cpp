#include "base/memory_policy.h"

#include <malloc.h>

namespace {
// Buffers up to this size come from the heap, where freed space is reused;
// larger ones are mapped and returned as before.
constexpr int kLargestReusedBlock = 256 << 20;
// Free space at the top of the heap beyond this is handed back.
constexpr int kKeptFreeSpace = 512 << 20;
}  // namespace

void KeepFreedMemoryForReuse() {
  mallopt(M_MMAP_THRESHOLD, kLargestReusedBlock);
  mallopt(M_TRIM_THRESHOLD, kKeptFreeSpace);
}
