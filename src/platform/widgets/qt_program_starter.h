#pragma once
// Starts external programs detached (QProcess::startDetached) from the
// program path and an argument list; no shell ever sees them, and the
// program's input is closed.
#include "services/program_start_port.h"

class QtProgramStarter : public ProgramStartPort {
 public:
  bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) override;
};
