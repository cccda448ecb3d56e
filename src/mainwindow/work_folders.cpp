#include "mainwindow/work_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/home_account.h"

namespace {

int& InstanceLockDescriptor() {
  static int descriptor = -1;
  return descriptor;
}

WorkFolderRefusal& WorkFolderRefused() {
  static WorkFolderRefusal refusal;
  return refusal;
}

// The folder could not be made or opened; the system's error, where it
// gave one, says why.
bool NoteWorkFolderRefused(const std::string& folder, int error) {
  WorkFolderRefused() = {folder, error};
  return false;
}

bool IsProcessIdName(std::string_view name) {
  if (name.empty() || name.size() > 9 || name.front() == '0') return false;
  for (char c : name)
    if (c < '0' || c > '9') return false;
  return true;
}

// A real folder (lstat: no link) owned by the user the work is done as.
bool IsOwnRealFolder(int parent, const char* name) {
  struct stat info {};
  if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == FileSystemUser();
}

// A folder met on the way down: its identity, to check that ".." leads back
// to it, and the sub-folders still to remove.
struct Level {
  std::string Name;  // in the folder above
  dev_t Device = 0;
  ino_t Inode = 0;
  std::vector<std::string> Pending;
};

// Removes the files and links of the open folder and gives its sub-folders.
std::vector<std::string> RemoveFilesOf(int folder) {
  std::vector<std::string> folders;
  const int listed = ::dup(folder);
  DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
  if (listing == nullptr) {
    if (listed >= 0) ::close(listed);
    return folders;
  }
  while (dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      folders.emplace_back(name);
    } else {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
  ::closedir(listing);
  return folders;
}

// Empties the open folder, depth first, holding one descriptor whatever the
// depth: it steps down into a sub-folder and back up through "..", checked
// against the folder it came from, so an archive's deep nesting cannot run
// the process out of descriptors. The descriptor is closed.
void EmptyOpenFolder(int folder) {
  std::vector<Level> levels;
  struct stat info {};
  if (::fstat(folder, &info) != 0) {
    ::close(folder);
    return;
  }
  levels.push_back({"", info.st_dev, info.st_ino, RemoveFilesOf(folder)});
  while (true) {
    Level& level = levels.back();
    if (!level.Pending.empty()) {
      const std::string name = std::move(level.Pending.back());
      level.Pending.pop_back();
      const int child = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child < 0) continue;
      if (::fstat(child, &info) != 0) {
        ::close(child);
        continue;
      }
      ::close(folder);
      folder = child;
      levels.push_back({name, info.st_dev, info.st_ino, RemoveFilesOf(folder)});
      continue;
    }
    if (levels.size() == 1) break;
    const int parent = ::openat(folder, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const Level& above = levels[levels.size() - 2];
    if (parent < 0 || ::fstat(parent, &info) != 0 || info.st_dev != above.Device || info.st_ino != above.Inode) {
      if (parent >= 0) ::close(parent);
      break;  // moved meanwhile: leave the rest alone
    }
    const std::pair<dev_t, ino_t> self{level.Device, level.Inode};
    const std::string name = level.Name;
    ::close(folder);
    folder = parent;
    levels.pop_back();
    // Removed only when the name still is the folder just emptied.
    struct stat child {};
    if (::fstatat(folder, name.c_str(), &child, AT_SYMLINK_NOFOLLOW) == 0 && child.st_dev == self.first &&
        child.st_ino == self.second) {
      ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    }
  }
  ::close(folder);
}

void RemoveFolderTreeAt(int parent, const char* name) {
  const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return;
  EmptyOpenFolder(folder);
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

// True when the instance folder's lock file exists and can be locked, so no
// instance holds it; without a lock file, when no process has the id.
bool IsStaleInstance(int root, const char* name) {
  const std::string lock = std::string(name) + "/" + kInstanceLockFile;
  const int descriptor = ::openat(root, lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) {
    if (errno != ENOENT) return false;
    const long id = std::strtol(name, nullptr, 10);
    return ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
  }
  const bool free = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
  ::close(descriptor);
  return free;
}

}  // namespace

const WorkFolderRefusal& WorkFolderNotMade() { return WorkFolderRefused(); }

bool PrepareWorkRoot(const std::string& root) {
  if (root.empty()) return false;
  // Made, and judged, as the account root works for: a folder another
  // account made first at the name (a shared temporary folder) is never
  // taken, nor worked in as that account.
  const ActingForWorkedAccount acting;
  if (!acting.Ok()) return NoteWorkFolderRefused(root, EPERM);
  ::mkdir(root.c_str(), 0700);
  struct stat info {};
  if (::lstat(root.c_str(), &info) != 0) return NoteWorkFolderRefused(root, errno);
  // One open to others may hold what they put there: it is left alone.
  return S_ISDIR(info.st_mode) && info.st_uid == FileSystemUser() && (info.st_mode & 077) == 0;
}

namespace {

// The private root this run made; no other instance ever uses it.
std::string& MadePrivateRoot() {
  static std::string root;
  return root;
}

}  // namespace

std::string MakePrivateWorkRoot(const std::string& folder) {
  if (folder.empty()) return "";
  const ActingForWorkedAccount acting;
  std::string pattern = folder + "/Tolvarenne-XXXXXX";
  if (!acting.Ok() || ::mkdtemp(pattern.data()) == nullptr) return "";
  MadePrivateRoot() = pattern;
  return pattern;
}

void RemovePrivateWorkRoot() {
  std::string& root = MadePrivateRoot();
  if (root.empty()) return;
  const ActingForWorkedAccount acting;
  // Only while empty: whatever another program put there stays.
  if (acting.Ok()) ::rmdir(root.c_str());
  root.clear();
}

void RemoveStaleInstanceFolders(const std::string& root, long own_id) {
  const ActingForPath acting(root);
  if (!acting.Ok()) return;
  const int folder = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return;
  DIR* listing = ::fdopendir(folder);
  if (listing == nullptr) {
    ::close(folder);
    return;
  }
  const std::string own = std::to_string(own_id);
  while (dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (!IsProcessIdName(name) || name == own) continue;
    if (!IsOwnRealFolder(folder, entry->d_name)) continue;
    if (!IsStaleInstance(folder, entry->d_name)) continue;
    RemoveFolderTreeAt(folder, entry->d_name);
  }
  ::closedir(listing);
}

std::string CreateInstanceFolder(const std::string& root, long id) {
  const std::string path = root + "/" + std::to_string(id);
  const ActingForPath acting(root);
  if (!acting.Ok()) return NoteWorkFolderRefused(path, EPERM), "";
  ::mkdir(path.c_str(), 0700);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return NoteWorkFolderRefused(path, errno), "";
  if (!S_ISDIR(info.st_mode) || info.st_uid != FileSystemUser()) return "";
  // The archive tool's extractions go into a folder of the instance's.
  ::mkdir((path + "/" + kInstanceArchiveFolder).c_str(), 0700);
  ::chmod(path.c_str(), 0700);
  const std::string lock = path + "/" + kInstanceLockFile;
  const int descriptor = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) return NoteWorkFolderRefused(path, errno), "";
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    ::close(descriptor);
    return "";
  }
  ReleaseInstanceLock();
  InstanceLockDescriptor() = descriptor;
  WorkFolderRefused() = {};
  return path;
}

void ReleaseInstanceLock() {
  int& descriptor = InstanceLockDescriptor();
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
}

void RemoveFolderTree(const std::string& path) {
  if (path.empty()) return;
  const auto slash = path.find_last_of('/');
  const std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") return;
  const ActingForPath acting(parent);
  if (!acting.Ok()) return;
  const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  RemoveFolderTreeAt(folder, name.c_str());
  ::close(folder);
}
