#include "base/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>

#include "base/program_account.h"

namespace {

// A program started here must not outlive this one (an archive tool left
// writing into a work folder the next start removes). A parent-death signal
// is no answer: a spawn cannot set it, and it follows the thread that
// started the child, not the program. So the program runs under a small
// watcher forked from this program: the watcher leads a session and process
// group of its own, starts the program in it and waits for two things, the
// program's end and the end of file on a pipe whose writing end only this
// program holds. The kernel closes that end however this program ends, even
// by SIGKILL, and the watcher then kills its whole group at once.
//
// At the program's end the watcher writes its wait status to a pipe of its
// own and exits: with the program's exit status, or 128 + the signal that
// ended it. It never raises that signal on itself: a SIGSEGV or SIGABRT
// taken by the watcher, a copy of this program, would dump a core under
// this program's name and have the desktop report this program as crashed.
struct WatchedStart {
  std::vector<std::string> Arguments;    // [0] the program (looked up in PATH when it has no '/')
  std::vector<std::string> Candidates;   // the files Arguments[0] may name, in the order tried
  ProgramIdentity Identity;              // whom it runs as, its whole environment and folder
  int Input = -1;   // descriptors the program gets as its input, output
  int Output = -1;  // and error output
  int Errors = -1;
};

struct WatchedChild {
  pid_t Watcher = -1;   // the process to wait for and whose group to kill; -1 not started
  int Life = -1;        // the pipe's writing end: keep it open for as long as the program may run
  int Ending = -1;      // the reading end of the pipe that receives the program's wait status
  int StartError = 0;   // why it did not start (errno)
  bool AccountRefused = false;
};

// What a child that did not start the program reports: at which step, and
// the system's errno.
enum StartStep : int { kAccountStep = 1, kRunStep = 2 };
struct StartReport {
  int Step = 0;
  int Error = 0;
};

// What the forked child does before the program runs, prepared by the
// parent (the child of a program with threads may only make
// async-signal-safe calls).
struct ChildSetup {
  bool SwitchUser = false;
  uid_t User = 0;
  gid_t Group = 0;
  const gid_t* Groups = nullptr;
  std::size_t GroupCount = 0;
  const char* Folder = nullptr;  // nullptr keeps this program's
  int Refusal = 0;               // a test's refusal of the switch

  explicit ChildSetup(const ProgramIdentity& identity)
      : SwitchUser(identity.SwitchUser), User(identity.User), Group(identity.Group),
        Groups(identity.Groups.data()), GroupCount(identity.Groups.size()),
        Folder(identity.Folder.empty() ? nullptr : identity.Folder.c_str()),
        Refusal(identity.SwitchUser ? AccountSwitchRefusalForTests() : 0) {}
};

// Where the watcher keeps the pipe's reading end, the report of a failed
// start and the pipe for the program's wait status; everything above is
// closed.
constexpr int kWatcherLife = 3;
constexpr int kWatcherReport = 4;
constexpr int kWatcherEnding = 5;
constexpr int kWatcherDescriptors = 6;  // 0 .. kWatcherEnding

void CloseFrom(int first, int limit) {
  if (::syscall(SYS_close_range, first, ~0U, 0) == 0) return;
  for (int fd = first; fd < limit; ++fd) ::close(fd);
}

void ReportStartError(int report, int step, int error) {
  const StartReport told{step, error};
  while (::write(report, &told, sizeof told) < 0 && errno == EINTR) {
  }
}

int ExecuteFirstCandidate(char* const* candidates, char* const* argv, char* const* envp);

// Becomes the account (groups, group, then user: for this process alone,
// which is the child's only thread) and enters its folder. 0, or the errno
// of the step the system refused.
int BecomeAccount(const ChildSetup& setup) {
  if (setup.SwitchUser) {
    if (setup.Refusal != 0) return setup.Refusal;
    if (::syscall(SYS_setgroups, setup.GroupCount, setup.Groups) != 0) return errno;
    if (::syscall(SYS_setresgid, setup.Group, setup.Group, setup.Group) != 0) return errno;
    if (::syscall(SYS_setresuid, setup.User, setup.User, setup.User) != 0) return errno;
  }
  if (setup.Folder != nullptr && ::chdir(setup.Folder) != 0 && ::chdir("/") != 0) return errno;
  return 0;
}

// In the forked child: the program runs, or the child reports why not and
// ends.
[[noreturn]] void RunProgram(const ChildSetup& setup, char* const* candidates, char* const* argv,
                             char* const* envp, int report) {
  const int refused = BecomeAccount(setup);
  if (refused != 0) ReportStartError(report, kAccountStep, refused);
  else ReportStartError(report, kRunStep, ExecuteFirstCandidate(candidates, argv, envp));
  ::_exit(127);
}

void DefaultEverySignal() {
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &defaults, nullptr);
}

