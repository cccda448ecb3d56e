#pragma once
// Who a running instance of the program is, in words that outlive it: the
// host, the boot, the process and the moment the process started (a process
// number is handed out again; with the start time it names one process of
// one boot). A journal's head carries it, and a start tells by it whether
// the instance that wrote a journal has ended.
#include <cstdint>
#include <string>

struct InstanceIdentity {
  std::string Host;
  std::string BootId;          // "" where the system does not tell it
  std::uint64_t Process = 0;
  std::uint64_t StartTicks = 0;  // since the boot, in the system's clock ticks
  friend bool operator==(const InstanceIdentity&, const InstanceIdentity&) = default;
};

// This process, as it is now (a forked copy is a process of its own).
InstanceIdentity ThisInstance();

enum class InstanceLife {
  kRunning,    // or not known to have ended
  kEnded,      // another boot, or no such process, or another process under its number
  kElsewhere,  // written on another host: only a start there can tell
};

InstanceLife LifeOfInstance(const InstanceIdentity& instance);
