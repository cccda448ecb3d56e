#pragma once
// The main window's own events: the close request, activation, the keys the
// form sees first and the heartbeat timer's first steps.
#include <cstdint>

class MainWindowHost;

// The close request: true keeps the window open. Refused while the sewing
// simulation, a search or an export runs; while thumbnails are shown it only
// leaves them; otherwise the Quit command runs unless it already has.
bool QueryUnload(MainWindowHost& host);

// The window was activated: the mark of a dialog just closed is cleared;
// the pointer and the keys stay where they are.
void FormActivate(MainWindowHost& host);

// Escape on the window: stops the browser's extraction of an archive, the
// one run whose Stop it is, and gives true; otherwise leaves the thumbnail
// view, as the close request does, unless a run holds the window.
bool FormEscape(MainWindowHost& host);

// Key codes and shift states as the form receives them.
inline constexpr int kKeyF10 = 121;
inline constexpr int kShiftAlt = 4;

// Alt+F10 (exactly Alt) opens the debugging options; true when handled.
bool FormKeyDown(MainWindowHost& host, int key_code, int shift);

// The heartbeat timer's tick: one fade step; while quitting nothing more.
// Returns false when the tick ends there.
bool HeartbeatTick(MainWindowHost& host);
