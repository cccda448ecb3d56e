#pragma once
// Data files named by the program (textures, their companions, sounds, help
// pages) are found in their folder without regard to case, as the program
// always found them, since installed names may differ in case from the
// names the settings and the code use.
#include <string>

// The path of the regular file of that name in the folder, letters matched in
// either case: the exact name when it exists, else the first match in sorted
// order; "" when there is none, or when the name is empty or holds a '/'
// (it may only name a file of this folder).
std::string FindFileInFolder(const std::string& folder, const std::string& name);
