/*
 * Keeps the installed port as a plain pointer that starts at a do-nothing object, so callers of
 * Busy() need no null check.
 */
#include "services/busy_port.h"

namespace {
class SilentBusy : public BusyPort {
 public:
  void ShowBusyCursor(bool) override {}
  void WaitSeconds(float) override {}
  void SetRedraw(ControlHandle, bool) override {}
};
SilentBusy silent_busy;
BusyPort* installed_busy = &silent_busy;
}  // namespace

BusyPort& Busy() { return *installed_busy; }

void SetBusyPort(BusyPort* port) { installed_busy = port ? port : &silent_busy; }
