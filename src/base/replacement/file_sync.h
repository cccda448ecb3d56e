#pragma once
// The program's requests that written bytes and names reach the disk. Every
// sync of the replacing writer, its journal and the folders they rename in
// goes through here, so that what a set of files costs in syncs is counted
// where it is spent (a benchmark and the tests read the count).
#include <cstdint>

// fsync of the descriptor: its data and its attributes.
bool SyncWholeFile(int fd);
// fdatasync of the descriptor: its data, and only the attributes that reading
// the data needs (its length).
bool SyncFileData(int fd);

// How many of the two calls above this process has made.
std::int64_t SyncsSoFar();

// For tests that kill the program at every step, thousands of times: the
// calls are counted but not made (a killed process loses nothing the
// system holds; only a stop of the system would).
void CountSyncsOnlyForTests(bool only);