// The forked watcher. This is a copy of a program with threads, so only
// async-signal-safe calls are made here, with what the parent prepared.
// Starts the first candidate the system runs; returns the reason none ran.
// Unlike execvpe, a file the system cannot run (a binary for another
// machine: ENOEXEC) is not handed to the shell as a script, which would
// start it and have it fail with the shell's own errors.
int ExecuteFirstCandidate(char* const* candidates, char* const* argv, char* const* envp) {
  bool denied = false;
  int error = ENOENT;
  for (char* const* candidate = candidates; *candidate != nullptr; ++candidate) {
    ::execve(*candidate, argv, envp);
    error = errno;
    // As a PATH search goes on past these; any other reason is the answer.
    if (error == EACCES) denied = true;
    else if (error != ENOENT && error != ENOTDIR && error != ESTALE && error != ENODEV && error != ETIMEDOUT) return error;
  }
  return denied ? EACCES : error;
}

[[noreturn]] void RunWatcher(const ChildSetup& setup, char* const* candidates, char* const* argv,
                             char* const* envp, const int (&given)[kWatcherDescriptors], int descriptor_limit) {
  DefaultEverySignal();
  // A new session: no controlling terminal to ask a password on, and one
  // process group to end together.
  ::setsid();
  // Above the low numbers first, so that no move overwrites another; each
  // lands on the number of its place in `given`.
  int moved[kWatcherDescriptors];
  for (int i = 0; i < kWatcherDescriptors; ++i) moved[i] = ::fcntl(given[i], F_DUPFD, 10);
  for (int i = 0; i < kWatcherDescriptors; ++i) ::dup2(moved[i], i);
  for (int i = kWatcherLife; i < kWatcherDescriptors; ++i) ::fcntl(i, F_SETFD, FD_CLOEXEC);
  CloseFrom(kWatcherDescriptors, descriptor_limit);
  sigset_t open_mask;
  sigemptyset(&open_mask);
  ::sigprocmask(SIG_SETMASK, &open_mask, nullptr);

  const pid_t program = ::fork();
  if (program == 0) RunProgram(setup, candidates, argv, envp, kWatcherReport);
  if (program < 0) {
    ReportStartError(kWatcherReport, kRunStep, errno);
    ::_exit(127);
  }
  // The program alone holds its input and output now.
  ::close(kWatcherReport);
  ::close(0);
  ::close(1);
  ::close(2);
  const int ended = static_cast<int>(::syscall(SYS_pidfd_open, program, 0));
  for (;;) {
    pollfd watched[2] = {{kWatcherLife, POLLIN, 0}, {ended, POLLIN, 0}};
    // Without a descriptor for the program's end, a look now and then.
    ::poll(watched, ended >= 0 ? 2 : 1, ended >= 0 ? -1 : 50);
    int status = 0;
    if (::waitpid(program, &status, WNOHANG) == program) {
      while (::write(kWatcherEnding, &status, sizeof status) < 0 && errno == EINTR) {
      }
      ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0));
    }
    if (watched[0].revents != 0) {
      char byte;
      const ssize_t got = ::read(kWatcherLife, &byte, 1);
      if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
        ::kill(0, SIGKILL);  // the starting program has ended: so does the group, this watcher with it
        ::_exit(137);
      }
    }
  }
}

// The child's report of a failed start, read to its end; nullopt at the
// end of file, once the program runs (the report closes at its exec). The
// descriptor is closed.
std::optional<StartReport> ReadStartReport(int report) {
  StartReport told;
  ssize_t got;
  while ((got = ::read(report, &told, sizeof told)) < 0 && errno == EINTR) {
  }
  ::close(report);
  if (got != static_cast<ssize_t>(sizeof told)) return std::nullopt;
  return told;
}

std::vector<char*> TextPointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}


