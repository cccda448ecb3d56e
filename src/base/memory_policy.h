#pragma once
#include <chrono>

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
