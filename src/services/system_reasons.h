#pragma once
// Why the system refused a file call, in the words of the loaded language,
// from the error number (errno) it gave. One table holds the reasons the
// program words itself; any other is the system's own text.
#include <string>

// Why a file or folder could not be opened, written or made: the words
// follow a colon in a sentence that names the file or folder. "" for 0 (no
// reason given).
std::string SystemErrorReason(int error);

// Why nothing could be made in a folder, to follow a colon in a sentence
// that names the folder: a path too long for the system is the folder's own
// (the names made there are short); any other reason as SystemErrorReason
// gives it.
std::string FolderErrorReason(int error);
