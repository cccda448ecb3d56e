#pragma once
// The Quit command, the program's one way to end: it closes the update
// download, withdraws the symbol fonts, deletes the archive extracts and
// the work folder, saves the settings and the folder history (the only
// place that writes them), fades the window out and unloads it.
#include <chrono>

class MainWindowHost;

// The longest wait for the fade-out: the timer steps it, and a window that
// gets no timer events must not keep the program alive.
inline constexpr std::chrono::milliseconds kFadeOutWaitLimit{1000};

void RunQuitCommand(MainWindowHost& host);
