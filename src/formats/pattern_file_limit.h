#pragma once
// The one limit on a pattern file's size: the largest file read whole, more
// than any real pattern, so that a wrong or damaged file is refused before
// anything is allocated for it. Probes (scan-only, size-only) read their
// prefix of a file of any size, and only a file whose prefix does not settle
// them meets this limit. The page of a file refused says it in MiB.
#include <cstdint>

inline constexpr std::int64_t kMaxPatternFileBytes = std::int64_t{256} * 1024 * 1024;
