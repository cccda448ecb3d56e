#pragma once
// The program's command line: one path, the program's first argument. A
// path with a supported extension opens its folder with that file selected;
// anything else is refused.
#include <string>

enum class CommandLineAction {
  kNone,        // no argument
  kSelectFile,  // Folder and FileName are set
  kSamples,     // a bare file name: its folder is unknown, the samples are shown
  kRefused,     // not a supported file: message -3, and the program ends
};

struct CommandLineChoice {
  CommandLineAction Action = CommandLineAction::kNone;
  std::string Folder;    // absolute
  std::string FileName;  // the long name, compared exactly by the browser
};

// Reads the argument as it came: no quotes are removed (a Linux name may
// hold them). A relative path with a folder part is made absolute from
// `current_folder`.
CommandLineChoice ReadCommandLine(const std::string& argument, const std::string& current_folder);

// The program's first argument ("" when none), as the system gave it: a
// name that is not UTF-8 keeps its bytes. `argv` is the list the toolkit
// left once it took out its own options. (The current folder, likewise:
// `CurrentFolder`, base/path_helpers.h.)
std::string ProgramArgument(int argc, const char* const* argv);
