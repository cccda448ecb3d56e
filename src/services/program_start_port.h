#pragma once
// Starting another program without waiting for it: the program and its
// arguments as a list, never through a shell, through the one starter
// (base/program_run.h), which runs it as the account root works for. The
// platform installs its implementation at start-up; until then (and in
// tests that install none) nothing can be started.
#include <string>
#include <vector>

#include "base/program_run.h"

class ProgramStartPort {
 public:
  virtual ~ProgramStartPort() = default;
  // Starts the program detached from this one; Started false when it could
  // not be started (AccountRefused when the system refused to start it as
  // the account).
  virtual DetachedOutcome StartDetached(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

// The installed port; never null.
ProgramStartPort& ProgramStarter();
// Installs a port (nullptr restores the one that starts nothing). The caller
// keeps ownership.
void SetProgramStartPort(ProgramStartPort* port);

// A program not started because the system refused to start it as the
// account this program works for: message -102 names it, the account and
// why; and the same said as the reason of a message that names the
// program already (an archive tool not started).
void ShowNotStartedAsAccount(const std::string& program, int error);
std::string NotStartedAsAccountReason(int error);
