#include "services/program_start_port.h"

namespace {
class NoStartPort : public ProgramStartPort {
 public:
  bool StartDetached(const std::string&, const std::vector<std::string>&) override { return false; }
};
NoStartPort no_start_port;
ProgramStartPort* installed_port = &no_start_port;
}  // namespace

ProgramStartPort& ProgramStarter() { return *installed_port; }

void SetProgramStartPort(ProgramStartPort* port) { installed_port = port ? port : &no_start_port; }
