#include "base/process_helpers.h"

#include <chrono>

#include "base/program_run.h"

bool ShellAndWait(const std::vector<std::string>& arguments) {
  ProgramRun run;
  run.Arguments = arguments;
  // No time limit of its own: a day stands in for none.
  run.TimeLimit = std::chrono::hours(24);
  run.Slice = std::chrono::milliseconds(200);
  return RunCapturedProgram(run).Started;
}
