#include "kit/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
  const pid_t starter = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    EndWithStarter(starter);
    const int in = ::open("/dev/null", O_RDONLY);
    const int to_out = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int to_err = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || to_out < 0 || to_err < 0 || ::dup2(in, 0) < 0 || ::dup2(to_out, 1) < 0 || ::dup2(to_err, 2) < 0)
      ::_exit(127);
    ::execvp(argv[0], argv.data());
    static constexpr char kNotStarted[] = ": cannot be started";
    (void)!::write(2, argv[0], std::strlen(argv[0]));
    (void)!::write(2, kNotStarted, sizeof kNotStarted - 1);
    ::_exit(127);
  }
  if (child < 0) {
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
