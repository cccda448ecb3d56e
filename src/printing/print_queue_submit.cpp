#include "printing/print_queue_submit.h"

#include <chrono>

#include "base/program_run.h"

namespace {

std::string& Program() {
  static std::string program = "lp";
  return program;
}

}  // namespace

void SetPrintQueueProgram(const std::string& program) { Program() = program.empty() ? "lp" : program; }

bool SubmitToPrintQueue(const std::string& queue, const std::string& media, const std::string& file) {
  if (queue.empty() || file.empty()) return false;
  ProgramRun run;
  run.Arguments = {Program(), "-d", queue};
  if (!media.empty()) {
    run.Arguments.push_back("-o");
    run.Arguments.push_back("media=" + media);
  }
  run.Arguments.push_back(file);
  run.TimeLimit = std::chrono::seconds(120);
  return RunCapturedProgram(run).Succeeded();
}
