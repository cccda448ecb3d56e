#pragma once
// The busy pointer, the responsive wait and the redraw switch that long
// operations use; they run on the user-interface thread, and the wait and the
// redraw switch process pending events, so handlers may run inside them.
#include "services/busy_port.h"

// The hourglass for on, the default pointer for off; nothing while the
// versions column or the search probes files (ScanOnlyMode, SizeOnlyMode),
// so probing never flickers the pointer.
void SetBusyCursor(bool on);

// Returns after the given time, keeping the window responsive.
void WaitSeconds(float seconds);

// While it lives, the wait keeps the window responsive but takes no input of
// the user's: keys and clicks wait, in order, until it has gone, as they do
// while a load turns no event loop.
class UserInputWaits {
 public:
  UserInputWaits() { Busy().HoldUserInput(true); }
  ~UserInputWaits() { Busy().HoldUserInput(false); }
  UserInputWaits(const UserInputWaits&) = delete;
  UserInputWaits& operator=(const UserInputWaits&) = delete;
};

// Switches the redrawing of a control off while it is filled, and back on
// (with a repaint) afterwards.
void SetRedraw(ControlHandle control, bool on);
