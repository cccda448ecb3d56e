#include "printing/print_queue_submit.h"

#include <chrono>

#include "base/program_run.h"
#include "model/print_state.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/program_start_port.h"

namespace {

std::string& Program() {
  static std::string program = "lp";
  return program;
}

// lp's run through the one starter: as the account root works for, which
// reads the spool in that account's work folder.
ProgramOutcome RunPrintQueueProgram(const std::string& queue, const std::string& media, const std::string& file) {
  if (queue.empty() || file.empty()) return {};
  ProgramRun run;
  run.Arguments = {Program(), "-d", queue};
  if (!media.empty()) {
    run.Arguments.push_back("-o");
    run.Arguments.push_back("media=" + media);
  }
  run.Arguments.push_back(file);
  run.TimeLimit = std::chrono::seconds(120);
  return RunCapturedProgram(run);
}

}  // namespace

void SetPrintQueueProgram(const std::string& program) { Program() = program.empty() ? "lp" : program; }

bool SubmitToPrintQueue(const std::string& queue, const std::string& media, const std::string& file) {
  return RunPrintQueueProgram(queue, media, file).Succeeded();
}

bool DeliverToPrintQueue(const std::string& queue, const std::string& media, const std::string& file) {
  const ProgramOutcome submitted = RunPrintQueueProgram(queue, media, file);
  if (submitted.Succeeded()) return true;
  PrintPage().PrintErrorState = 3;  // "The printer reported an error."
  // Not started as the account: that is why nothing was printed.
  if (submitted.AccountRefused) ShowNotStartedAsAccount(Program(), submitted.StartError);
  else ShowMessage(message_code::kPrintFailed);
  return false;
}
