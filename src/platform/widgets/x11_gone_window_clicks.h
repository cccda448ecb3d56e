#pragma once
// The X server sends a click to the window under the pointer as it is
// made, and its release to the window that took its press. A busy program
// may close and destroy that window (a dialog its first click closed)
// before it gets to clicks made on it meanwhile; the toolkit drops input for
// a window it no longer knows, so the user's click would vanish, press and
// release. Such a press or release goes to the window of the program at its
// point, where it was made, and is judged there as any click is (the second
// press of a double-click whose first closed the dialog presses nothing).
// Nothing is done where the windows are not X11's.
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <cstdint>

class X11GoneWindowClicks final : public QAbstractNativeEventFilter {
 public:
  X11GoneWindowClicks();
  ~X11GoneWindowClicks() override;
  X11GoneWindowClicks(const X11GoneWindowClicks&) = delete;
  X11GoneWindowClicks& operator=(const X11GoneWindowClicks&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  // The input extension's major opcode, which its events carry; 0 without it.
  std::uint8_t input_extension_ = 0;
  bool installed_ = false;
};
