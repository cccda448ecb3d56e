#include "kit/unprivileged_run.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/fsuid.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>
#include <system_error>

#include "kit/ends_with_starter.h"

namespace {

constexpr uid_t kNobody = 65534;

// In a new child process: gives up root for good; false when it could not.
bool BecomeUnprivileged() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && ::geteuid() != 0;
}

// Starts a child process joined to this one by a pipe: the child gets its
// write end in `channel`, this process its read end. Neither end reaches a
// program started later, which could hold the pipe open past the child.
pid_t StartChild(int& channel) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
  const pid_t starter = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    EndWithStarter(starter);
    ::close(ends[0]);
    channel = ends[1];
    return 0;
  }
  ::close(ends[1]);
  if (child < 0) {
    ::close(ends[0]);
    return -1;
  }
  channel = ends[0];
  return child;
}

// Reads what the child wrote into the pipe to its end and waits for the
// child; its status.
int FinishChild(pid_t child, int channel, std::string& text) {
  char buffer[4096];
  for (ssize_t got; (got = ::read(channel, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  ::close(channel);
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

}  // namespace

std::string RunInChild(const std::function<std::string()>& work) {
  int channel = -1;
  const pid_t child = StartChild(channel);
  if (child < 0) return "<no child>";
  if (child == 0) {
    std::string answer;
    // An exception must not carry the child on into the rest of the tests.
    try {
      answer = work();
    } catch (...) {
      ::_exit(4);
    }
    std::size_t done = 0;
    while (done < answer.size()) {
      const ssize_t wrote = ::write(channel, answer.data() + done, answer.size() - done);
      if (wrote <= 0) ::_exit(3);
      done += static_cast<std::size_t>(wrote);
    }
    ::_exit(0);
  }
  std::string answer;
  const int status = FinishChild(child, channel, answer);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<child failed: " + std::to_string(status) + ">";
  return answer;
}

std::string RunUnprivileged(const std::function<std::string()>& work) {
  return RunInChild([&work] {
    if (!BecomeUnprivileged()) ::_exit(2);
    return work();
  });
}

bool GiveToUnprivilegedUser(const std::filesystem::path& path) {
  if (::geteuid() != 0) return true;
  if (::lchown(path.c_str(), kNobody, kNobody) != 0) return false;
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) return true;
  for (auto it = std::filesystem::recursive_directory_iterator(path, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (::lchown(it->path().c_str(), kNobody, kNobody) != 0) return false;
  }
  return !error;
}

FileRightsOfUnprivilegedUser::FileRightsOfUnprivilegedUser() : was_root_(::geteuid() == 0) {
  if (!was_root_) return;
  ::setfsgid(kNobody);
  ::setfsuid(kNobody);
}

FileRightsOfUnprivilegedUser::~FileRightsOfUnprivilegedUser() {
  if (!was_root_) return;
  ::setfsuid(0);
  ::setfsgid(0);
}
