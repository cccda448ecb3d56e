#include "base/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/file_size_signal.h"

extern char** environ;

namespace {

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int Get() const { return fd_; }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// The caller's environment with the run's variables replacing those of the
// same name.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> result;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const std::string name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const std::string& variable : extra) {
      if (variable.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
    }
    if (!replaced) result.push_back(text);
  }
  result.insert(result.end(), extra.begin(), extra.end());
  return result;
}

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

void KillGroup(pid_t child) {
  ::kill(-child, SIGKILL);  // the child leads its own session and group
  ::kill(child, SIGKILL);
}

bool Reap(pid_t child, int& status, bool block) {
  for (;;) {
    const pid_t done = ::waitpid(child, &status, block ? 0 : WNOHANG);
    if (done == child) return true;
    if (done < 0 && errno == EINTR) continue;
    return false;
  }
}

}  // namespace

ProgramOutcome RunCapturedProgram(const ProgramRun& run) {
  ProgramOutcome outcome;
  if (run.Arguments.empty() || run.Arguments.front().empty()) return outcome;

  // The input is a socket so that writing to a program that has stopped
  // reading raises no SIGPIPE in this process.
  int input_pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input_pair) != 0) return outcome;
  Descriptor input_ours(input_pair[0]);
  Descriptor input_theirs(input_pair[1]);
  ::shutdown(input_pair[1], SHUT_WR);
  int output_pipe[2];
  if (::pipe2(output_pipe, O_CLOEXEC) != 0) return outcome;
  Descriptor output_ours(output_pipe[0]);
  Descriptor output_theirs(output_pipe[1]);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return outcome;
  posix_spawn_file_actions_adddup2(&actions, input_theirs.Get(), 0);
  posix_spawn_file_actions_adddup2(&actions, output_theirs.Get(), 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A new session: no controlling terminal to ask a password on, and one
  // process group to end together.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  AddFileSizeSignal(defaults);
  posix_spawnattr_setsigdefault(&attributes, &defaults);

  const std::vector<std::string> environment = ChildEnvironment(run.Environment);
  std::vector<char*> argv = Pointers(run.Arguments);
  std::vector<char*> envp = Pointers(environment);
  pid_t child = 0;
  const int started = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  input_theirs.Close();
  output_theirs.Close();
  if (started != 0) return outcome;
  outcome.Started = true;

  ::fcntl(input_ours.Get(), F_SETFL, O_NONBLOCK);
  ::fcntl(output_ours.Get(), F_SETFL, O_NONBLOCK);
  std::size_t written = 0;
  if (run.Input.empty()) input_ours.Close();

  const auto deadline = std::chrono::steady_clock::now() + run.TimeLimit;
  bool output_open = true;
  int status = 0;
  bool reaped = false;
  char buffer[65536];
  const auto Drain = [&] {
    while (output_open) {
      const ssize_t got = ::read(output_ours.Get(), buffer, sizeof buffer);
      if (got > 0) {
        const std::size_t room = run.OutputLimit - std::min(run.OutputLimit, outcome.Output.size());
        const std::size_t kept = std::min(room, static_cast<std::size_t>(got));
        outcome.Output.append(buffer, kept);
        if (kept < static_cast<std::size_t>(got)) outcome.OutputCut = true;
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got == 0 || errno != EAGAIN) output_open = false;
      break;
    }
  };
  // The program's end wakes the wait at once where the kernel offers a
  // descriptor for it; elsewhere the wait is a slice at most.
  Descriptor ended(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
  for (;;) {
    pollfd watched[3];
    nfds_t count = 0;
    if (ended.Get() >= 0) watched[count++] = {ended.Get(), POLLIN, 0};
    if (output_open) watched[count++] = {output_ours.Get(), POLLIN, 0};
    if (input_ours.Get() >= 0) watched[count++] = {input_ours.Get(), POLLOUT, 0};
    const int slice = static_cast<int>(run.Slice.count());
    ::poll(count > 0 ? watched : nullptr, count, slice > 0 ? slice : 1);
    if (input_ours.Get() >= 0) {
      const ssize_t sent = ::send(input_ours.Get(), run.Input.data() + written, run.Input.size() - written,
                                  MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent > 0) written += static_cast<std::size_t>(sent);
      if (written >= run.Input.size() || (sent < 0 && errno != EAGAIN && errno != EINTR)) input_ours.Close();
    }
    Drain();
    if (!reaped) {
      reaped = Reap(child, status, false);
      // What the program wrote just before it ended is still in the pipe.
      if (reaped) Drain();
    }
    if (reaped) break;
    if (run.BetweenSlices && run.BetweenSlices()) {
      outcome.Cancelled = true;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      outcome.TimedOut = true;
      break;
    }
  }
  if (!reaped) {
    KillGroup(child);
    Reap(child, status, true);
    return outcome;
  }
  // Anything the program left running in its group goes with it.
  ::kill(-child, SIGKILL);
  outcome.Finished = true;
  if (WIFEXITED(status)) outcome.ExitCode = WEXITSTATUS(status);
  return outcome;
}
