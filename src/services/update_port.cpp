/*
 * Holds one process-wide pointer to the active panel, which starts at a do-nothing object so that
 * callers need no null test.
 */
#include "services/update_port.h"

namespace {

class NoUpdatePanel final : public UpdatePort {
 public:
  void ShowUpdatePanel(bool) override {}
  void ShowProgressLine(const std::string&) override {}
  void OpenFolder(const std::string&) override {}
  // The empty answer makes the download code fall back to HOME.
  std::string DownloadFolder() override { return {}; }
};

NoUpdatePanel no_update_panel;
UpdatePort* installed_update_panel = &no_update_panel;

}  // namespace

UpdatePort& UpdatePanel() { return *installed_update_panel; }

void SetUpdatePort(UpdatePort* port) {
  installed_update_panel = port ? port : &no_update_panel;
}
