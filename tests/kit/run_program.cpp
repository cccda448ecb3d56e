#include "kit/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "kit/ends_with_starter.h"
#include "kit/test_files.h"

extern char** environ;

ProgramResult RunProgram(const std::vector<std::string>& arguments) {
  ProgramResult result;
  if (arguments.empty()) return result;
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // Output goes to files rather than pipes, so that a program writing much
  // to both can never block on us.
  const TempFolder folder;
  const std::string out = folder.File("out"), err = folder.File("err");
  // A program that cannot be started is told apart from one that ran and
  // failed: its errno comes back through a pipe that its start closes.
  int started[2];
  if (::pipe2(started, O_CLOEXEC) != 0) {
    result.Errors = arguments[0] + ": cannot be started";
    return result;
  }
  const pid_t starter = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    EndWithStarter(starter);
    ::close(started[0]);
    const int in = ::open("/dev/null", O_RDONLY);
    const int to_out = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int to_err = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in >= 0 && to_out >= 0 && to_err >= 0 && ::dup2(in, 0) >= 0 && ::dup2(to_out, 1) >= 0 &&
        ::dup2(to_err, 2) >= 0)
      ::execvp(argv[0], argv.data());
    const int error = errno;
    (void)!::write(started[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(started[1]);
  int error = 0;
  ssize_t got = 0;
  while ((got = ::read(started[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(started[0]);
  if (child < 0 || got > 0) {
    if (child > 0) ::waitpid(child, nullptr, 0);
    result.Errors = arguments[0] + ": cannot be started";
    return result;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.Status = WEXITSTATUS(status);
  result.Output = ReadWholeFile(out);
  result.Errors = ReadWholeFile(err);
  return result;
}

std::string ReportValue(const std::string& report, const std::string& name) {
  const std::size_t at = report.find("\n" + name + ":");
  if (at == std::string::npos) return {};
  const std::size_t start = report.find_first_not_of(' ', at + name.size() + 2);
  if (start == std::string::npos) return {};
  return report.substr(start, report.find('\n', start) - start);
}
