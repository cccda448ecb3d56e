#pragma once
// Starting another program and waiting for it.
#include <string>
#include <vector>

// Starts the program arguments[0] (looked up in PATH when it has no '/')
// with the rest as its arguments, never through a shell, with its input from
// /dev/null, and waits until it ends. Returns false when it could not be
// started; its exit status is not looked at.
bool ShellAndWait(const std::vector<std::string>& arguments);
