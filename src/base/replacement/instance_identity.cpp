#include "base/replacement/instance_identity.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string_view>


namespace {

constexpr std::size_t kSystemFileLimit = 4096;

// A file of /proc, whose size the system gives as 0, or another small
// file of the system: read to its end.
bool ReadSystemFile(const std::string& path, std::string& text) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  text.assign(kSystemFileLimit, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  return got > 0;
}

// A system file of one line, without its line break and trailing blanks;
// "" where it cannot be read.
std::string ReadSystemLine(const std::string& path) {
  std::string text;
  if (!ReadSystemFile(path, text)) return "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

std::string HostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

// /etc/machine-id, else the copy D-Bus keeps: 32 hexadecimal digits, or ""
// where the system has none yet ("uninitialized" at a first boot).
std::string MachineId() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    const std::string text = ReadSystemLine(path);
    const bool hex = text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
                       return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                     });
    if (hex) return text;
  }
  return "";
}

std::string BootId() { return ReadSystemLine("/proc/sys/kernel/random/boot_id"); }

struct ProcessStat {
  char State = '?';
  std::uint64_t StartTicks = 0;
};

// /proc/<pid>/stat: the name in brackets may hold any character, so the
// fields are counted after its closing bracket: the state is field 3, the
// start time field 22.
bool ReadProcessStat(const std::string& pid, ProcessStat& stat) {
  std::string text;
  if (!ReadSystemFile("/proc/" + pid + "/stat", text)) return false;
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::string_view rest = std::string_view(text).substr(close + 1);
  int field = 2;
  while (!rest.empty()) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const std::size_t end = std::min(rest.find(' '), rest.size());
    const std::string_view value = rest.substr(0, end);
    ++field;
    if (field == 3 && !value.empty()) stat.State = value.front();
    if (field == 22) {
      std::uint64_t ticks = 0;
      for (char c : value) {
        if (c < '0' || c > '9') return false;
        ticks = ticks * 10 + static_cast<std::uint64_t>(c - '0');
      }
      stat.StartTicks = ticks;
      return true;
    }
    rest.remove_prefix(end);
  }
  return false;
}

// Whether the process of that number on this system is the instance: the
// host's own process table was asked, on the same boot.
InstanceLife LifeOfProcess(const InstanceIdentity& instance, const std::string& boot) {
  if (instance.Process == 0 || instance.Process > static_cast<std::uint64_t>(INT32_MAX)) return InstanceLife::kEnded;
  ProcessStat stat;
  if (ReadProcessStat(std::to_string(instance.Process), stat)) {
    // A process that has ended waits as a zombie until its parent looks.
    if (stat.State == 'Z' || stat.State == 'X') return InstanceLife::kEnded;
    return stat.StartTicks == instance.StartTicks ? InstanceLife::kRunning : InstanceLife::kEnded;
  }
  // With /proc a process of this user that has no entry there has ended;
  // without it, only whether some process has the number tells.
  if (!boot.empty()) return InstanceLife::kEnded;
  const bool gone = ::kill(static_cast<pid_t>(instance.Process), 0) != 0 && errno == ESRCH;
  return gone ? InstanceLife::kEnded : InstanceLife::kRunning;
}

}  // namespace

InstanceIdentity ThisInstance() {
  InstanceIdentity me;
  me.Machine = MachineId();
  me.Host = HostName();
  me.BootId = BootId();
  me.Process = static_cast<std::uint64_t>(::getpid());
  ProcessStat stat;
  if (ReadProcessStat("self", stat)) me.StartTicks = stat.StartTicks;
  return me;
}

InstanceLife LifeOfInstance(const InstanceIdentity& instance, JournalLock lock) {
  const std::string machine = MachineId();
  const std::string boot = BootId();
  const bool same_boot = !boot.empty() && instance.BootId == boot;
  const bool same_machine = !machine.empty() && instance.Machine == machine;
  const bool machine_unknown = machine.empty() || instance.Machine.empty();
  // A lock is the kernel's: on the same boot (a container and its host
  // too) or the same machine, no process of the instance is left once it
  // is free, whatever the host is called now. (A clone of this system's
  // image shares its machine id, but not a stick, which one machine has at
  // a time.)
  if (lock == JournalLock::kFree && (same_boot || same_machine)) return InstanceLife::kEnded;
  // Otherwise the host name, as heads without a machine id always were
  // read: the process table asked is this host's own.
  if (instance.Host != HostName() || !(same_machine || machine_unknown)) return InstanceLife::kElsewhere;
  if (!boot.empty() && !instance.BootId.empty() && !same_boot) return InstanceLife::kEnded;
  return LifeOfProcess(instance, boot);
}
