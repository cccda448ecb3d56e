#pragma once
// The platform's starter of external programs: detached, through the one
// starter (base/program_run.h), from the program path and an argument list;
// no shell ever sees them, and the program's input is closed.
#include "services/program_start_port.h"

class QtProgramStarter : public ProgramStartPort {
 public:
  DetachedOutcome StartDetached(const std::string& program, const std::vector<std::string>& arguments) override;
};
