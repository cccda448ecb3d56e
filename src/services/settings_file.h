#pragma once
// The settings file, MainState().SettingsFilePath: key = value lines in
// commented groups, UTF-8 (a line that is not valid UTF-8 is read as
// Windows-1252, which older versions wrote), lines ended by CR LF. Read once
// at start-up over the defaults, written whole at Quit.

#include "services/password_protection.h"

// Reads the file into the settings. A missing or unreadable file leaves every
// setting as it is; a line that cannot be taken is skipped.
void LoadSettings();

// Writes every setting, with the main window's state from Desktop(). The file
// is replaced only once the new one is complete; false (and the old file
// untouched) when it could not be written.
bool SaveSettings();

// Whether the last LoadSettings found a sealed password that the key file
// does not open (refused, missing or another key): the password is then
// unknown this run (never the sealed text), and SaveSettings writes the
// Password line back as it was unless the user gives another password.
PasswordUnread RememberedPasswordUnread();
