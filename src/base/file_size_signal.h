#pragma once
// A write past the file size limit (ulimit -f) raises SIGXFSZ, whose default
// ends the program at once, leaving a half-written file and no word. The
// program ignores it, so that such a write fails with EFBIG and is told as
// any failed write. The programs it starts get the default back, as they
// would from a shell: the one starter (program_run.h) sets every signal
// back to its default in the child.
#include <signal.h>

// At start, before any file is written.
void IgnoreFileSizeSignal();
