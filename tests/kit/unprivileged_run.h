#pragma once
// Work done as an ordinary user. The system's permission checks pass root
// by, so a test of what a user may not open runs that part in a child
// process which, started as root, first becomes the user "nobody".
#include <functional>
#include <string>

// Runs `work` in a child process without root's rights and returns the text
// it returned; a child that could not give up root, or ended without
// answering, returns a text that says so (never one the work could give).
std::string RunUnprivileged(const std::function<std::string()>& work);
