#pragma once
// Root at work in another account's folders (sudo -E, a root shell that
// kept HOME or XDG_DATA_HOME, an export folder of the account's) works there
// only as that account: whatever it makes, replaces or removes in a folder
// of an account's (folders on the way, the data folder's files, the key, an
// export, the work folder, a printed file) the calling thread does with the
// account's file-system user and groups, so that the system itself refuses
// what the account may not do, whatever was checked before by name, and
// nothing made there is root's. The switch is the thread's own (setfsuid,
// setfsgid and the groups through the system call, which glibc would give
// every thread). The programs it starts run as the account it works for
// (program_account.h).
#include <sys/types.h>

#include <string>
#include <vector>

// The folders the program was started with; their owners say for whom it
// works.
struct StartFolders {
  std::string Home;       // HOME
  std::string Config;     // the configuration folder (XDG_CONFIG_HOME): the desktop's choice of programs
  std::string Data;       // the data root (XDG_DATA_HOME, or the program folder in portable use)
  std::string Documents;  // the documents folder
  std::string Temporary;  // the temporary folder (TMPDIR)
};

// The owner of a folder's way, as root judges whose it is: the owner of the
// nearest existing folder on the way to the path that is not root's (a
// folder of root's inside an account's is reached, and may be swapped, by
// that account); a symbolic link that is not root's makes its owner the
// one, since what lies beyond is reached on its say. Links of root's are
// followed. User 0 when every folder on the way is root's. Group is the
// group of that folder or link, for an account without an entry in the
// user list.
struct FolderOwner {
  uid_t User = 0;
  gid_t Group = 0;
};
FolderOwner OwnerOfFolderWay(const std::string& path);

// The account of the first start folder whose way is not root's; user 0
// for none.
FolderOwner AccountOfStartFolders(const StartFolders& folders);

// Notes the start. Run as root, from then on whatever the program makes,
// replaces or removes it does as the owner of that place's way
// (ActingForPath), and the programs it starts run as the account of the
// start folders (WorkedForAccount). Empty folders note nothing and end
// what was noted.
void NoteStartFolders(const StartFolders& folders);
// The same with the home alone (a start whose other folders lie under it).
void NoteHomeAccount(const std::string& home);

// The rights an account's work is done with.
struct AccountRights {
  uid_t User = 0;
  gid_t Group = 0;
  std::vector<gid_t> Groups;  // its supplementary groups (with Group)
  std::string Name;           // its name in the user list, else its number
  std::string Home;           // its home in the user list, "" without an entry
  std::string Shell;          // its shell in the user list
};
// The rights of the account with this user (and, without an entry in the
// user list, that group).
AccountRights RightsOfAccount(const FolderOwner& owner);

// Whether root works for another account (WorkedForAccount), and its
// rights.
bool HasHomeAccount();
const AccountRights& WorkedForAccount();

// Whether the path lies in a folder of another account's, as root judges
// it once a start is noted (OwnerOfFolderWay).
bool IsUnderHomeAccount(const std::string& path);

// The user whose rights the calling thread's file work has: the account
// while it acts as one, else the process's own.
uid_t FileSystemUser();

// While it lives, the calling thread works as the owner of the way to
// `path` (OwnerOfFolderWay) where that is another account; otherwise, or
// while it already acts so, it changes nothing. Ok() is false when the
// switch was needed and the system refused it: the caller does nothing
// there then.
class ActingForPath {
 public:
  explicit ActingForPath(const std::string& path);
  ~ActingForPath();
  ActingForPath(const ActingForPath&) = delete;
  ActingForPath& operator=(const ActingForPath&) = delete;

  bool Ok() const { return ok_; }

 protected:
  struct ForAccount {};
  explicit ActingForPath(ForAccount);

 private:
  void SwitchTo(const FolderOwner& owner);

  bool switched_ = false;
  bool ok_ = true;
};

// While it lives, the calling thread works as the account root works for
// (WorkedForAccount), where it works for one: what is made for that
// account's own use before any folder of it exists (its work root).
class ActingForWorkedAccount : public ActingForPath {
 public:
  ActingForWorkedAccount() : ActingForPath(ForAccount{}) {}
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
