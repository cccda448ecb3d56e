#pragma once
// Why the system refused a file call, in the words of the loaded language,
// from the error number (errno) it gave.
#include <string>

// Why a file or folder would not open: the words follow a colon in a
// sentence that names the file or folder.
std::string SystemErrorReason(int error);

// What the system said of a failed open or write, as a sentence of its own:
// no space, no permission, a read-only drive; "" for other reasons.
std::string WriteFailureReason(int error);

// The text of a failed open or write with WriteFailureReason added; the text
// alone for other reasons.
std::string WithWriteFailureReason(std::string text, int error);
