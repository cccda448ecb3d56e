#pragma once
// The busy pointer, the responsive wait and the redraw switch over Qt
// Widgets. Install it with SetBusyPort once the QApplication exists.
#include "services/busy_port.h"

class QtBusyPort : public BusyPort {
 public:
  // The pointer is the application's override cursor, shown only while one
  // of the program's windows is active.
  void ShowBusyCursor(bool on) override;
  // Runs a local event loop for the time, so the window stays responsive
  // without spinning; a monotonic clock lets it span midnight.
  void WaitSeconds(float seconds) override;
  void HoldUserInput(bool held) override { input_holds_ += held ? 1 : -1; }
  bool UserInputHeld() const override { return input_holds_ > 0; }
  // The control is a QWidget*; null is ignored.
  void SetRedraw(ControlHandle control, bool on) override;

 private:
  int input_holds_ = 0;
};
