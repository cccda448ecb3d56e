#include "services/status_line_port.h"

namespace {
StatusLinePort* installed = nullptr;
}

StatusLinePort* StatusLine() { return installed; }
void SetStatusLinePort(StatusLinePort* port) { installed = port; }
