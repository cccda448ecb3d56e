#pragma once
// Starts the Qt application of the program.
#include <memory>

// The program's Qt implementations of the core's ports, and its filters of
// the clicks made right after it moved the pointer and of the wheel over a
// closed list, installed while the object lives (the window walk tests
// start the window with them too).
class ApplicationPorts {
 public:
  ApplicationPorts();
  ~ApplicationPorts();
  ApplicationPorts(const ApplicationPorts&) = delete;
  ApplicationPorts& operator=(const ApplicationPorts&) = delete;

 private:
  struct Ports;
  std::unique_ptr<Ports> ports_;
};

// Runs the program's window with the given command line; returns its exit code.
int RunApplication(int argc, char** argv);
