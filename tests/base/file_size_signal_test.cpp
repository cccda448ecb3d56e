// Past the file size limit (ulimit -f) a write fails with EFBIG, which the
// program tells as any failed write, instead of SIGXFSZ ending the program;
// the programs it starts get the signal's default back.
#include "base/file_size_signal.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/process_helpers.h"
#include "base/program_run.h"
#include "base/replacement/replacing_file_writer.h"
#include "kit/test_files.h"

namespace file_size_signal_test {

// The SigIgn mask of /proc/<pid>/status as a program reports it: SIGXFSZ's
// bit says whether it ignores the signal.
bool IgnoresFileSizeSignal(const std::string& status_line) {
  const std::size_t tab = status_line.find_first_of("0123456789abcdef", status_line.find(':'));
  EXPECT_NE(tab, std::string::npos) << status_line;
  if (tab == std::string::npos) return true;
  const unsigned long long mask = std::strtoull(status_line.c_str() + tab, nullptr, 16);
  return ((mask >> (SIGXFSZ - 1)) & 1u) != 0;
}

class FileSizeSignal : public testing::Test {
 protected:
  void SetUp() override { previous_ = std::signal(SIGXFSZ, SIG_DFL); }
  void TearDown() override { std::signal(SIGXFSZ, previous_); }

 private:
  void (*previous_)(int) = SIG_DFL;
};

TEST_F(FileSizeSignal, AWritePastTheLimitFailsAndIsTold) {
  IgnoreFileSizeSignal();
  TempFolder folder;
  const std::string target = folder.File("rose.pat");
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  small.rlim_cur = 512;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ClearReplacingWriteError();
  const bool written = WriteFileReplacing(target, std::string(4096, 'x'), kPlainFileMode);
  const int error = LastReplacingWriteError();
  setrlimit(RLIMIT_FSIZE, &old_limit);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, EFBIG);
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(FileSizeSignal, TheProgramsStartedGetItsDefaultBack) {
  IgnoreFileSizeSignal();
  ProgramRun run;
  run.Arguments = {"grep", "SigIgn", "/proc/self/status"};
  const ProgramOutcome captured = RunCapturedProgram(run);
  ASSERT_TRUE(captured.Succeeded()) << captured.Output;
  EXPECT_FALSE(IgnoresFileSizeSignal(captured.Output));

  TempFolder folder;
  const std::string report = folder.File("status");
  ASSERT_TRUE(ShellAndWait({"sh", "-c", "grep SigIgn /proc/self/status > '" + report + "'"}));
  EXPECT_FALSE(IgnoresFileSizeSignal(ReadWholeFile(report)));

  // The check itself: this process ignores it.
  run.Arguments = {"grep", "SigIgn", "/proc/" + std::to_string(::getpid()) + "/status"};
  EXPECT_TRUE(IgnoresFileSizeSignal(RunCapturedProgram(run).Output));
}

}  // namespace file_size_signal_test
