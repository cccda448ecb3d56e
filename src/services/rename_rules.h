#pragma once
// The rules of the rename dialog: the name box refuses the characters a
// Windows file name cannot hold (so names stay portable, and no name can
// reach into another folder), the Rename button is enabled exactly while
// the name differs from the old one (letter case included), and the answer
// is the new name with the old extension.
#include <string>

// \ / : * ? " < > and |.
bool IsRefusedNameCharacter(char c);
// The text without the refused characters.
std::string WithoutRefusedCharacters(const std::string& text);

// The name box shows the file name without its extension; the extension box
// "." and the extension, or nothing for a file without one.
struct RenameBoxes {
  std::string Name;
  std::string Extension;
};
RenameBoxes RenameBoxesOf(const std::string& path);

bool RenameEnabled(const std::string& name, const std::string& old_name);