// Starts the program under its watcher. Returns once the program runs or
// has failed to start (then Watcher is -1 and the watcher already reaped).
WatchedChild StartWatchedProgram(const WatchedStart& start) {
  WatchedChild child;
  if (start.Arguments.empty() || start.Arguments.front().empty()) {
    child.StartError = ENOENT;
    return child;
  }
  int life[2];
  if (::pipe2(life, O_CLOEXEC) != 0) {
    child.StartError = errno;
    return child;
  }
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    child.StartError = errno;
    ::close(life[0]);
    ::close(life[1]);
    return child;
  }
  int ending[2];
  if (::pipe2(ending, O_CLOEXEC) != 0) {
    child.StartError = errno;
    for (const int fd : {life[0], life[1], report[0], report[1]}) ::close(fd);
    return child;
  }
  const std::vector<char*> candidates = TextPointers(start.Candidates);
  const std::vector<char*> argv = TextPointers(start.Arguments);
  const std::vector<char*> envp = TextPointers(start.Identity.Environment);
  const ChildSetup setup(start.Identity);
  const long open_max = ::sysconf(_SC_OPEN_MAX);
  const int descriptor_limit = open_max > 0 && open_max < 65536 ? static_cast<int>(open_max) : 65536;
  const int given[kWatcherDescriptors] = {start.Input, start.Output, start.Errors, life[0], report[1], ending[1]};

  // No handler of this program may run in the watcher before it has set
  // every signal back to its default.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t watcher = ::fork();
  if (watcher == 0) RunWatcher(setup, candidates.data(), argv.data(), envp.data(), given, descriptor_limit);
  const int fork_error = errno;
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ::close(life[0]);
  ::close(report[1]);
  ::close(ending[1]);
  if (watcher < 0) {
    child.StartError = fork_error;
    ::close(life[1]);
    ::close(report[0]);
    ::close(ending[0]);
    return child;
  }
  // End of file once the program runs (the report closes at its exec);
  // the step and errno when it did not start.
  const std::optional<StartReport> failed = ReadStartReport(report[0]);
  if (failed) {
    int status = 0;
    while (::waitpid(watcher, &status, 0) < 0 && errno == EINTR) {
    }
    ::close(life[1]);
    ::close(ending[0]);
    child.StartError = failed->Error;
    child.AccountRefused = failed->Step == kAccountStep;
    return child;
  }
  child.Watcher = watcher;
  child.Life = life[1];
  child.Ending = ending[0];
  return child;
}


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


