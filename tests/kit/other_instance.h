#pragma once
// Other instances of the program beside the test's own: child processes
// that share its data folder and make journals of their own there, and end
// as a killed program ends (no clean exit), stop as a debugger stops one, or
// start as the program starts.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/replacement/replacement_recovery.h"

// Runs `work` in another instance, which then ends without a clean exit, as
// a killed program ends; its wait status (killed by its own crash point, or
// exited 0).
int RunAsOtherInstance(const std::function<void()>& work);

// Starts `work` in another instance and returns at once: with a crash point
// that stops it (StopAtCrashPoint), it stays stopped, holding its journal,
// until EndOtherInstance. -1 when no child could be made.
pid_t StartOtherInstance(const std::function<void()>& work);
// Waits until the instance has stopped itself (true) or ended (false).
bool WaitUntilStopped(pid_t instance);
// Kills it and waits for its end.
void EndOtherInstance(pid_t instance);
// Lets it go on from where it stopped and waits for its end; its wait
// status.
int ContinueOtherInstance(pid_t instance);

// What the start of another instance settles (RecoverInterruptedReplacements
// in a child process, which then ends as the program quits).
RecoveryReport StartAnotherInstance();

// Every name a start's report gives a hidden file of ours: what it could
// not settle, and where each file of a set it could not prove stands.
std::vector<std::string> HiddenNamedBy(const RecoveryReport& report);
// The same, `first` run in that instance before it starts (a crash point
// armed, a seam set); nullopt where the instance did not end as the
// program quits (killed at a crash point).
std::optional<RecoveryReport> StartAnotherInstanceAfter(const std::function<void()>& first);
// The same started by another user ("nobody", RunUnprivileged) with the
// same data folder, as root with a user's home or another account on a
// shared folder; nullopt when the child could not become that user.
std::optional<RecoveryReport> StartAnotherInstanceAsAnotherUser();
