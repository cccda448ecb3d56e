/*
 * Turns the program's first argument into the browser's starting choice. The extension is tested
 * before the folder part, so an unsupported name is refused with or without a folder.
 */
#include "mainwindow/command_line.h"

#include <filesystem>

#include "model/extension_classes.h"

CommandLineChoice ReadCommandLine(const std::string& argument, const std::string& current_folder) {
  CommandLineChoice choice;
  if (argument.empty()) return choice;
  const auto slash = argument.find_last_of('/');
  const std::string name = slash == std::string::npos ? argument : argument.substr(slash + 1);
  if (!ClassifyFileName(name, kClassOpenable)) {
    choice.Action = CommandLineAction::kRefused;
    return choice;
  }
  if (slash == std::string::npos) {
    choice.Action = CommandLineAction::kSamples;
    return choice;
  }
  std::filesystem::path path(argument);
  if (path.is_relative()) path = std::filesystem::path(current_folder) / path;
  // Works on the text alone: "../c/x" taken from "/a/b" gives the folder "/a/c", and symbolic
  // links are not resolved.
  path = path.lexically_normal();
  choice.Action = CommandLineAction::kSelectFile;
  choice.Folder = path.parent_path().string();
  choice.FileName = name;
  return choice;
}

std::string ProgramArgument(int argc, const char* const* argv) {
  return argc > 1 && argv[1] != nullptr ? std::string(argv[1]) : std::string();
}

