#pragma once
// LayoutMainWindow and the window-size watch of the heartbeat tick: the
// layout runs at once during start-up, afterwards once, ten ticks after the
// last size change; a change to or from the minimised state lays out
// nothing.
#include <cstdint>

class CommandWindow;
class MainWindowControls;

struct LayoutRunState {
  bool LayoutRunning = false;
  std::int16_t WindowWasMinimized = 0;  // 1 while, or just after, minimised
  int ThumbnailColumns = 0;             // 0: the next thumbnail view is built afresh
  std::int16_t HeartbeatTick = 0;       // 0..99
};

LayoutRunState& LayoutRun();

void LayoutMainWindow(MainWindowControls& window);

// True from a change of the window's size until the layout after it has
// run: the browsing controls are hidden meanwhile, and a key typed then
// waits until they are back.
bool LayoutHoldsTheKeys();

// Main.Form_Resize: during start-up lays out at once.
void FormResize(MainWindowControls& window);

// The ticks from the last size change to the layout.
inline constexpr std::int16_t kLayoutDelayTicks = 10;

// The tick's window-size watch.
void WatchWindowSize(MainWindowControls& window);

// The heartbeat's steps after the fade: the deferred redraw, or the tick
// counter, the window-size watch and the blinking opener.
// The deferred redraw, else the tick counter and the window-size watch;
// false when the redraw took the tick, or a print run holds both off.
// Neither comes while the preview is drawn or the shown file read (a size
// change then stops a stitch-out); both come once that has ended.
bool RedrawOrWatchSize(MainWindowControls& window);
void HeartbeatSteps(MainWindowControls& window, CommandWindow& commands);
