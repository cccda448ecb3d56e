/*
 * Keeps the one process-wide label pointer, null until installed; callers test it.
 */
#include "services/status_line_port.h"

namespace {
StatusLinePort* installed_status_line = nullptr;
}

StatusLinePort* StatusLine() { return installed_status_line; }
void SetStatusLinePort(StatusLinePort* port) { installed_status_line = port; }
