/*
 * Forwards to the installed busy port; only the pointer switch, on or off, is dropped while either
 * probing mode is set.
 */
#include "services/busy_cursor.h"

#include "model/main_state.h"

void SetBusyCursor(bool on) {
  if (MainState().SizeOnlyMode || MainState().ScanOnlyMode) return;
  Busy().ShowBusyCursor(on);
}

void WaitSeconds(float seconds) { Busy().WaitSeconds(seconds); }

void SetRedraw(ControlHandle control, bool on) { Busy().SetRedraw(control, on); }
