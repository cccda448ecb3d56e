/*
 * Lets a program running as root work in other accounts' folders with those accounts' file rights.
 * NoteStartFolders has to run first: it notes root's own rights and those of the account that owns
 * a start folder. An ActingForPath then finds the owner along a path and switches the calling
 * thread's groups and file-system ids, and its destructor switches back; ActingAsSelf lifts the
 * switch for a while. The start note and the table of known rights belong to the process, the
 * acting state to one thread.
 */
#include "base/home_account.h"

#include <grp.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>

namespace fs = std::filesystem;

namespace {

// Noted once by the start, before any work in the folders.
struct StartNote {
  bool Noted = false;       // run as root with a start noted: work is judged by place
  bool ForAccount = false;  // a start folder is another account's
  AccountRights Account;
  AccountRights Self;
};

StartNote& Noted() {
  static StartNote noted;
  return noted;
}

// What the calling thread acts as, while it does.
thread_local bool t_acting = false;
// Stays filled while ActingAsSelf has lifted the switch, since its destructor returns to these
// rights.
thread_local AccountRights t_rights;

AccountRights OwnRights() {
  AccountRights rights;
  rights.User = ::geteuid();
  rights.Group = ::getegid();
  const int count = ::getgroups(0, nullptr);
  if (count > 0) {
    rights.Groups.resize(static_cast<std::size_t>(count));
    // The list may shrink between the two calls, so it is cut to what the second one returned; a
    // failure (-1) leaves it empty.
    rights.Groups.resize(static_cast<std::size_t>(std::max(::getgroups(count, rights.Groups.data()), 0)));
  }
  return rights;
}

// The user list is asked once per account a run meets.
std::mutex& RightsLock() {
  static std::mutex lock;
  return lock;
}
// The group is part of the key because an account without a user entry takes its group from the
// folder.
std::map<std::pair<uid_t, gid_t>, AccountRights>& KnownRights() {
  static std::map<std::pair<uid_t, gid_t>, AccountRights> known;
  return known;
}

AccountRights LookUpRights(const FolderOwner& owner) {
  AccountRights rights;
  rights.User = owner.User;
  rights.Group = owner.Group;
  // These first values stand when the system has no entry for the user: the folder's group and the
  // number as a name.
  rights.Groups = {owner.Group};
  rights.Name = std::to_string(owner.User);
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // The buffer doubles from 16384 bytes up to 1 MiB; if even that is too small, the values set
  // above are returned.
  while (::getpwuid_r(owner.User, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
    buffer.resize(buffer.size() * 2);
  if (found == nullptr || found->pw_name == nullptr) return rights;
  rights.Group = found->pw_gid;
  rights.Name = found->pw_name;
  rights.Home = found->pw_dir != nullptr ? found->pw_dir : "";
  rights.Shell = found->pw_shell != nullptr ? found->pw_shell : "";
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  // With more than 64 groups the call fails but writes the number needed into count, so the second
  // try has room.
  if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<std::size_t>(count));
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) count = 0;
  }
  groups.resize(static_cast<std::size_t>(std::max(count, 0)));
  rights.Groups = groups.empty() ? std::vector<gid_t>{found->pw_gid} : std::move(groups);
  return rights;
}

// The calling thread's file rights become these: the groups through the
// system call itself, which changes this thread only.
bool SwitchThreadTo(const AccountRights& rights) {
  // The effective user stays root throughout, which is what allows a later call to switch the
  // thread back.
  if (::syscall(SYS_setgroups, rights.Groups.size(), rights.Groups.data()) != 0) return false;
  ::setfsgid(rights.Group);
  ::setfsuid(rights.User);
  // An id the system refused leaves the old one, which both calls return.
  return static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == rights.User &&
         static_cast<gid_t>(::setfsgid(static_cast<gid_t>(-1))) == rights.Group;
}

fs::path Absolute(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(path), error);
  return (error ? fs::path(path) : absolute).lexically_normal();
}

// The names of a path, "." and empty ones left out.
void PushNames(const fs::path& path, std::deque<std::string>& names, bool in_front) {
  // Gathered first and inserted as one block, so the names keep their order even when they go in
  // front.
  std::vector<std::string> parts;
  for (const fs::path& part : path.relative_path()) {
    const std::string name = part.string();
    if (!name.empty() && name != ".") parts.push_back(name);
  }
  if (in_front) names.insert(names.begin(), parts.begin(), parts.end());
  else names.insert(names.end(), parts.begin(), parts.end());
}

}  // namespace

