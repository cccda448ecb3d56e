#include "model/main_window_port.h"

namespace {
class SilentPort : public MainWindowPort {
 public:
  void SetCommandEnabled(int, bool) override {}
};
SilentPort silent_port;
MainWindowPort* installed_port = &silent_port;
}  // namespace

MainWindowPort& MainWindow() { return *installed_port; }

void SetMainWindowPort(MainWindowPort* port) { installed_port = port ? port : &silent_port; }
