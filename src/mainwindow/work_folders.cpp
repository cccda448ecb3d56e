#include "mainwindow/work_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>

namespace {

int& InstanceLockDescriptor() {
  static int descriptor = -1;
  return descriptor;
}

bool IsProcessIdName(std::string_view name) {
  if (name.empty() || name.size() > 9 || name.front() == '0') return false;
  for (char c : name)
    if (c < '0' || c > '9') return false;
  return true;
}

// A real folder (lstat: no link) owned by the user.
bool IsOwnRealFolder(int parent, const char* name) {
  struct stat info {};
  if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

// Removes the entries of an open folder, then nothing else; the descriptor
// is closed.
void EmptyOpenFolder(int folder) {
  DIR* listing = ::fdopendir(folder);
  if (listing == nullptr) {
    ::close(folder);
    return;
  }
  while (dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      const int child = ::openat(folder, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child >= 0) EmptyOpenFolder(child);
      ::unlinkat(folder, entry->d_name, AT_REMOVEDIR);
    } else {
      ::unlinkat(folder, entry->d_name, 0);
    }
  }
  ::closedir(listing);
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

bool PrepareWorkRoot(const std::string& root) {
  if (root.empty()) return false;
  ::mkdir(root.c_str(), 0700);
  struct stat info {};
  if (::lstat(root.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
  if ((info.st_mode & 077) != 0 && ::chmod(root.c_str(), 0700) != 0) return false;
  return true;
}

void RemoveStaleInstanceFolders(const std::string& root, long own_id) {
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
  ::mkdir(path.c_str(), 0700);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return "";
  ::chmod(path.c_str(), 0700);
  const std::string lock = path + "/" + kInstanceLockFile;
  const int descriptor = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) return "";
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    ::close(descriptor);
    return "";
  }
  ReleaseInstanceLock();
  InstanceLockDescriptor() = descriptor;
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
  const int folder = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  RemoveFolderTreeAt(folder, name.c_str());
  ::close(folder);
}
