#pragma once
// Where a file system can neither rename without replacing nor link (exFAT,
// FAT through FUSE), a file of ours takes a free name the user sees by a
// copy created there: a create fails where anything has the name, so a file
// another program saved there meanwhile stays, where a rename, however
// shortly after the name was seen free, would drop it.
#include <optional>
#include <string>

#include "base/replacement/file_identity.h"

// Copies what is left of the open file `from` to its end onto the open file
// `to`. False (errno set) on failure.
bool CopyFileBytes(int from, int to);

// Creates `to` (never through a link, never over anything: EEXIST), notes
// the copy in this instance's journal before any byte goes in, copies the
// plain file at `from` into it and gives it the source's modification time
// and mode, where the disk keeps modes (elsewhere what the disk lets this
// user give it: see ChangeModeOfNewFile); synced, and still at its name,
// the copy stays and `from` goes, taken out of its name and removed once
// proven the file copied (TakeOutAndRemove): a file another program saved
// at `from` meanwhile stays, and `left` (when given) receives where (the
// name itself, or a hidden name of ours where that was taken again; ""
// where none did). Returns the copy's identity; nullopt (errno set; EEXIST
// where another program took the name meanwhile) when nothing was moved:
// `from` stays and no copy of ours is left at `to`.
std::optional<FileIdentity> CopyToFreeName(const std::string& from, const std::string& to,
                                           std::string* left = nullptr);
