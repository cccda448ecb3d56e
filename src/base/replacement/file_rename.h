#pragma once
// Renaming a file together with its companion files (the colour and thread
// files beside a stitch file) as one change inside its folder: no name of
// the set may replace an existing file, nor differ from another file's
// name only in letter case, and a failure half-way puts back what was
// renamed, so the set is never left half-renamed.
#include <string>
#include <vector>

enum class RenameSetResult {
  kRenamed,
  kTargetExists,  // the new name, or a companion's, is taken (in any case); nothing renamed
  kFailed,        // refused name or a failed rename; everything put back
};

// The companion of `path` with extension `extension` (".edr"): the file of
// the same folder named as the path without its extension plus the
// extension, letter case not regarded; "" when there is none.
std::string FindCompanionFile(const std::string& path, const std::string& extension);

// Renames `path` to `new_name` (a bare file name with its extension) in its
// own folder and, for each extension present as a companion, that file to
// the new name without its extension plus the extension as given. A new
// name that another file of the folder spells in another case is taken. A
// name that differs only in letter case on a mount that ignores case (the
// target is the file itself) goes through a temporary name. A new name holding '/'
// or NUL, or being "", "." or "..", is refused. With kTargetExists, `taken`
// (when given) receives the path of the file in the way; with kFailed,
// `error` (when given) what the system said (EINVAL for a refused name).
// Where a disk renames by a link or a copy and the removal of the old
// name, a file another program saved at an old name meanwhile stays:
// `left` (when given) receives where each such file is (its name, or a
// hidden name of ours where that was taken again).
RenameSetResult RenameFileSet(const std::string& path, const std::string& new_name,
                              const std::vector<std::string>& companion_extensions, std::string* taken = nullptr,
                              int* error = nullptr, std::vector<std::string>* left = nullptr);
