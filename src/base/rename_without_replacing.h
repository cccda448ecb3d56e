#pragma once
// A rename that never replaces a file: the name must be free, and a file
// that takes it meanwhile stays where it is.
#include <string>

// Renames `from` to `to` when nothing is at `to` (renameat2 with
// RENAME_NOREPLACE; where the file system does not take that flag, a hard
// link and the removal of `from`). False, errno saying why (EEXIST when the
// name is taken), and nothing moved, when it could not; never an ordinary
// rename, which would replace.
bool RenameWithoutReplacing(const std::string& from, const std::string& to);
