#include "kit/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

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
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) {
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
