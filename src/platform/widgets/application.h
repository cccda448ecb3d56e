#pragma once
// Starts the Qt application of the program.

// Runs the program's window with the given command line; returns its exit code.
int RunApplication(int argc, char** argv);
