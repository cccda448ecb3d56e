#pragma once
// Starting another program without waiting for it: the program and its
// arguments as a list, never through a shell. The platform installs its
// implementation at start-up; until then (and in tests that install none)
// nothing can be started.
#include <string>
#include <vector>

class ProgramStartPort {
 public:
  virtual ~ProgramStartPort() = default;
  // Starts the program detached from this one; false when it could not be
  // started.
  virtual bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

// The installed port; never null.
ProgramStartPort& ProgramStarter();
// Installs a port (nullptr restores the one that starts nothing). The caller
// keeps ownership.
void SetProgramStartPort(ProgramStartPort* port);
