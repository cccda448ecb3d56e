// The built program started as a user starts it, offscreen, in a folder
// whose name is not UTF-8 ("caf\xE9", as an old Latin-1 disk names it): the
// file its command line names, absolute or relative, is the one it opens,
// found through the bytes of its arguments and of its current folder. The
// toolkit's decoded texts would name "caf\uFFFD", which does not exist.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

struct StartCase {
  const char* name;
  bool start_in_the_folder;  // else in the folder above it
  const char* argument;      // "%" stands for the folder above "caf\xE9"
};

std::string WithRoot(const std::string& argument, const std::string& root) {
  const std::size_t mark = argument.find('%');
  return mark == std::string::npos ? argument : argument.substr(0, mark) + root + argument.substr(mark + 1);
}

class ProgramStart : public testing::TestWithParam<StartCase> {};

// True once the program opened `name` in the watched folder, within the time.
bool OpensTheFile(int watch, const std::string& name, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  alignas(inotify_event) char buffer[4096];
  while (std::chrono::steady_clock::now() < end) {
    pollfd ready{watch, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    const ssize_t got = ::read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; got > 0 && at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && name == event->name) return true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return false;
}

TEST_P(ProgramStart, OpensTheFileItsCommandLineNamesInAFolderNotUtf8) {
  const StartCase& c = GetParam();
  const fs::path program = ProgramFolder() / "tolvarenne";
  ASSERT_TRUE(fs::exists(program)) << program;
  TempFolder temp;
  const fs::path home = temp.Path() / "home";
  for (const char* sub : {"data", "config", "cache"}) fs::create_directories(home / sub);
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all);
  const fs::path folder = temp.Path() / "caf\xE9";
  fs::create_directories(folder);
  const PatternModel chart = ModelBuilder().Chart(4, 3).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Build();
  std::ofstream(folder / "Rose.uxs", std::ios::binary) << EncodeUxs(chart, uxs::kModeKeepSource);

  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_OPEN), 0);

  const std::string start_folder = (c.start_in_the_folder ? folder : temp.Path()).string();
  const std::string argument = WithRoot(c.argument, temp.Path().string());
  std::vector<std::string> environment = {"HOME=" + home.string(),
                                          "XDG_DATA_HOME=" + (home / "data").string(),
                                          "XDG_CONFIG_HOME=" + (home / "config").string(),
                                          "XDG_CACHE_HOME=" + (home / "cache").string(),
                                          "XDG_RUNTIME_DIR=" + (home / "run").string(),
                                          "QT_QPA_PLATFORM=offscreen",
                                          "PATH=/usr/bin:/bin",
                                          "LANG=C.UTF-8"};
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::string program_text = program.string();
  std::string argument_text = argument;
  char* argv[] = {program_text.data(), argument_text.data(), nullptr};

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::chdir(start_folder.c_str()) == 0) ::execve(argv[0], argv, envp.data());
    ::_exit(127);
  }
  const bool opened = OpensTheFile(watch, "Rose.uxs", 15s);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(watch);
  EXPECT_TRUE(opened) << "the program did not open " << argument << " from " << start_folder;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ProgramStart,
    testing::Values(StartCase{"Absolute", false, "%/caf\xE9/Rose.uxs"},
                    StartCase{"RelativeThroughTheFolder", false, "caf\xE9/Rose.uxs"},
                    StartCase{"RelativeInTheFolder", true, "./Rose.uxs"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
