#include "services/busy_port.h"

namespace {
class SilentPort : public BusyPort {
 public:
  void ShowBusyCursor(bool) override {}
  void WaitSeconds(float) override {}
  void SetRedraw(ControlHandle, bool) override {}
};
SilentPort silent_port;
BusyPort* installed_port = &silent_port;
}  // namespace

BusyPort& Busy() { return *installed_port; }

void SetBusyPort(BusyPort* port) { installed_port = port ? port : &silent_port; }
