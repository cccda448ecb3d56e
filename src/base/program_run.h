#pragma once
// The one starter of other programs: every program this one starts is
// started here, from an argument list (never a shell), as the identity
// program_account.h gives it (the account root works for, with that
// account's groups, environment and folder; else this program's own), with
// every signal at its default and no descriptor of this program's but its
// input and outputs. A start that should run as the account and that the
// system refused to switch to it is not made (AccountRefused).
//
// A helper program whose output the caller reads (RunCapturedProgram) runs
// in a session of its own without a controlling terminal, under a watcher
// that ends it when this program ends, however it ends; its input a pipe
// that receives a given text and is then closed, its output and its error
// output read from pipes up to a limit. The wait is in short slices, so the
// caller can keep a window responsive and cancel; a run that is cancelled or
// outlives its time limit has its whole process group killed.
//
// A program started to run on its own (a viewer, an editor, the desktop's
// opener: StartDetachedProgram) has a session of its own too, its input and
// outputs /dev/null, and outlives this one; the caller may wait a while for
// its verdict.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ProgramRun {
  std::vector<std::string> Arguments;  // [0] the program (looked up in PATH when it has no '/')
  // Variables set for the program on top of the caller's environment
  // ("NAME=value").
  std::vector<std::string> Environment;
  std::string Input;  // written to the program's input, which is then closed
  std::chrono::milliseconds TimeLimit{60000};
  std::size_t OutputLimit = 64u << 20;  // bytes kept of the output; the rest is read and dropped
  std::size_t ErrorLimit = 1u << 20;    // the same for the error output
  std::chrono::milliseconds Slice{20};
  // Called once per slice: lets window events run; true cancels the run.
  std::function<bool()> BetweenSlices;
  // Called with each piece of output as it is read, kept or not: a program
  // that reports its progress as it goes is followed through it.
  std::function<void(std::string_view)> OutputArrived;
};

struct ProgramOutcome {
  bool Started = false;
  int StartError = 0;     // why it did not start (errno), 0 when it did
  bool AccountRefused = false;  // the switch to the account was refused (StartError says why)
  bool Finished = false;  // ended by itself, neither killed here nor timed out
  bool TimedOut = false;
  bool Cancelled = false;
  int ExitCode = -1;  // its exit status when it ended normally, else -1
  int Signal = 0;     // the signal that ended it when it did not end normally
  std::string Output;  // its standard output
  bool OutputCut = false;  // more came than OutputLimit
  std::string Errors;  // its error output
  bool ErrorsCut = false;  // more came than ErrorLimit
  // How the watcher ended (its wait status). It ends by an exit whatever
  // ended the program: a program that crashes is told through Signal, never
  // passed on as a signal that would dump a core under this program's name.
  int WatcherStatus = 0;
  bool Succeeded() const { return Finished && ExitCode == 0; }
};

ProgramOutcome RunCapturedProgram(const ProgramRun& run);

struct DetachedRun {
  std::vector<std::string> Arguments;    // [0] the program (looked up in PATH when it has no '/')
  std::vector<std::string> Environment;  // variables set on top of its environment ("NAME=value")
  // How long the caller waits for the program's end (its verdict); 0 not at
  // all. A program still running then runs on.
  std::chrono::milliseconds VerdictWait{0};
  std::chrono::milliseconds Slice{20};
  // Called once per slice of the wait: lets window events run; true ends
  // the wait (the program runs on).
  std::function<bool()> BetweenSlices;
};

struct DetachedOutcome {
  bool Started = false;
  int StartError = 0;  // why it did not start (errno), 0 when it did
  bool AccountRefused = false;  // the switch to the account was refused (StartError says why)
  bool Ended = false;  // it ended within the wait
  int ExitCode = -1;   // its exit status when it ended normally, else -1
  int Signal = 0;      // the signal that ended it when it did not end normally
};

DetachedOutcome StartDetachedProgram(const DetachedRun& run);

// The files a program's name stands for, in the order the run's PATH search
// tries them: the name itself when it holds a '/', else the name in each
// folder of this program's PATH (an empty entry is the current folder; no
// PATH is "/bin:/usr/bin", as for execvp).
std::vector<std::string> ProgramCandidates(const std::string& program);
