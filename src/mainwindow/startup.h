#pragma once
// The start-up of the main window (its load handler), in its fixed order:
// window limits and fade-in, folders, the instance's work folder, the
// defaults and the settings file, favourites, language, skin, floss tables,
// symbol fonts, the command line, showing the window, the first listing, the
// heartbeat timer and the optional update check.
#include <string>

#include "mainwindow/program_folders.h"

class MainWindowHost;

struct StartupInputs {
  FolderSources Folders;
  std::string CommandLineArgument;  // the program's first argument, "" when none
  std::string CurrentFolder;        // for a relative path on the command line
  long ProcessId = 0;               // names the instance's work folder
};

// The minimum tracking size of the main window in twips.
inline constexpr float kMainMinTrackWidth = 9600;
inline constexpr float kMainMinTrackHeight = 7200;

// Runs the start-up. When it returns with MainState().Quitting set, the
// program has ended (command line refused, no language file) and the caller
// must not run the event loop.
void RunStartup(MainWindowHost& host, const StartupInputs& inputs);

// Clears the availability of the formats whose floss tables are missing:
// Velmorin (families 9 to 12, export family 4) without DmcFls1.tbl, the
// Stitch text format (family 14) without DmcFls3.tbl.
void ApplyFlossTableAvailability();

// Messages -1 and -2 for the tables found missing.
void ShowMissingFlossTableMessages();
