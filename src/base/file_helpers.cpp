/*
 * Tests, lists, empties and syncs files and folders through direct system calls and
 * std::filesystem calls that report into an error_code. Emptying a folder keeps a fixed order:
 * take on the rights of the folder's owner, refuse links and protected folders, clear the "_files"
 * sub-folders, make the files writable, delete them, and last remove the folder itself. The loops
 * over a folder share Entries, which finishes its listing before the caller changes anything.
 * FollowLinks walks a chain of symbolic links step by step and reports the end as data. The path
 * noted by FileExists stays in LastOpenedPath between calls.
 */
#include "base/file_helpers.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "base/ascii_case.h"
#include "base/home_account.h"
#include "base/path_helpers.h"
#include "base/replacement/file_sync.h"

namespace fs = std::filesystem;

namespace {

// Looks at the name itself, so a link to a folder gives false and DeleteFiles removes it like a
// file. A failed look gives false too.
bool IsRealFolder(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

bool EndsWithFilesSuffix(const std::string& name) { return ToLowerAscii(name).ends_with("_files"); }

// The full listing is taken first because it is unspecified whether a directory iterator sees
// entries removed during its walk. A folder that cannot be opened gives an empty list; an error
// midway keeps what was read so far.
std::vector<fs::path> Entries(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(it->path());
  }
  return entries;
}

// Removes every entry that is not a real folder; links go, their targets stay.
void DeleteFiles(const fs::path& folder) {
  for (const fs::path& entry : Entries(folder)) {
    if (IsRealFolder(entry)) continue;
    std::error_code error;
    fs::remove(entry, error);
  }
}

// weakly_canonical resolves the part of the path that exists and keeps the missing tail, so a path
// not yet made still gives a result.
fs::path CanonicalOrEmpty(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(path, error);
  return error ? fs::path() : canonical;
}

bool MatchesMask(const std::string& name, std::string_view mask) {
  // "*.*" must not reach fnmatch, which would demand a dot: "README" matches here. Without
  // FNM_PERIOD a leading dot is nothing special, so "*rc" matches ".bashrc".
  if (mask.empty() || mask == "*.*" || mask == "*") return true;
  return fnmatch(std::string(mask).c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

}  // namespace

std::string& LastOpenedPath() {
  static std::string path;
  return path;
}

bool FileExists(const std::string& path) {
  // Noted before the tests, so a missing file or "" replaces the earlier path as well.
  LastOpenedPath() = path;
  if (path.empty()) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  // A read-only open succeeds on a folder too, so the type has to be asked. Devices and FIFOs
  // count as files here.
  const bool is_file = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  ::close(fd);
  return is_file;
}

bool FolderExists(const std::string& path) {
  return !path.empty() && path.front() == '/' && FolderOpenError(path) == 0;
}

bool SomethingAt(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

int FileOpenError(const std::string& path) {
  if (path.empty()) return ENOENT;
  // A folder opens this way as well and gives 0; FileExists is the test that tells the two apart.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

int FolderOpenError(const std::string& path) {
  if (path.empty()) return ENOENT;
  DIR* folder = ::opendir(path.c_str());
  if (folder == nullptr) return errno;
  ::closedir(folder);
  return 0;
}

bool WriteAllToFile(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write of 0 bytes sets no errno, and the caller would otherwise read a stale one.
      if (written == 0) errno = EIO;
      return false;
    }
    // After 4 of 10 bytes are written, the next turn offers the remaining 6.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool SyncFolderHolding(const std::string& path) {
  const int folder = ::open(FolderHolding(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const bool ok = SyncWholeFile(folder);
  ::close(folder);
  return ok;
}

void MakeFolderQuiet(const std::string& path) {
  if (path.empty()) return;
  // In another account's folder, root makes it as that account.
  const ActingForPath acting(path);
  if (acting.Ok()) ::mkdir(path.c_str(), 0777);
}

namespace {

// /bin, /etc, /lib64 ...: a top-level folder of the system.
bool IsTopLevelSystemFolder(const fs::path& path) {
  // "/usr" has the root as its parent and goes on; "/usr/local" does not. The root passes too, but
  // its empty filename matches no name below.
  if (!path.is_absolute() || path.parent_path() != path.root_path()) return false;
  const std::string name = path.filename().string();
  for (const char* system : {"bin", "boot", "dev", "etc", "proc", "run", "sbin", "sys", "usr", "var"})
    if (name == system) return true;
  return name.starts_with("lib");
}

}  // namespace

bool IsEmptyingRefused(const fs::path& folder) {
  const fs::path target = CanonicalOrEmpty(folder);
  // A path that cannot be resolved is refused, as nothing can then be said about where it leads.
  if (target.empty() || target == target.root_path()) return true;
  // As written too: /lib may be a link into /usr.
  fs::path written = folder.lexically_normal();
  // "/lib/" keeps its trailing slash when normalised and so has an empty filename; its parent path
  // is "/lib", which the name test can judge.
  if (!written.has_filename() && written.has_relative_path()) written = written.parent_path();
  if (IsTopLevelSystemFolder(target) || IsTopLevelSystemFolder(written)) return true;
  std::vector<std::string> homes;
  // HOME and the account's own entry can differ, so both are protected.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') homes.emplace_back(home);
  if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
    homes.emplace_back(user->pw_dir);
  }
  for (const std::string& home : homes) {
    // Both sides are resolved, so a home reached through a link still compares equal. A home that
    // cannot be resolved gives an empty path, which cannot equal the non-empty target.
    if (CanonicalOrEmpty(home) == target) return true;
  }
  return false;
}

void EmptyFolder(const std::string& path, int flags) {
  if (path.empty()) return;
  // In another account's folder, root removes as that account.
  const ActingForPath acting(path);
  if (!acting.Ok()) return;
  const fs::path folder(path);
  if (!IsRealFolder(folder) || IsEmptyingRefused(folder)) return;

  // This goes one level deep: a real folder inside "page_files" is kept, and then "page_files"
  // stays as well.
  if (flags & kEmptyFilesSubfolders) {
    for (const fs::path& entry : Entries(folder)) {
      if (!EndsWithFilesSuffix(entry.filename().string()) || !IsRealFolder(entry)) continue;
      DeleteFiles(entry);
      std::error_code error;
      fs::remove(entry, error);  // only when nothing is left in it
    }
  }

  // Deleting needs no write permission on the files themselves, but a file
  // that stays (because its deletion failed) must not be left read-only.
  for (const fs::path& entry : Entries(folder)) {
    std::error_code error;
    // Links are passed over, so the mode of a file outside the folder is not changed through one.
    if (fs::symlink_status(entry, error).type() != fs::file_type::regular) continue;
    fs::permissions(entry, fs::perms::owner_write, fs::perm_options::add | fs::perm_options::nofollow, error);
  }

  DeleteFiles(folder);

  if (flags & kRemoveEmptiedFolder) {
    std::error_code error;
    // Removal fails on a folder that still holds something, so a kept sub-folder keeps this one
    // too.
    fs::remove(folder, error);
  }
}

void FillListFromFolder(ItemList& list, const std::string& folder, std::string_view mask, int flags, int item_data,
                        std::string_view prefix) {
  // Clearing comes before the test for an empty path, so a list asked to show "" ends up empty
  // rather than stale.
  if (flags & kFillClearFirst) list.Clear();
  if (folder.empty()) return;
  for (const fs::path& entry : Entries(AddBackslash(folder))) {
    const std::string name = entry.filename().string();
    if (name == "." || name == ".." || !MatchesMask(name, mask)) continue;
    std::error_code error;
    // is_directory follows links: a link to a folder counts as a folder, while a dangling link is
    // listed as a file.
    if (fs::is_directory(entry, error) && !(flags & kFillWithFolders)) continue;
    const std::string shown = (flags & kFillStripExtensions) ? SplitPath(kSplitNoExtension, name) : name;
    const int index = list.AddItem(std::string(prefix) + shown);
    // The index is the one AddItem returned, since a list that sorts its items need not put the
    // new one last.
    if (flags & kFillSetItemData) list.SetItemData(index, item_data);
  }
}

// As many as the system follows in one path (its ELOOP limit).
constexpr int kMostLinksFollowedInPath = 40;

LinkEnd FollowLinks(const std::string& path) {
  LinkEnd end;
  end.Path = path;
  for (int links = 0;; ++links) {
    if (::lstat(end.Path.c_str(), &end.Info) != 0) {
      // A missing name is a normal end of the chain: Exists stays false and Error stays 0, so the
      // caller can tell a free name from a failure.
      if (errno != ENOENT) end.Error = errno;
      return end;
    }
    if (!S_ISLNK(end.Info.st_mode)) {
      end.Exists = true;
      return end;
    }
    // The count is tested after the lstat, so 40 links may be followed and a 41st gives ELOOP.
    if (links == kMostLinksFollowedInPath) {
      end.Error = ELOOP;
      return end;
    }
    // Some file systems report size 0 for a link, hence the 255. The extra byte reveals a cut
    // text: a 12-byte target gets 13 bytes, and a result of 13 means that it may not have fitted.
    std::vector<char> text(static_cast<std::size_t>(end.Info.st_size > 0 ? end.Info.st_size : 255) + 1);
    const ssize_t size = ::readlink(end.Path.c_str(), text.data(), text.size());
    if (size < 0) {
      end.Error = errno;
      return end;
    }
    if (static_cast<std::size_t>(size) >= text.size()) {
      end.Error = ENAMETOOLONG;  // the link grew while it was read
      return end;
    }
    const std::string target(text.data(), static_cast<std::size_t>(size));
    // From "/a/b/link", the target "../c" gives "/a/b/../c"; resolving the folder below turns that
    // into "/a/c" when "/a" holds no further link. If resolving fails, the longer spelling stays.
    end.Path = target.starts_with('/') ? target : AddBackslash(FolderHolding(end.Path)) + target;
    // The folder as the system resolves it ("mine/../x" names no "mine"),
    // so that the name told to the user is the file's own; the last name
    // is the next step of the chain.
    std::string folder = FolderHolding(end.Path);
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
      folder = real;
      std::free(real);
      end.Path = AddBackslash(folder) + end.Path.substr(end.Path.rfind('/') + 1);
    }
    end.Linked = true;
  }
}

bool IsFolderOfUser(const std::string& path, std::uint32_t user) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == user;
}

// FileSystemUser gives the account the thread acts as, so under an ActingForPath "this user" is
// that account and not root.
bool IsFolderOfThisUser(const std::string& path) { return IsFolderOfUser(path, FileSystemUser()); }

std::string UserName(std::uint32_t user) {
  const passwd* entry = ::getpwuid(static_cast<uid_t>(user));
  return entry != nullptr && entry->pw_name != nullptr ? entry->pw_name : std::to_string(user);
}
