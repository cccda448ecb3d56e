/*
 * Starts short shell scripts and unusable program files through RunCapturedProgram and checks the
 * ProgramOutcome it returns. A test fills in a ProgramRun, mostly with the Shell helper, and
 * changes the one setting it is about: input, limits, cancelling or environment. Between the
 * caller and the program stands a watcher process, whose own wait status is checked as well. The
 * outcome keeps apart a program that never started, one that ended by itself or by a signal, and
 * one that was stopped.
 */
#include "base/program_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/test_files.h"

namespace {

using namespace std::chrono_literals;

// Wraps a script so that a test need only set what it is about. The time limit makes a script that
// hangs fail its test instead of blocking the whole run.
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
  EXPECT_EQ(outcome.Signal, 0);
  EXPECT_EQ(outcome.Output, "out\n");
  EXPECT_EQ(outcome.Errors, "err\n");
  EXPECT_FALSE(outcome.Succeeded());
}

// The error output is read as it comes, apart from the output: a program
// that fills it before it writes its output ends.
TEST(RunCapturedProgram, KeepsTheErrorOutputUpToItsLimit) {
  // 300000 bytes are more than a pipe holds by default, so head blocks until someone reads the
  // error output. A caller that waited for the output first would wait until the time limit.
  ProgramRun run = Shell("head -c 300000 /dev/zero >&2; echo out");
  run.ErrorLimit = 1000;
  const ProgramOutcome outcome = RunCapturedProgram(run);
  EXPECT_TRUE(outcome.Succeeded());
  EXPECT_EQ(outcome.Output, "out\n");
  EXPECT_TRUE(outcome.ErrorsCut);
  EXPECT_FALSE(outcome.OutputCut);
  // Built by count, as the bytes are all zero and a plain literal would end at the first of them.
  EXPECT_EQ(outcome.Errors, std::string(1000, '\0'));
}

struct EndingSignal {
  const char* name;
  int signal;
};

class EndedBySignal : public testing::TestWithParam<EndingSignal> {};

// A program that ends by a signal is told so, and its watcher exits with
// 128 + the signal: a watcher that took a SIGSEGV or SIGABRT itself would
// dump a core under this program's name.
TEST_P(EndedBySignal, IsToldAndTheWatcherExits) {
  const EndingSignal& c = GetParam();
  // $$ is the process id of the shell itself, so the program being watched takes the signal and
  // "after" is never written.
  const ProgramOutcome outcome = RunCapturedProgram(Shell("echo before; kill -" + std::string(c.name) + " $$; echo after"));
  EXPECT_TRUE(outcome.Started);
  EXPECT_TRUE(outcome.Finished);
  EXPECT_EQ(outcome.Signal, c.signal);
  // A program ended by a signal has no exit status; -1 lies outside the range 0 to 255 that a real
  // one can have.
  EXPECT_EQ(outcome.ExitCode, -1);
  EXPECT_FALSE(outcome.Succeeded());
  EXPECT_EQ(outcome.Output, "before\n");
  EXPECT_FALSE(WIFSIGNALED(outcome.WatcherStatus)) << "the watcher took signal " << WTERMSIG(outcome.WatcherStatus);
  ASSERT_TRUE(WIFEXITED(outcome.WatcherStatus));
  // For SIGSEGV, signal 11, the watcher exits with 139. It ends normally, and the number alone
  // carries the signal.
  EXPECT_EQ(WEXITSTATUS(outcome.WatcherStatus), 128 + c.signal);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal,
                         testing::Values(EndingSignal{"SEGV", SIGSEGV}, EndingSignal{"ABRT", SIGABRT},
                                         EndingSignal{"KILL", SIGKILL}, EndingSignal{"XFSZ", SIGXFSZ},
                                         EndingSignal{"TERM", SIGTERM}),
                         [](const auto& signal) { return std::string(signal.param.name); });

// An exit status above 128 is the program's own, not a signal.
TEST(RunCapturedProgram, AnExitStatusAbove128IsNoSignal) {
  // 139 is also 128 + 11, the number that stands for a SIGSEGV in the watcher's status. The
  // outcome therefore cannot be worked out from the number alone.
  const ProgramOutcome outcome = RunCapturedProgram(Shell("exit 139"));
  EXPECT_TRUE(outcome.Finished);
  EXPECT_EQ(outcome.ExitCode, 139);
  EXPECT_EQ(outcome.Signal, 0);
}

TEST(RunCapturedProgram, GivesItsInputAndClosesIt) {
  // The second read fails only at the end of the input, so "closed" proves that the pipe was
  // closed after the text was sent. Left open, it would keep the script waiting until its time
  // limit.
  ProgramRun run = Shell("read first; echo \"got $first\"; if read second; then echo more; else echo closed; fi");
  run.Input = "secret\n";
  const ProgramOutcome outcome = RunCapturedProgram(run);
  EXPECT_EQ(outcome.Output, "got secret\nclosed\n");
  EXPECT_TRUE(outcome.Succeeded());
}

