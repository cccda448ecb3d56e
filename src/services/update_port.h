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
  // Shows a progress line (download or digest) on the panel's label,
  // centred on the panel, and repaints it at once.
  virtual void ShowProgressLine(const std::string& line) = 0;
  // Opens a folder in the desktop's file manager.
  virtual void OpenFolder(const std::string& folder) = 0;
  // The user's download folder, where a verified setup is kept (the home
  // folder when the desktop names none); "" when unknown.
  virtual std::string DownloadFolder() = 0;
};

// The installed port; never null.
UpdatePort& UpdatePanel();
// Installs a port (nullptr restores the one that does nothing). The caller
// keeps ownership.
void SetUpdatePort(UpdatePort* port);
