#include "kit/ends_with_starter.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

void EndWithStarter(pid_t starter) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The starter may have ended before the line above.
  if (::getppid() != starter) ::_exit(127);
}
