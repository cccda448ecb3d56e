#pragma once
// What the update sequence asks of the main window's update panel and of the
// desktop. The window installs its implementation; until then the calls do
// nothing.
#include <string>

class UpdatePort {
 public:
  virtual ~UpdatePort() = default;
  // Opens or closes the update panel.
  virtual void ShowUpdatePanel(bool shown) = 0;
  // The download line: version text, bytes received and bytes in all, each
  // already written with its digits grouped ("" where unknown).
  virtual void ShowDownloadProgress(const std::string& version, const std::string& received,
                                    const std::string& total) = 0;
  // The digest line: the percentage done.
  virtual void ShowChecksumProgress(int percent) = 0;
  // Opens a folder in the desktop's file manager.
  virtual void OpenFolder(const std::string& folder) = 0;
};

// The installed port; never null.
UpdatePort& UpdatePanel();
// Installs a port (nullptr restores the one that does nothing). The caller
// keeps ownership.
void SetUpdatePort(UpdatePort* port);
