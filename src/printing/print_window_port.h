#pragma once
// What printing needs of the window: the print panel's progress label, the
// copyright caption under the preview, the short date of the system and a
// turn of the event loop. The main window installs it; until then (and in
// tests that install none) texts are empty and the calls do nothing.
#include <string>

class PrintWindowPort {
 public:
  virtual ~PrintWindowPort() = default;
  // Shows the text in the progress label, repaints it at once and gives the
  // event loop one turn.
  virtual void ShowPrintStatus(const std::string& text) = 0;
  // The caption under the preview: the pattern's copyright line with every
  // ampersand doubled; empty when there is none.
  virtual std::string CopyrightCaption() = 0;
  // Today's date in the system's short date format.
  virtual std::string ShortDate() = 0;
  // One turn of the event loop.
  virtual void PumpEvents() = 0;
};

// The installed port; never null.
PrintWindowPort& PrintWindow();
// Installs a port (nullptr restores the one that does nothing). The caller
// keeps ownership.
void SetPrintWindowPort(PrintWindowPort* port);
