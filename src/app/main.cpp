/*
 * Makes two setup calls before the application runs, then returns its result.
 */
#include "base/file_size_signal.h"
#include "base/memory_policy.h"
#include "platform/widgets/application.h"

int main(int argc, char** argv) {
  KeepFreedMemoryForReuse();
  IgnoreFileSizeSignal();
  return RunApplication(argc, argv);
}
