#pragma once
// Moving a finished file out of a folder that is about to be swept, into a
// folder the user keeps, without ever replacing a file there.
#include <functional>
#include <string>

// The highest number a free name may carry: name.ext, name (2).ext ...
inline constexpr int kMaxMoveNameNumber = 1000;

// Moves the file at source into folder under its own name, or the first of
// "name (2).ext" ... "name (1000).ext" that nothing has (a dangling link
// counts as taken). Across file systems the bytes are copied into a hidden
// temporary file of the folder, synced, and the whole copy then takes the
// free name without replacing a file that appeared meanwhile; the source is
// deleted last. A program killed on the way leaves no cut file under a name
// the user sees.
// The moved file has the mode of any new file the program writes for the
// user (0666 narrowed by the umask), whatever the source's own: a private
// work file does not stay private where the user keeps it. Returns the new
// path; "" on failure, when the source stays where it was and no partial
// copy remains, and `error` (when given) says why as the system did (errno;
// 0 when every name was taken). In another account's folder root moves it
// as that account (EPERM where the system refuses the switch), never through
// a link of the account's into a folder it may not write.
std::string MoveFileToFreeName(const std::string& source, const std::string& folder);
// The same under the given name ("name.ext") instead of the source's own.
std::string MoveFileToFreeName(const std::string& source, const std::string& folder, const std::string& name,
                               int* error = nullptr);

// For tests of the paths the system rarely takes: link() failing with
// LinkError (EPERM: a file system without hard links) where it is not 0,
// and BeforeNaming called with each free name just before the file is put
// there (a file appearing there meanwhile).
struct FileMoveSeams {
  int LinkError = 0;
  std::function<void(const std::string&)> BeforeNaming;
};
FileMoveSeams& FileMoveTestSeams();
