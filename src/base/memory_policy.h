#pragma once
#include <chrono>
#include <cstddef>

// Patterns are read one after another (a folder browsed file by file, a
// search, the thumbnail view), each into buffers of up to a few hundred
// megabytes. By default the C library maps every large buffer afresh and
// hands it back on release, so each read pays the page faults of memory it
// had a moment ago, which can cost more than the read itself. Keeping freed
// memory in the process lets the next read reuse pages already in place;
// what is kept is capped at what one large read needs, and all of it goes
// back once the reads rest.
// Called once, first thing in main().
void KeepFreedMemoryForReuse();

// Every read of a pattern file says so; the rest is counted from the last.
void NotePatternRead();

// How long the reads rest before the kept memory goes back.
inline constexpr std::chrono::seconds kReadRestBeforeReturning{2};

// Called on the heartbeat: once no read has come for kReadRestBeforeReturning,
// hands the freed memory back to the system, once a rest. True when it did
// so now.
bool ReturnFreedMemoryAtRest(std::chrono::steady_clock::time_point now);

// A block of at least this many bytes (the lists of a large design, the
// bytes of its file) asks for huge pages before it is first written.
inline constexpr std::size_t kHugePageBlockBytes = std::size_t{4} << 20;

// Asks the system to back the fresh memory of such a block with huge pages
// (2 MiB), so that filling it takes a page fault for every 2 MiB rather than
// every 4 KiB: on this platform the faults of a large design's first read
// cost more than decoding its bytes. Memory already in use keeps its pages.
// A smaller block, or a system without huge pages, is left as it is.
void AdviseHugePages(void* start, std::size_t bytes);
