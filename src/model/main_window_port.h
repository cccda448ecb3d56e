#pragma once
// What the core asks of the main window. The window installs its own
// implementation at start-up; until then (and in tests that install none)
// the calls do nothing.

// Indexes of the main window's command buttons (the cBtn array).
enum CommandButton : int {
  kCommandQuit = 0,
  kCommandInformation = 1,
  kCommandExport = 2,
  kCommandLogo = 3,
  kCommandPalette = 4,
  kCommandStartExport = 7,
  kCommandNotes = 8,
  kCommandPrint = 9,
  kCommandChangeFont = 18,
  kCommandFavorites = 19,
  kCommandSew = 20,
  kCommandUpdatePanel = 99,
};

class MainWindowPort {
 public:
  virtual ~MainWindowPort() = default;
  virtual void SetCommandEnabled(int command, bool enabled) = 0;
  // While a run holds the window the command buttons of the bar and the
  // browsing page but its Stop (-1 none), and the browser's lists, are
  // dimmed; what their owners set meanwhile comes back once it ends.
  virtual void HoldControlsForRun(bool /*held*/, int /*stop_command*/) {}
};

// The installed port; never null.
MainWindowPort& MainWindow();
// Installs a port (nullptr restores the one that does nothing). The caller
// keeps ownership.
void SetMainWindowPort(MainWindowPort* port);
