#pragma once
// Opening a file or page in the desktop's own program for it (the text
// viewer of a search report, the browser of the help page, the viewer of a
// document, a folder). The desktop's launcher (xdg-open, else gio) is
// started through the one starter (base/program_run.h: from an argument
// list, never through a shell, as the account root works for); its verdict
// is awaited for a few seconds, so that a missing launcher or one that
// finds no program is reported instead of passing in silence.
#include <QUrl>
#include <chrono>
#include <functional>
#include <string>

// Opens the address; false when no launcher exists, it could not be
// started (one the system refused to start as the account is told, message
// -102), or it reported failure within the wait.
bool OpenWithDesktop(const QUrl& url, std::chrono::milliseconds wait = std::chrono::seconds(5));

// Opens the local file; when the desktop could not, message -73 names it.
bool OpenFileWithDesktop(const std::string& path);
// Message -73 naming the file the desktop could not open.
void ShowNotOpened(const std::string& path);

// Replaces the launcher (tests); an empty function restores it.
void SetDesktopOpener(std::function<bool(const QUrl&)> opener);
