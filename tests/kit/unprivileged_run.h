#pragma once
// Work done in a child process, and as an ordinary user. The system's
// permission checks pass root by, so a test of what a user may not open
// runs that part in a child process which, started as root, first becomes
// the user "nobody".
#include <filesystem>
#include <functional>
#include <string>

// Runs `work` in a child process and returns the text it returned; a child
// that ended without answering returns a text that says so (never one the
// work could give). The child is a copy of this process: what it changes is
// lost with it, so `work` reports in its text all the test checks.
std::string RunInChild(const std::function<std::string()>& work);

// RunInChild without root's rights; a child that could not give up root
// answers as one that ended without answering. A copy has none of the
// threads of the process, so work with a window opens its files with the
// user's rights on its own thread instead (FileRightsOfUnprivilegedUser).
std::string RunUnprivileged(const std::function<std::string()>& work);

// Run as root, makes `path` (with all a folder holds) that user's, so that
// its mode alone keeps the user out, as of a user's own read-only folder;
// also what a test needs of a file of another user. Run as an ordinary user,
// who owns it already, does nothing. False when it could not.
bool GiveToUnprivilegedUser(const std::filesystem::path& path);

// While it lives, this thread opens files with that user's rights (its file
// system ids), as an ordinary user would, also in a process with threads or
// a window; run as another user it does nothing.
class FileRightsOfUnprivilegedUser {
 public:
  FileRightsOfUnprivilegedUser();
  ~FileRightsOfUnprivilegedUser();
  FileRightsOfUnprivilegedUser(const FileRightsOfUnprivilegedUser&) = delete;
  FileRightsOfUnprivilegedUser& operator=(const FileRightsOfUnprivilegedUser&) = delete;

 private:
  bool was_root_;
};
