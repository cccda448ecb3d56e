#pragma once
// The user's own files in the data folder (the settings, the favourite
// folders, the external programs' options) are judged by one rule before one
// is read or replaced. Nothing but a plain file is read or replaced, and
// links that cannot be followed (a loop) count as no file. A name that is a
// link stays one: the file it leads to (a relative link from its own folder,
// chains too) is replaced in its own folder, keeping its mode, only when it
// is a plain file of this user's or missing in a folder of theirs. A plain
// file at the name itself is replaced when it is this user's or root's (a
// start as root with the user's home left it; the folder is the user's, so
// a rename replaces it), never when it is another user's; a read-only one
// stays as it is. "This user" is the one the file work is done as: root
// started with another account's home follows, judges and writes as that
// account (base/home_account.h), so that what the account may not write,
// also after the judgement, the system refuses, and nothing there is
// root's.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/file_helpers.h"

// Why a data file was not read or not replaced: the file to name (the file
// at the data folder's name, or the file its link leads to that could not be
// written) and the reason, kept as a text key with its figure (the start
// reads the settings before the language) or as the system's errno.
struct DataFileTrouble {
  std::string File;
  std::uint16_t ReasonKey = 0;  // 0: the system's reason, Error
  std::string Detail;           // the reason's %1: the file a link leads to, or the user a file is of
  int Error = 0;                // errno
};

// Why the data file at `path`, its links followed (`end`), is not read, or
// not replaced when `replacing`. No key and no error when nothing stands in
// the way.
DataFileTrouble DataFileRefusal(const std::string& path, const LinkEnd& end, bool replacing);

bool IsRefused(const DataFileTrouble& trouble);

// Replaces the data file at `path` with `bytes` by the rule above, through
// the replacing writer: false (the old file untouched) when it was refused
// or could not be written, and `trouble` says why: where the data folder
// is missing since the start could not make it, that it could not be made
// and the system's reason then.
bool ReplaceDataFile(const std::string& path, std::string_view bytes, DataFileTrouble* trouble = nullptr);

// The reason in words that follow a colon, in the loaded language.
std::string DataFileTroubleReason(const DataFileTrouble& trouble);
