#pragma once
// The names the program gives its own files beside the user's: hidden and
// carrying the program's name, ".tolvarenne-XXXXXX.tmp" for a file being
// written and ".tolvarenne-XXXXXX.old" for the old file a set keeps while it
// is replaced, a name no person or other program gives a file and whose
// length does not grow with the target's. Only a file under such a name, in
// the folder of the file it stands beside, is ever removed or renamed by the
// start or the sweep.
#include <string>
#include <string_view>

inline constexpr std::string_view kHiddenTemporarySuffix = ".tmp";
inline constexpr std::string_view kHiddenKeptSuffix = ".old";

// Whether the file name (no folder) is one of ours with that suffix, or
// with either.
bool IsHiddenName(std::string_view name, std::string_view suffix);
bool IsOurHiddenName(std::string_view name);
// Whether the path (its last part) is one of ours.
bool IsAtOurHiddenName(std::string_view path);

// Whether the path is a name of ours with that suffix in the folder of
// `beside` (the target it stands for).
bool IsHiddenNameBeside(const std::string& path, std::string_view suffix, const std::string& beside);

// The old file's second name while a set replaces its target: the letters
// of the target's temporary with the kept suffix, so that it is known
// before the set is written down.
std::string KeptNameFor(const std::string& temporary);

// A hidden name of ours with that suffix in the folder holding `beside`,
// free when it was drawn (nothing is made there).
std::string FreshHiddenNameBeside(const std::string& beside, std::string_view suffix);

// A fresh file of ours (0600, created exclusively, never through a link) in
// the folder holding `beside`, noted in this instance's journal by its name
// before it is made and with its inode once it is; its path is left in
// `path`. The open descriptor, or -1 (errno saying why).
int MakeHiddenFileBeside(const std::string& beside, std::string_view suffix, std::string& path);
