#pragma once
// The settings file, MainState().SettingsFilePath: key = value lines in
// commented groups, UTF-8 (a line that is not valid UTF-8 is read as
// Windows-1252, which older versions wrote), lines ended by CR LF. Read once
// at start-up over the defaults, written whole at Quit.

#include "services/password_protection.h"

#include <cstdint>
#include <string>

// Why the settings file was not read or not saved: the file to name (the
// settings file, or the file its link leads to that could not be written)
// and the reason, kept as a text key with its figure (the start reads the
// file before the language) or as the system's errno.
struct SettingsFileTrouble {
  std::string File;
  std::uint16_t ReasonKey = 0;  // 0: the system's reason, Error
  std::string LinkTarget;       // the reason's %1: the file a link leads to
  int Error = 0;                // errno
};

// The reason in words that follow a colon, in the loaded language.
std::string SettingsTroubleReason(const SettingsFileTrouble& trouble);

// Reads the file into the settings. A missing or unreadable file leaves every
// setting as it is; a line that cannot be taken is skipped. A name that
// leads, its links followed, to something other than a plain file (a pipe,
// which would hold the start until something writes to it, a device, a
// folder), or whose links cannot be followed (a loop, a folder on the way
// this user may not search), is never opened: false, every setting as it was, and `trouble` says why.
bool LoadSettings(SettingsFileTrouble* trouble = nullptr);

// Writes every setting, with the main window's state from Desktop(). The file
// is replaced only once the new one is complete; false (and the old file
// untouched) when it could not be written, and `trouble` says why. A
// settings file that is a link stays one: the file it leads to (a relative
// link from its own folder, chains too) is replaced in its own folder,
// keeping its mode, when it is a plain file of this user or missing in a
// folder of theirs; else neither is touched. Nothing but a plain file is
// replaced.
bool SaveSettings(SettingsFileTrouble* trouble = nullptr);

// Whether the last LoadSettings found a sealed password that the key file
// does not open (refused, missing or another key): the password is then
// unknown this run (never the sealed text), and SaveSettings writes the
// Password line back as it was unless the user gives another password.
PasswordUnread RememberedPasswordUnread();
