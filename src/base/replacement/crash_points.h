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

// The process runs `step` at each point it passes, with the point's number,
// in place of stopping there: what another program does while the process
// is held at that point (a second writer saving at a name). An empty
// function ends it.
void RunAtEachCrashPoint(std::function<void(std::int64_t)> step);

// How many points the process has passed since the last of these calls.
std::int64_t CrashPointsPassed();
