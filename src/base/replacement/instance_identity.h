#pragma once
// Who a running instance of the program is, in words that outlive it: the
// machine, the host, the boot, the process and the moment the process
// started (a process number is handed out again; with the start time it
// names one process of one boot). A journal's head carries it, and a start
// tells by it and by the journal's lock whether the instance that wrote a
// journal has ended.
//
// The machine is named by its machine id, which a new host name does not
// change (a renamed computer, a name the network gives, a container's at
// each run). Clones of one system's image share it, and a container sees
// its host's boot id and kernel: neither names a process table, so a
// process number is looked up only where the host name is the same too.
#include <cstdint>
#include <string>

struct InstanceIdentity {
  std::string Host;
  std::string BootId;          // "" where the system does not tell it
  std::uint64_t Process = 0;
  std::uint64_t StartTicks = 0;  // since the boot, in the system's clock ticks
  std::string Machine;           // the machine id; "" where the system has none (and in earlier heads)
  friend bool operator==(const InstanceIdentity&, const InstanceIdentity&) = default;
};

// This process, as it is now (a forked copy is a process of its own).
InstanceIdentity ThisInstance();

enum class InstanceLife {
  kRunning,    // or not known to have ended
  kEnded,      // its lock let go on this machine, another boot, or no such process
  kElsewhere,  // written on another machine: only a start there can tell
};

// What the lock of the instance's journal said, once tried without
// waiting. A held lock is a live instance's, whatever the head says, and is
// never asked about.
enum class JournalLock {
  kFree,     // no process that shares the lock with this machine holds it
  kNotKept,  // the file system keeps no locks: the head alone tells
};

InstanceLife LifeOfInstance(const InstanceIdentity& instance, JournalLock lock);
