/*
 * Keeps the window port printing talks to, starting with one that does nothing, so that
 * PrintWindow() can be used before a window installs its own.
 */
#include "printing/print_window_port.h"

namespace {

class NoPrintWindow : public PrintWindowPort {
 public:
  void ShowPrintStatus(const std::string&) override {}
  std::string CopyrightCaption() override { return {}; }
  std::string ShortDate() override { return {}; }
  void PumpEvents() override {}
};

NoPrintWindow no_window;
PrintWindowPort* installed_print_window = &no_window;

}  // namespace

PrintWindowPort& PrintWindow() { return *installed_print_window; }

void SetPrintWindowPort(PrintWindowPort* port) { installed_print_window = port != nullptr ? port : &no_window; }
