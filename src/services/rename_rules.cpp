/*
 * Splits a file name into the two boxes of a rename and filters or compares names, keeping no
 * state between calls.
 */
#include "services/rename_rules.h"

#include <string_view>

#include "base/path_helpers.h"

bool IsRefusedNameCharacter(char c) { return std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos; }

std::string WithoutRefusedCharacters(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (!IsRefusedNameCharacter(c)) kept += c;
  return kept;
}

RenameBoxes RenameBoxesOf(const std::string& path) {
  const std::string file = SplitPath(kSplitFileName, path);
  // The last dot decides: "a.tar.gz" gives "a.tar" and ".gz", and "name." gives "name" and ".".
  const std::size_t dot = file.rfind('.');
  if (dot == std::string::npos) return {file, ""};
  return {file.substr(0, dot), "." + file.substr(dot + 1)};
}

bool RenameEnabled(const std::string& name, const std::string& old_name) { return name != old_name; }
