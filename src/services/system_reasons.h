#pragma once
// Why the system refused to open a file or folder, in the words of the
// loaded language, from the error number (errno) it gave: the words follow a
// colon in a sentence that names the file or folder.
#include <string>

std::string SystemErrorReason(int error);
