#pragma once
// For tests of what a killed or stopped program leaves: every step of a
// replacing write that changes a file or a name, or writes the journal,
// passes a crash point, and so does the start before it takes an ended
// instance's journal to settle; a test can have the process kill itself
// (SIGKILL, as the user's kill or a power cut ends it) or stop (SIGSTOP, as
// a debugger or a write hung on a dead stick holds it) at the n-th point it
// passes.
#include <cstdint>
#include <functional>

// Passed by the writer before each such step.
void PassCrashPoint();

// The process kills itself at the point with this number (0 for the next
// one passed); -1 never.
void KillAtCrashPoint(std::int64_t point);
// The process stops itself there, holding what it holds, until it is sent
// SIGCONT or killed.
void StopAtCrashPoint(std::int64_t point);

// How many points the process has passed since the last of the two calls.
std::int64_t CrashPointsPassed();

// For tests that choose a point by what the files show there: `watcher` is
// called with each point's number as the process passes it (before a kill
// or stop there); an empty function ends the watch.
void WatchCrashPoints(std::function<void(std::int64_t)> watcher);
