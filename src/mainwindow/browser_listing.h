#pragma once
// What the file browser lists of a folder: the pattern files it offers and
// the sub-folders. Hidden files are the dot files. Only regular files (after
// following a link) are offered: a FIFO or a device named like a pattern
// would block the window for good when it is opened.
#include <string>
#include <vector>

// The supported files of the folder (extension class 1, compared without
// regard to case), sorted without regard to case, equal names in the order
// the folder gave them. False when the folder cannot be listed.
bool ListPatternFiles(const std::string& folder, std::vector<std::string>& names);

// The folder's sub-folders that are not hidden, sorted the same way.
std::vector<std::string> ListSubfolders(const std::string& folder);

// True for a path that names a regular file, links followed.
bool IsRegularFile(const std::string& path);

// The volume of `volumes` (roots, "/" among them) that holds the path: the
// longest root that is the path or a folder above it; "" when none does.
std::string VolumeHolding(const std::string& path, const std::vector<std::string>& volumes);
