#pragma once
// The user's download folder as the desktop names it, for the update panel's
// DownloadFolder(): the home folder when the desktop names none or the named
// folder does not exist.
#include <string>

std::string StandardDownloadFolder();
