#pragma once
// Starting another program and waiting for it.
#include <string>
#include <vector>

// Starts the program arguments[0] (looked up in PATH when it has no '/')
// with the rest as its arguments through the one starter (program_run.h:
// never through a shell, as the account root works for), with its input
// closed, and waits until it ends. Returns false when it could not be
// started; its exit status is not looked at.
bool ShellAndWait(const std::vector<std::string>& arguments);