TEST(RunCapturedProgram, InputToAProgramThatReadsNothingDoesNoHarm) {
  // The script closes its input unread. Writing to a pipe with no reader raises SIGPIPE, which by
  // default ends the writing process, and 1 MiB cannot simply vanish into the pipe's buffer; the
  // caller has to survive this and still collect the output.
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
  // The start values differ, so output that cannot be read does not pass as a session equal to its
  // group.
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
  // The shell notes the process id of its background child and waits for it, so two processes are
  // running when the limit of 300 ms strikes.
  ProgramRun run = Shell("sleep 30 & echo $! > '" + marker + "'; wait");
  run.TimeLimit = 300ms;
  const auto start = std::chrono::steady_clock::now();
  const ProgramOutcome outcome = RunCapturedProgram(run);
  // Well below the 30 seconds of the sleep, so the call came back because of the limit and not
  // because the child had ended.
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
  // Signal 0 sends nothing and only asks whether the process exists. 100 rounds of 20 ms give it
  // about 2 seconds to disappear.
  for (int i = 0; i < 100 && !gone; ++i) {
    gone = ::kill(static_cast<pid_t>(child), 0) != 0;
    if (!gone) ::usleep(20000);
  }
  EXPECT_TRUE(gone);
}

TEST(RunCapturedProgram, TheCallerCanCancelBetweenSlices) {
  ProgramRun run = Shell("sleep 30");
  int slices = 0;
  // Returning true asks for the cancel. It does so on the third call, and the count of exactly 3
  // shows that it is not asked again afterwards.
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
  // Output past the limit has to be read and dropped: if the pipe were closed at 1000 bytes, head
  // would end by SIGPIPE or a write error and the run would not count as a success.
  EXPECT_TRUE(outcome.Succeeded());
  EXPECT_TRUE(outcome.OutputCut);
  EXPECT_EQ(outcome.Output.size(), 1000u);
}

// A program that cannot be started is told with the system's reason.
TEST(RunCapturedProgram, AProgramThatCannotBeStartedSaysWhy) {
  TempFolder folder;
  const std::string no_interpreter = folder.File("no-interpreter");
  // The file exists and may be executed, but the system reports its missing interpreter as ENOENT,
  // the same error as for a missing program.
  std::ofstream(no_interpreter) << "#!/nonexistent/shell\necho started\n";
  ::chmod(no_interpreter.c_str(), 0755);
  const std::string not_executable = folder.File("not-executable");
  std::ofstream(not_executable) << "#!/bin/sh\necho started\n";
  ::chmod(not_executable.c_str(), 0644);
  // This system's /bin/true marked as built for another machine: no script
  // either, so no shell may be handed it.
  std::string binary = ReadWholeFile("/bin/true");
  // The literal is in two parts because a hex escape takes every hex digit that follows, and the E
  // of "ELF" is one.
  ASSERT_EQ(binary.substr(0, 4), "\x7F" "ELF");
  // Bytes 18 and 19 are the machine field of the ELF header. The swap picks a value the file does
  // not already have, so the copy is foreign whichever of the two machines this is.
  binary[18] = binary[18] == '\xB7' ? '\x3E' : '\xB7';
  binary[19] = '\0';
  const std::string other_machine = folder.File("other-machine");
  std::ofstream(other_machine, std::ios::binary) << binary;
  ::chmod(other_machine.c_str(), 0755);
  const std::string path_folder = folder.File("bin");
  std::filesystem::create_directories(path_folder);
  // A second copy under a name of its own, in a folder put at the front of PATH, so that the
  // search through PATH meets the same error as a full path does.
  std::ofstream(path_folder + "/other-machine-in-path", std::ios::binary) << binary;
  ::chmod((path_folder + "/other-machine-in-path").c_str(), 0755);
  const std::string old_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  ::setenv("PATH", (path_folder + ":" + old_path).c_str(), 1);
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    int error;
  } cases[] = {
      {"missing", {"/nonexistent/tool"}, ENOENT},
      {"not in PATH", {"no-such-tool-anywhere"}, ENOENT},
      {"its interpreter missing", {no_interpreter}, ENOENT},
      {"no execute permission", {not_executable}, EACCES},
      {"a folder", {folder.Path().string()}, EACCES},
      {"nothing named", {}, ENOENT},
      {"built for another machine", {other_machine}, ENOEXEC},
      {"built for another machine, found in PATH", {"other-machine-in-path"}, ENOEXEC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built without Shell, as the program itself must fail to start. /bin/sh would start well and
    // report the failure as its own exit status and error text.
    ProgramRun run;
    run.Arguments = c.arguments;
    const ProgramOutcome outcome = RunCapturedProgram(run);
    EXPECT_FALSE(outcome.Started);
    EXPECT_FALSE(outcome.Finished);
    EXPECT_EQ(outcome.StartError, c.error);
    // The scripts would print "started" if a shell were handed them after the failed start, so
    // empty output shows that none was.
    EXPECT_TRUE(outcome.Output.empty());
    EXPECT_TRUE(outcome.Errors.empty()) << outcome.Errors;
  }
  ::setenv("PATH", old_path.c_str(), 1);
}

TEST(RunCapturedProgram, SetsTheRunsVariables) {
  ProgramRun run = Shell("echo $LC_ALL");
  // The started shell expands the variable itself, so the output proves that the setting reached
  // the program's environment.
  run.Environment = {"LC_ALL=C.UTF-8"};
  EXPECT_EQ(RunCapturedProgram(run).Output, "C.UTF-8\n");
}

}  // namespace
