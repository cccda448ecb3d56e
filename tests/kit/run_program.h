#pragma once
// Runs an outside program (a checker of our files) from an argument list,
// never through a shell, and collects what it printed.
#include <string>
#include <vector>

struct ProgramResult {
  // The exit status; -1 when the program could not be started or did not
  // exit normally (killed by a signal).
  int Status = -1;
  std::string Output;  // standard output
  std::string Errors;  // standard error
};

// arguments[0] is looked up in PATH when it holds no '/'; the input is
// /dev/null.
ProgramResult RunProgram(const std::vector<std::string>& arguments);

// The value of a "Name:   value" line of a checker's report (pdfinfo's),
// without the blanks before it; empty when the report has no such line.
std::string ReportValue(const std::string& report, const std::string& name);
