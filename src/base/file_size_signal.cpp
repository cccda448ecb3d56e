/*
 * Sets SIGXFSZ to ignored for the whole process, threads included.
 */
#include "base/file_size_signal.h"

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }
