#include "base/file_size_signal.h"

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

void AddFileSizeSignal(sigset_t& defaults) { sigaddset(&defaults, SIGXFSZ); }

void RestoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_DFL); }

FileSizeSignalDefault::FileSizeSignalDefault() : previous_(::signal(SIGXFSZ, SIG_DFL)) {}

FileSizeSignalDefault::~FileSizeSignalDefault() {
  if (previous_ != SIG_ERR) ::signal(SIGXFSZ, previous_);
}