void KillGroup(pid_t child) {
  ::kill(-child, SIGKILL);  // the watcher leads the program's session and group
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

// One of the program's output pipes, read as it fills, kept up to a limit.
struct CapturedStream {
  Descriptor Ours;
  bool Open = true;
  std::string* Kept = nullptr;
  std::size_t Limit = 0;
  bool* Cut = nullptr;
  const std::function<void(std::string_view)>* Arrived = nullptr;

  void Drain(char* buffer, std::size_t size) {
    while (Open) {
      const ssize_t got = ::read(Ours.Get(), buffer, size);
      if (got > 0) {
        const std::size_t room = Limit - std::min(Limit, Kept->size());
        const std::size_t kept = std::min(room, static_cast<std::size_t>(got));
        Kept->append(buffer, kept);
        if (kept < static_cast<std::size_t>(got)) *Cut = true;
        if (Arrived != nullptr && *Arrived) (*Arrived)(std::string_view(buffer, static_cast<std::size_t>(got)));
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      if (got == 0 || errno != EAGAIN) Open = false;
      break;
    }
  }
};

// The program's wait status as its watcher wrote it before it exited, or,
// when nothing came (the watcher was ended), the watcher's own.
int ProgramStatus(int ending, int watcher_status) {
  int status = 0;
  ssize_t got;
  while ((got = ::read(ending, &status, sizeof status)) < 0 && errno == EINTR) {
  }
  return got == static_cast<ssize_t>(sizeof status) ? status : watcher_status;
}

}  // namespace

std::vector<std::string> ProgramCandidates(const std::string& program) {
  if (program.find('/') != std::string::npos) return {program};
  const char* variable = std::getenv("PATH");
  const std::string path = variable != nullptr ? variable : "/bin:/usr/bin";
  std::vector<std::string> candidates;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find(':', start);
    const std::string folder = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    candidates.push_back(folder.empty() ? program : folder + "/" + program);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return candidates;
}

ProgramOutcome RunCapturedProgram(const ProgramRun& run) {
  ProgramOutcome outcome;
  if (run.Arguments.empty() || run.Arguments.front().empty()) {
    outcome.StartError = ENOENT;
    return outcome;
  }

  // The input is a socket so that writing to a program that has stopped
  // reading raises no SIGPIPE in this process.
  int input_pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input_pair) != 0) {
    outcome.StartError = errno;
    return outcome;
  }
  Descriptor input_ours(input_pair[0]);
  Descriptor input_theirs(input_pair[1]);
  ::shutdown(input_pair[1], SHUT_WR);
  int output_pipe[2];
  int error_pipe[2];
  if (::pipe2(output_pipe, O_CLOEXEC) != 0) {
    outcome.StartError = errno;
    return outcome;
  }
  CapturedStream output{Descriptor(output_pipe[0]), true, &outcome.Output, run.OutputLimit, &outcome.OutputCut,
                        &run.OutputArrived};
  Descriptor output_theirs(output_pipe[1]);
  if (::pipe2(error_pipe, O_CLOEXEC) != 0) {
    outcome.StartError = errno;
    return outcome;
  }
  CapturedStream errors{Descriptor(error_pipe[0]), true, &outcome.Errors, run.ErrorLimit, &outcome.ErrorsCut, nullptr};
  Descriptor errors_theirs(error_pipe[1]);

  WatchedStart start;
  start.Arguments = run.Arguments;
  start.Candidates = ProgramCandidates(run.Arguments.front());
  start.Identity = IdentityOfStartedProgram(run.Environment);
  start.Input = input_theirs.Get();
  start.Output = output_theirs.Get();
  start.Errors = errors_theirs.Get();
  const WatchedChild started = StartWatchedProgram(start);
  input_theirs.Close();
  output_theirs.Close();
  errors_theirs.Close();
  if (started.Watcher < 0) {
    outcome.StartError = started.StartError;
    outcome.AccountRefused = started.AccountRefused;
    return outcome;
  }
  // Open for as long as the program may run: this program's end, however it
  // comes, ends the program's whole group.
  const Descriptor life(started.Life);
  const Descriptor ending(started.Ending);
  const pid_t child = started.Watcher;
  outcome.Started = true;

  ::fcntl(input_ours.Get(), F_SETFL, O_NONBLOCK);
  ::fcntl(output.Ours.Get(), F_SETFL, O_NONBLOCK);
  ::fcntl(errors.Ours.Get(), F_SETFL, O_NONBLOCK);
  ::fcntl(ending.Get(), F_SETFL, O_NONBLOCK);
  std::size_t written = 0;
  if (run.Input.empty()) input_ours.Close();

  const auto deadline = std::chrono::steady_clock::now() + run.TimeLimit;
  int status = 0;
  bool reaped = false;
  char buffer[65536];
  const auto Drain = [&] {
    output.Drain(buffer, sizeof buffer);
    errors.Drain(buffer, sizeof buffer);
  };
  // The program's end wakes the wait at once where the kernel offers a
  // descriptor for it; elsewhere the wait is a slice at most.
  Descriptor ended(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
  for (;;) {
    pollfd watched[4];
    nfds_t count = 0;
    if (ended.Get() >= 0) watched[count++] = {ended.Get(), POLLIN, 0};
    if (output.Open) watched[count++] = {output.Ours.Get(), POLLIN, 0};
    if (errors.Open) watched[count++] = {errors.Ours.Get(), POLLIN, 0};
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
  outcome.WatcherStatus = status;
  const int program = ProgramStatus(ending.Get(), status);
  if (WIFEXITED(program)) outcome.ExitCode = WEXITSTATUS(program);
  if (WIFSIGNALED(program)) outcome.Signal = WTERMSIG(program);
  return outcome;
}

namespace {

// Where the detached start's first child keeps the report of a failed
// start and the pipe for the program's end; everything above is closed.
constexpr int kDetachedReport = 3;
constexpr int kDetachedVerdict = 4;

long long MonotonicMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The first child of a detached start, a copy of this program: it leads a
// session of its own, starts the program in it and, when the caller waits
// for a verdict, waits as long for the program's end and writes its wait
// status; then it ends, and the program, no child of this one, runs on.
// It ends early when the caller stops waiting (its end of the verdict
// pipe closes).
[[noreturn]] void RunDetachedStarter(const ChildSetup& setup, char* const* candidates, char* const* argv,
                                     char* const* envp, int report, int verdict, long long wait_ms,
                                     int descriptor_limit) {
  DefaultEverySignal();
  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  sigemptyset(&ignored.sa_mask);
  ::sigaction(SIGPIPE, &ignored, nullptr);  // a verdict nobody reads any more is dropped
  ::setsid();
  const int null_input = ::open("/dev/null", O_RDONLY);
  const int null_output = ::open("/dev/null", O_WRONLY);
  const int moved_report = ::fcntl(report, F_DUPFD, 10);
  const int moved_verdict = verdict >= 0 ? ::fcntl(verdict, F_DUPFD, 10) : -1;
  ::dup2(null_input, 0);
  ::dup2(null_output, 1);
  ::dup2(null_output, 2);
  ::dup2(moved_report, kDetachedReport);
  if (moved_verdict >= 0) ::dup2(moved_verdict, kDetachedVerdict);
  for (const int fd : {kDetachedReport, kDetachedVerdict}) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  CloseFrom(moved_verdict >= 0 ? kDetachedVerdict + 1 : kDetachedReport + 1, descriptor_limit);
  sigset_t open_mask;
  sigemptyset(&open_mask);
  ::sigprocmask(SIG_SETMASK, &open_mask, nullptr);

  const pid_t program = ::fork();
  if (program == 0) RunProgram(setup, candidates, argv, envp, kDetachedReport);
  if (program < 0) ReportStartError(kDetachedReport, kRunStep, errno);
  ::close(kDetachedReport);
  if (program < 0 || moved_verdict < 0) ::_exit(0);
  const int ended = static_cast<int>(::syscall(SYS_pidfd_open, program, 0));
  const long long deadline = MonotonicMs() + wait_ms;
  for (;;) {
    int status = 0;
    if (::waitpid(program, &status, WNOHANG) == program) {
      while (::write(kDetachedVerdict, &status, sizeof status) < 0 && errno == EINTR) {
      }
      ::_exit(0);
    }
    const long long left = deadline - MonotonicMs();
    if (left <= 0) ::_exit(0);
    // The caller closing its end shows as an error on this one.
    pollfd watched[2] = {{kDetachedVerdict, 0, 0}, {ended, POLLIN, 0}};
    ::poll(watched, ended >= 0 ? 2 : 1, static_cast<int>(ended >= 0 ? left : std::min(left, 50LL)));
    if ((watched[0].revents & (POLLERR | POLLHUP)) != 0) ::_exit(0);
  }
}

}  // namespace

DetachedOutcome StartDetachedProgram(const DetachedRun& run) {
  DetachedOutcome outcome;
  if (run.Arguments.empty() || run.Arguments.front().empty()) {
    outcome.StartError = ENOENT;
    return outcome;
  }
  const bool verdict_wanted = run.VerdictWait.count() > 0;
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    outcome.StartError = errno;
    return outcome;
  }
  int verdict[2] = {-1, -1};
  if (verdict_wanted && ::pipe2(verdict, O_CLOEXEC) != 0) {
    outcome.StartError = errno;
    ::close(report[0]);
    ::close(report[1]);
    return outcome;
  }
  const ProgramIdentity identity = IdentityOfStartedProgram(run.Environment);
  const std::vector<std::string> candidate_texts = ProgramCandidates(run.Arguments.front());
  const std::vector<char*> candidates = TextPointers(candidate_texts);
  const std::vector<char*> argv = TextPointers(run.Arguments);
  const std::vector<char*> envp = TextPointers(identity.Environment);
  const ChildSetup setup(identity);
  const long open_max = ::sysconf(_SC_OPEN_MAX);
  const int descriptor_limit = open_max > 0 && open_max < 65536 ? static_cast<int>(open_max) : 65536;

  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t starter = ::fork();
  if (starter == 0)
    RunDetachedStarter(setup, candidates.data(), argv.data(), envp.data(), report[1], verdict[1],
                       run.VerdictWait.count(), descriptor_limit);
  const int fork_error = errno;
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ::close(report[1]);
  if (verdict[1] >= 0) ::close(verdict[1]);
  Descriptor verdict_ours(verdict[0]);
  if (starter < 0) {
    ::close(report[0]);
    outcome.StartError = fork_error;
    return outcome;
  }
  const std::optional<StartReport> failed = ReadStartReport(report[0]);
  int status = 0;
  if (failed) {
    Reap(starter, status, true);
    outcome.StartError = failed->Error;
    outcome.AccountRefused = failed->Step == kAccountStep;
    return outcome;
  }
  outcome.Started = true;
  if (verdict_wanted) {
    ::fcntl(verdict_ours.Get(), F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + run.VerdictWait;
    const int slice = std::max(1, static_cast<int>(run.Slice.count()));
    for (;;) {
      pollfd watched{verdict_ours.Get(), POLLIN, 0};
      ::poll(&watched, 1, slice);
      int program = 0;
      const ssize_t got = ::read(verdict_ours.Get(), &program, sizeof program);
      if (got == static_cast<ssize_t>(sizeof program)) {
        outcome.Ended = true;
        if (WIFEXITED(program)) outcome.ExitCode = WEXITSTATUS(program);
        if (WIFSIGNALED(program)) outcome.Signal = WTERMSIG(program);
        break;
      }
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) break;  // still running at the starter's end
      if (run.BetweenSlices && run.BetweenSlices()) break;
      if (std::chrono::steady_clock::now() >= deadline) break;
    }
  }
  // The starter ends at once now: its verdict read, or no longer wanted.
  verdict_ours.Close();
  Reap(starter, status, true);
  return outcome;
}
