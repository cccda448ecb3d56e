/*
 * Passes the core's window calls through one pointer, which starts at a do-nothing object, so
 * callers need no null check.
 */
#include "model/main_window_port.h"

namespace {
class SilentMainWindow : public MainWindowPort {
 public:
  void SetCommandEnabled(int, bool) override {}
};
SilentMainWindow silent_main_window;
MainWindowPort* installed_main_window = &silent_main_window;
}  // namespace

MainWindowPort& MainWindow() { return *installed_main_window; }

void SetMainWindowPort(MainWindowPort* port) { installed_main_window = port ? port : &silent_main_window; }
