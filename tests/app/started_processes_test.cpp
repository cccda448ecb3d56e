// What the test kit starts ends with the test, however the test ends: a
// ctest timeout kills it outright. Here this process stands in for ctest: it
// takes in the orphans of the test it kills (a subreaper), so that it sees
// whether they end and can end those that do not.
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/other_instance.h"
#include "kit/run_program.h"
#include "kit/test_files.h"

namespace {

namespace fs = std::filesystem;

// The processes whose parent is `parent`, by the command each runs.
std::vector<std::pair<pid_t, std::string>> ChildrenOf(pid_t parent) {
  std::vector<std::pair<pid_t, std::string>> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: comm may hold spaces and parentheses.
    const std::size_t close = line.rfind(')');
    const std::size_t open = line.find('(');
    if (close == std::string::npos || open == std::string::npos) continue;
    char state = ' ';
    long ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) != 2 || ppid != parent) continue;
    children.emplace_back(static_cast<pid_t>(std::stol(name)), line.substr(open + 1, close - open - 1));
  }
  return children;
}

bool HasChild(pid_t parent, const std::string& command) {
  for (const auto& [pid, name] : ChildrenOf(parent))
    if (name == command) return true;
  return false;
}

class StartedProcessesTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
  void TearDown() override {
    // Whatever stayed is ended here, not left to the machine.
    for (const auto& [pid, name] : ChildrenOf(::getpid())) ::kill(pid, SIGKILL);
    while (::waitpid(-1, nullptr, 0) > 0) {
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  }

  // Waits (a generous limit) until `test` has children running each of
  // `commands`, kills it as ctest does on a timeout, and tells what of its
  // processes is still running a minute later.
  static std::string LeftAfterKilling(pid_t test, const std::vector<std::string>& commands) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (const std::string& command : commands)
      while (!HasChild(test, command)) {
        if (std::chrono::steady_clock::now() > limit) return "(the test never started " + command + ")";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    ::kill(test, SIGKILL);
    ::waitpid(test, nullptr, 0);
    const auto settled = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < settled) {
      while (::waitpid(-1, nullptr, WNOHANG) > 0) {
      }
      if (ChildrenOf(::getpid()).empty()) return "";
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string left;
    for (const auto& [pid, name] : ChildrenOf(::getpid())) left += name + " ";
    return left;
  }
};

TEST_F(StartedProcessesTest, AnotherInstanceAndARunProgramEndWithTheTest) {
  const pid_t test = ::fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    StartOtherInstance([] {
      for (;;) ::pause();
    });
    RunProgram({"sleep", "1000"});
    ::_exit(0);
  }
  // The other instance is a fork of the test: it runs what the test runs.
  std::ifstream own("/proc/self/comm");
  std::string test_command;
  std::getline(own, test_command);
  EXPECT_EQ(LeftAfterKilling(test, {test_command, "sleep"}), "");
}

TEST_F(StartedProcessesTest, TheXServerAndTheCommandEndWithTheScriptThatStartedThem) {
  const std::string script = (SourceFolder() / "tests/kit/on_own_x_server.sh").string();
  const pid_t test = ::fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    ::execl(script.c_str(), script.c_str(), "64x64", "sleep", "1000", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  EXPECT_EQ(LeftAfterKilling(test, {"Xvfb", "sleep"}), "");
}

}  // namespace