// Walks down from the root and keeps the owner of the deepest folder that is not root's. For /home
// (root), /home/u (1000) and /home/u/x (root) the answer is 1000, as a root folder further down
// does not reset it.
FolderOwner OwnerOfFolderWay(const std::string& path) {
  FolderOwner owner;
  if (path.empty()) return owner;
  std::deque<std::string> names;
  PushNames(Absolute(path), names, false);
  fs::path reached = "/";  // never a link: every link met is followed
  int links = 0;
  while (!names.empty()) {
    const std::string name = names.front();
    names.pop_front();
    if (name == "..") {
      // Since reached holds no links, its textual parent is the real one; the root's parent is the
      // root.
      reached = reached.parent_path();
      continue;
    }
    const fs::path next = reached / name;
    struct stat info {};
    // The first missing name ends the walk, so a file not yet made is judged by the folders above
    // it.
    if (::lstat(next.c_str(), &info) != 0) break;
    if (S_ISLNK(info.st_mode)) {
      // Another's link decides where the rest leads: it is the owner.
      if (info.st_uid != 0) return {info.st_uid, info.st_gid};
      std::error_code error;
      const fs::path target = fs::read_symlink(next, error);
      // The bound ends a walk through links that lead in a circle.
      if (error || ++links > 40) break;
      if (target.is_absolute()) reached = "/";
      // The target's names go before those still waiting. If root's link /srv/a leads to
      // "../data", "/srv/a/x" goes on with "..", "data", "x" from /srv and reaches /data/x.
      PushNames(target, names, true);
      continue;
    }
    if (!S_ISDIR(info.st_mode)) break;
    if (info.st_uid != 0) owner = {info.st_uid, info.st_gid};
    reached = next;
  }
  return owner;
}

FolderOwner AccountOfStartFolders(const StartFolders& folders) {
  // The order decides: the first folder with an owner other than root names the account, even if a
  // later one belongs to someone else.
  for (const std::string* folder :
       {&folders.Home, &folders.Config, &folders.Data, &folders.Documents, &folders.Temporary}) {
    if (folder->empty()) continue;
    const FolderOwner owner = OwnerOfFolderWay(*folder);
    if (owner.User != 0) return owner;
  }
  return {};
}

AccountRights RightsOfAccount(const FolderOwner& owner) {
  // Held through the look-up, so two threads that meet the same account together still ask the
  // user list once. The result is a copy, which a later clearing of the table cannot touch.
  const std::lock_guard<std::mutex> hold(RightsLock());
  auto& known = KnownRights();
  const auto key = std::make_pair(owner.User, owner.Group);
  auto found = known.find(key);
  if (found == known.end()) found = known.emplace(key, LookUpRights(owner)).first;
  return found->second;
}

void NoteStartFolders(const StartFolders& folders) {
  StartNote& noted = Noted();
  // Starting from a blank note keeps nothing of an earlier call, even when this one returns early.
  noted = StartNote{};
  {
    const std::lock_guard<std::mutex> hold(RightsLock());
    KnownRights().clear();
  }
  if (::geteuid() != 0 || (folders.Home.empty() && folders.Config.empty() && folders.Data.empty() &&
                           folders.Documents.empty() && folders.Temporary.empty()))
    return;
  noted.Noted = true;
  noted.Self = OwnRights();
  const FolderOwner account = AccountOfStartFolders(folders);
  if (account.User == 0) return;
  noted.ForAccount = true;
  noted.Account = RightsOfAccount(account);
}

void NoteHomeAccount(const std::string& home) { NoteStartFolders(StartFolders{home, "", "", "", ""}); }

bool HasHomeAccount() { return Noted().ForAccount; }

const AccountRights& WorkedForAccount() { return Noted().Account; }

bool IsUnderHomeAccount(const std::string& path) {
  return Noted().Noted && !path.empty() && OwnerOfFolderWay(path).User != 0;
}

// geteuid still says root while the thread acts for an account, so the answer has to come from the
// remembered rights.
uid_t FileSystemUser() { return t_acting ? t_rights.User : ::geteuid(); }

ActingForPath::ActingForPath(const std::string& path) {
  // (A copy of the process that gave up root has nothing to switch.)
  if (t_acting || ::geteuid() != 0 || !Noted().Noted || path.empty()) return;
  const FolderOwner owner = OwnerOfFolderWay(path);
  if (owner.User != 0) SwitchTo(owner);
}

ActingForPath::ActingForPath(ForAccount) {
  if (t_acting || ::geteuid() != 0 || !Noted().ForAccount) return;
  SwitchTo({Noted().Account.User, Noted().Account.Group});
}

void ActingForPath::SwitchTo(const FolderOwner& owner) {
  // The noted account is matched by its user alone, so a folder of that user with a different
  // group still gets the rights noted at the start.
  const AccountRights rights =
      owner.User == Noted().Account.User && Noted().ForAccount ? Noted().Account : RightsOfAccount(owner);
  if (!SwitchThreadTo(rights)) {
    // A failed switch may have changed the groups already, so root's own rights are put back
    // before the failure is reported.
    SwitchThreadTo(Noted().Self);
    ok_ = false;
    errno = EPERM;
    return;
  }
  t_rights = rights;
  switched_ = t_acting = true;
}

ActingForPath::~ActingForPath() {
  if (!switched_) return;
  // Callers may read errno after this object is gone, so the switch back must not disturb it.
  const int error = errno;
  SwitchThreadTo(Noted().Self);
  t_acting = false;
  errno = error;
}

// Remembers whether there was a switch to lift, so that the destructor leaves a thread that was
// not acting as it is.
ActingAsSelf::ActingAsSelf() : was_acting_(t_acting) {
  if (!was_acting_) return;
  SwitchThreadTo(Noted().Self);
  t_acting = false;
}

ActingAsSelf::~ActingAsSelf() {
  if (!was_acting_) return;
  const int error = errno;
  // Back to what it was a moment ago, which the system allowed then.
  SwitchThreadTo(t_rights);
  t_acting = true;
  errno = error;
}
