#include "base/home_account.h"

#include <grp.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rights {
  uid_t User = 0;
  gid_t Group = 0;
  std::vector<gid_t> Groups;
};

// Noted once by the start, before any work under the home.
struct HomeAccount {
  bool Noted = false;
  fs::path Home;       // as given, made absolute
  fs::path Canonical;  // its links followed
  Rights Account;
  Rights Self;
};

HomeAccount& Noted() {
  static HomeAccount noted;
  return noted;
}

thread_local bool t_acting = false;

// The account's groups: those of its entry in the user list, or the home
// folder's group alone for a number without one.
Rights RightsOf(uid_t user, gid_t folder_group) {
  Rights rights{user, folder_group, {folder_group}};
  const passwd* entry = ::getpwuid(user);
  if (entry == nullptr || entry->pw_name == nullptr) return rights;
  rights.Group = entry->pw_gid;
  int count = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  if (::getgrouplist(entry->pw_name, entry->pw_gid, groups.data(), &count) < 0) {
    groups.resize(static_cast<std::size_t>(count));
    if (::getgrouplist(entry->pw_name, entry->pw_gid, groups.data(), &count) < 0) count = 0;
  }
  groups.resize(static_cast<std::size_t>(std::max(count, 0)));
  rights.Groups = groups.empty() ? std::vector<gid_t>{entry->pw_gid} : std::move(groups);
  return rights;
}

Rights OwnRights() {
  Rights rights{::geteuid(), ::getegid(), {}};
  const int count = ::getgroups(0, nullptr);
  if (count > 0) {
    rights.Groups.resize(static_cast<std::size_t>(count));
    rights.Groups.resize(static_cast<std::size_t>(std::max(::getgroups(count, rights.Groups.data()), 0)));
  }
  return rights;
}

// The calling thread's file rights become these: the groups through the
// system call itself, which changes this thread only.
bool SwitchThreadTo(const Rights& rights) {
  if (::syscall(SYS_setgroups, rights.Groups.size(), rights.Groups.data()) != 0) return false;
  ::setfsgid(rights.Group);
  ::setfsuid(rights.User);
  // An id the system refused leaves the old one, which both calls return.
  return static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == rights.User &&
         static_cast<gid_t>(::setfsgid(static_cast<gid_t>(-1))) == rights.Group;
}

bool Within(const fs::path& path, const fs::path& folder) {
  if (folder.empty() || path.empty()) return false;
  auto part = path.begin();
  for (auto it = folder.begin(); it != folder.end(); ++it, ++part) {
    if (it->empty() && std::next(it) == folder.end()) break;  // a trailing separator
    if (part == path.end() || *part != *it) return false;
  }
  return true;
}

fs::path Absolute(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(path), error);
  return (error ? fs::path(path) : absolute).lexically_normal();
}

}  // namespace

void NoteHomeAccount(const std::string& home) {
  HomeAccount& noted = Noted();
  noted = HomeAccount{};
  struct stat info {};
  if (home.empty() || ::geteuid() != 0 || ::stat(home.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      info.st_uid == 0)
    return;
  noted.Home = Absolute(home);
  std::error_code error;
  noted.Canonical = fs::canonical(noted.Home, error);
  if (error) noted.Canonical = noted.Home;
  noted.Account = RightsOf(info.st_uid, info.st_gid);
  noted.Self = OwnRights();
  noted.Noted = true;
}

bool HasHomeAccount() { return Noted().Noted; }

std::string HomeAccountFolder() { return Noted().Noted ? Noted().Home.string() : std::string(); }

bool IsUnderHomeAccount(const std::string& path) {
  const HomeAccount& noted = Noted();
  if (!noted.Noted || path.empty()) return false;
  const fs::path absolute = Absolute(path);
  if (Within(absolute, noted.Home) || Within(absolute, noted.Canonical)) return true;
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(absolute, error);
  return !error && Within(resolved, noted.Canonical);
}

uid_t FileSystemUser() { return t_acting ? Noted().Account.User : ::geteuid(); }

ActingForPath::ActingForPath(const std::string& path) {
  // (A copy of the process that gave up root has nothing to switch.)
  if (t_acting || ::geteuid() != 0 || !IsUnderHomeAccount(path)) return;
  if (!SwitchThreadTo(Noted().Account)) {
    SwitchThreadTo(Noted().Self);
    ok_ = false;
    errno = EPERM;
    return;
  }
  switched_ = t_acting = true;
}

ActingForPath::~ActingForPath() {
  if (!switched_) return;
  const int error = errno;
  SwitchThreadTo(Noted().Self);
  t_acting = false;
  errno = error;
}

ActingAsSelf::ActingAsSelf() : was_acting_(t_acting) {
  if (!was_acting_) return;
  SwitchThreadTo(Noted().Self);
  t_acting = false;
}

ActingAsSelf::~ActingAsSelf() {
  if (!was_acting_) return;
  const int error = errno;
  // Back to what it was a moment ago, which the system allowed then.
  SwitchThreadTo(Noted().Account);
  t_acting = true;
  errno = error;
}
