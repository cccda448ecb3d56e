#pragma once
// The label above the preview that shows the status line. The main window
// installs its implementation once the label exists; until then there is
// none and the status line only keeps the window responsive.
#include <string>

class StatusLinePort {
 public:
  virtual ~StatusLinePort() = default;
  // Sets the label's caption and repaints it at once.
  virtual void SetStatusText(const std::string& text) = 0;
  // The caption it shows.
  virtual std::string ShownStatusText() = 0;
};

// The installed label, or nullptr while there is none.
StatusLinePort* StatusLine();
// Installs the label (nullptr removes it). The caller keeps ownership.
void SetStatusLinePort(StatusLinePort* port);
