#pragma once
// Running a helper program whose output the caller reads: started from an
// argument list (never a shell) in a session of its own without a
// controlling terminal, under a watcher that ends it when this program
// ends, however it ends; its input a pipe that receives a given text and is
// then closed, its output read from a pipe up to a limit. The wait is in
// short slices, so the caller can keep a window responsive and cancel; a run
// that is cancelled or outlives its time limit has its whole process group
// killed.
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
  std::chrono::milliseconds Slice{20};
  // Called once per slice: lets window events run; true cancels the run.
  std::function<bool()> BetweenSlices;
  // Called with each piece of output as it is read, kept or not: a program
  // that reports its progress as it goes is followed through it.
  std::function<void(std::string_view)> OutputArrived;
};

struct ProgramOutcome {
  bool Started = false;
  bool Finished = false;  // ended by itself, neither killed nor timed out
  bool TimedOut = false;
  bool Cancelled = false;
  int ExitCode = -1;  // its exit status when it ended normally, else -1
  std::string Output;  // its standard output (standard error is discarded)
  bool OutputCut = false;  // more came than OutputLimit
  bool Succeeded() const { return Finished && ExitCode == 0; }
};

ProgramOutcome RunCapturedProgram(const ProgramRun& run);
