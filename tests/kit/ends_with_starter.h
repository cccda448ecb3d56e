#pragma once
// A process the test kit starts ends with the process that started it,
// however that one ends: a ctest timeout kills the test outright, and a
// window manager, a program or a daemon left behind would hold its X server,
// its files and a core of the machine for good.
#include <sys/types.h>

// To be called in a child right after the fork (it is async-signal-safe),
// with the pid of the process that forked it: the child gets SIGKILL when
// that one ends (a child the test stopped would hold any other signal), and
// ends at once if it already has.
void EndWithStarter(pid_t starter);
