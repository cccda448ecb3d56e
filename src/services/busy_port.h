#pragma once
// What long operations need of the window toolkit: the busy pointer, a wait
// that keeps the window responsive, and switching a control's redrawing off
// while it is filled. The platform installs its implementation at start-up;
// until then (and in tests that install none) the calls do nothing.

// A control of the window toolkit, opaque to the core (the platform's widget).
using ControlHandle = void*;

class BusyPort {
 public:
  virtual ~BusyPort() = default;
  // The hourglass for on, the default pointer for off.
  virtual void ShowBusyCursor(bool on) = 0;
  // Returns once the time has elapsed, processing window events meanwhile.
  virtual void WaitSeconds(float seconds) = 0;
  // While held (holds nest), the wait processes no input of the user's:
  // keys and clicks stay in the window system's queue, in order, until a
  // wait or the event loop after the hold takes them.
  virtual void HoldUserInput(bool /*held*/) {}
  // True while held: input the program kept back waits too.
  virtual bool UserInputHeld() const { return false; }
  // Switches the control's redrawing and, when on, has it repainted; the
  // control keeps its visibility. It turns no event loop: drawings call it.
  virtual void SetRedraw(ControlHandle control, bool on) = 0;
};

// The installed port; never null.
BusyPort& Busy();
// Installs a port (nullptr restores the one that does nothing). The caller
// keeps ownership.
void SetBusyPort(BusyPort* port);
