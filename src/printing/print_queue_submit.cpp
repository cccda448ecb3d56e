#include "printing/print_queue_submit.h"

#include <chrono>

#include "base/program_run.h"
#include "model/print_state.h"
#include "services/message_catalog.h"
#include "services/message_port.h"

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

bool DeliverToPrintQueue(const std::string& queue, const std::string& media, const std::string& file) {
  if (SubmitToPrintQueue(queue, media, file)) return true;
  PrintPage().PrintErrorState = 3;  // "The printer reported an error."
  ShowMessage(message_code::kPrintFailed);
  return false;
}
