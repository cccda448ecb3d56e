#pragma once
// The settings file, MainState().SettingsFilePath: key = value lines in
// commented groups, UTF-8 (a line that is not valid UTF-8 is read as
// Windows-1252, which older versions wrote), lines ended by CR LF. Read once
// at start-up over the defaults, written whole at Quit.

#include "services/data_folder_files.h"
#include "services/password_protection.h"

// Reads the file into the settings. A missing or unreadable file leaves every
// setting as it is; a line that cannot be taken is skipped. A name that
// leads, its links followed, to something other than a plain file (a pipe,
// which would hold the start until something writes to it, a device, a
// folder), or whose links cannot be followed (a loop, a folder on the way
// this user may not search), is never opened: false, every setting as it
// was, and `trouble` says why.
bool LoadSettings(DataFileTrouble* trouble = nullptr);

// Writes every setting, with the main window's state from Desktop(). The file
// is replaced only once the new one is complete, by the rule of the data
// folder's files (services/data_folder_files.h); false (and the old file
// untouched) when it was refused or could not be written, and `trouble` says
// why.
bool SaveSettings(DataFileTrouble* trouble = nullptr);

// Whether the last LoadSettings found a sealed password that the key file
// does not open (refused, missing or another key): the password is then
// unknown this run (never the sealed text), and SaveSettings writes the
// Password line back as it was unless the user gives another password.
PasswordUnread RememberedPasswordUnread();
