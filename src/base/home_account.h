#pragma once
// Root started with another account's home (sudo -E, a root shell that kept
// HOME) works under that home only as that account: whatever it makes,
// replaces or removes there (folders on the way, the data folder's files,
// the key, an export) the calling thread does with the account's file-system
// user and groups, so that the system itself refuses what the account may
// not do, whatever was checked before by name, and nothing made there is
// root's. The switch is the thread's own (setfsuid, setfsgid and the
// groups through the system call, which glibc would give every thread).
#include <sys/types.h>

#include <string>

// Notes the home the program was started with: when the program runs as
// root and the home folder (its links followed) is another account's, that
// account is the one it acts as under it. "" or a home of root's notes
// none.
void NoteHomeAccount(const std::string& home);

// Whether a home of another account is noted, and its folder as given.
bool HasHomeAccount();
std::string HomeAccountFolder();

// Whether the path lies under the noted home, as written or once its links
// are followed (a link that leads into the home counts, and so does one
// under the home that leads away: it is the account's).
bool IsUnderHomeAccount(const std::string& path);

// The user whose rights the calling thread's file work has: the account
// while it acts as one, else the process's own.
uid_t FileSystemUser();

// While it lives, the calling thread works as the home's account when `path`
// lies under that home; otherwise, or while it already acts so, it changes
// nothing. Ok() is false when the switch was needed and the system refused
// it: the caller does nothing there then.
class ActingForPath {
 public:
  explicit ActingForPath(const std::string& path);
  ~ActingForPath();
  ActingForPath(const ActingForPath&) = delete;
  ActingForPath& operator=(const ActingForPath&) = delete;

  bool Ok() const { return ok_; }

 private:
  bool switched_ = false;
  bool ok_ = true;
};

// While it lives, the calling thread works with the process's own rights
// again (root's journal, root's own folders), also inside an ActingForPath.
class ActingAsSelf {
 public:
  ActingAsSelf();
  ~ActingAsSelf();
  ActingAsSelf(const ActingAsSelf&) = delete;
  ActingAsSelf& operator=(const ActingAsSelf&) = delete;

 private:
  bool was_acting_ = false;
};
