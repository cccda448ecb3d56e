#include "services/program_start_port.h"

namespace {
class NoStartPort : public ProgramStartPort {
 public:
  bool StartDetached(const std::string&, const std::vector<std::string>&) override { return false; }
};
NoStartPort no_start_port;
ProgramStartPort* installed_program_start = &no_start_port;
}  // namespace

ProgramStartPort& ProgramStarter() { return *installed_program_start; }

void SetProgramStartPort(ProgramStartPort* port) { installed_program_start = port ? port : &no_start_port; }
