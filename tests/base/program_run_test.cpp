#include "base/program_run.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "kit/test_files.h"

namespace {

using namespace std::chrono_literals;

ProgramRun Shell(const std::string& script) {
  ProgramRun run;
  run.Arguments = {"/bin/sh", "-c", script};
  run.TimeLimit = 10s;
  return run;
}

TEST(RunCapturedProgram, ReadsTheOutputAndTheExitStatus) {
  const ProgramOutcome outcome = RunCapturedProgram(Shell("echo out; echo err >&2; exit 3"));
  EXPECT_TRUE(outcome.Started);
  EXPECT_TRUE(outcome.Finished);
  EXPECT_EQ(outcome.ExitCode, 3);
  EXPECT_EQ(outcome.Output, "out\n");  // standard error is not kept
  EXPECT_FALSE(outcome.Succeeded());
}

TEST(RunCapturedProgram, GivesItsInputAndClosesIt) {
  ProgramRun run = Shell("read first; echo \"got $first\"; if read second; then echo more; else echo closed; fi");
  run.Input = "secret\n";
  const ProgramOutcome outcome = RunCapturedProgram(run);
  EXPECT_EQ(outcome.Output, "got secret\nclosed\n");
  EXPECT_TRUE(outcome.Succeeded());
}

TEST(RunCapturedProgram, InputToAProgramThatReadsNothingDoesNoHarm) {
  ProgramRun run = Shell("exec 0<&-; echo done");
  run.Input = std::string(1 << 20, 'x');  // more than a pipe holds
  const ProgramOutcome outcome = RunCapturedProgram(run);
  EXPECT_TRUE(outcome.Succeeded());
  EXPECT_EQ(outcome.Output, "done\n");
}

TEST(RunCapturedProgram, RunsWithoutAControllingTerminalInItsOwnSession) {
  // A session of its own, whose one process group (its watcher's) holds it.
  const ProgramOutcome outcome = RunCapturedProgram(Shell("ps -o sid=,pgid= -p $$; tty || true"));
  std::istringstream lines(outcome.Output);
  long session = 0;
  long group = -1;
  std::string tty;
  lines >> session >> group >> tty;
  EXPECT_GT(session, 0);
  EXPECT_NE(session, static_cast<long>(::getsid(0)));
  EXPECT_EQ(session, group);
  EXPECT_EQ(tty, "not");  // "not a tty"
}

TEST(RunCapturedProgram, ATimeLimitKillsTheWholeGroup) {
  TempFolder folder;
  const std::string marker = folder.File("child.pid");
  ProgramRun run = Shell("sleep 30 & echo $! > '" + marker + "'; wait");
  run.TimeLimit = 300ms;
  const auto start = std::chrono::steady_clock::now();
  const ProgramOutcome outcome = RunCapturedProgram(run);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_TRUE(outcome.TimedOut);
  EXPECT_FALSE(outcome.Finished);
  std::ifstream in(marker);
  long child = 0;
  in >> child;
  ASSERT_GT(child, 0);
  // The background sleep went with its group (it may linger as a zombie of
  // init for a moment, which kill(0) still finds; give it time).
  bool gone = false;
  for (int i = 0; i < 100 && !gone; ++i) {
    gone = ::kill(static_cast<pid_t>(child), 0) != 0;
    if (!gone) ::usleep(20000);
  }
  EXPECT_TRUE(gone);
}

TEST(RunCapturedProgram, TheCallerCanCancelBetweenSlices) {
  ProgramRun run = Shell("sleep 30");
  int slices = 0;
  run.BetweenSlices = [&slices] { return ++slices >= 3; };
  const ProgramOutcome outcome = RunCapturedProgram(run);
  EXPECT_TRUE(outcome.Cancelled);
  EXPECT_FALSE(outcome.Finished);
  EXPECT_EQ(slices, 3);
}

TEST(RunCapturedProgram, OutputIsCutAtItsLimit) {
  ProgramRun run = Shell("head -c 300000 /dev/zero");
  run.OutputLimit = 1000;
  const ProgramOutcome outcome = RunCapturedProgram(run);
  EXPECT_TRUE(outcome.Succeeded());
  EXPECT_TRUE(outcome.OutputCut);
  EXPECT_EQ(outcome.Output.size(), 1000u);
}

TEST(RunCapturedProgram, AMissingProgramIsNotStarted) {
  ProgramRun run;
  run.Arguments = {"/nonexistent/tool"};
  EXPECT_FALSE(RunCapturedProgram(run).Started);
  run.Arguments = {};
  EXPECT_FALSE(RunCapturedProgram(run).Started);
}

TEST(RunCapturedProgram, SetsTheRunsVariables) {
  ProgramRun run = Shell("echo $LC_ALL");
  run.Environment = {"LC_ALL=C.UTF-8"};
  EXPECT_EQ(RunCapturedProgram(run).Output, "C.UTF-8\n");
}

}  // namespace
