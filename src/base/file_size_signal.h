#pragma once
// A write past the file size limit (ulimit -f) raises SIGXFSZ, whose default
// ends the program at once, leaving a half-written file and no word. The
// program ignores it, so that such a write fails with EFBIG and is told as
// any failed write. The programs it starts get the default back, as they
// would from a shell.
#include <signal.h>

// At start, before any file is written.
void IgnoreFileSizeSignal();

// Adds SIGXFSZ to the signals a spawned program gets back at their default.
void AddFileSizeSignal(sigset_t& defaults);

// In a forked child before it runs another program; async-signal-safe.
void RestoreFileSizeSignal();

// SIGXFSZ at its default for as long as the object lives, around a start
// that runs nothing in the child before the program (a detached start
// through Qt), so that the program inherits the default. Kept to the start
// alone: meanwhile a write past the limit would end this program.
class FileSizeSignalDefault {
 public:
  FileSizeSignalDefault();
  ~FileSizeSignalDefault();
  FileSizeSignalDefault(const FileSizeSignalDefault&) = delete;
  FileSizeSignalDefault& operator=(const FileSizeSignalDefault&) = delete;

 private:
  void (*previous_)(int);
};
