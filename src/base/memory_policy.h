#pragma once

// Patterns are read one after another (a folder browsed file by file, a
// search, the thumbnail view), each into buffers of up to a few hundred
// megabytes. By default the C library maps every large buffer afresh and
// hands it back on release, so each read pays the page faults of memory it
// had a moment ago, which can cost more than the read itself. Keeping freed
// memory in the process lets the next read reuse pages already in place.
// Called once, first thing in main().
void KeepFreedMemoryForReuse();
