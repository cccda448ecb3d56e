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

// Settings it cannot save (a full disk, a file size limit, a settings file
// that is no plain file of the user's) are told with their reason: in
// message -77, or, once the desktop session is ending, on the error output,
// since then no one is there to answer a message.
void RunQuitCommand(MainWindowHost& host);

// The desktop's session manager asks the program to keep its data because
// the user logs out: the Quit that follows waits for no one.
void NoteSessionEnding();
