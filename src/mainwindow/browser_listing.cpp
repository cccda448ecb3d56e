/*
 * Lists a folder's visible files or subfolders, tests whether a path is a regular file, and finds
 * the volume root a path lies under. Both listings share one directory scan, which filters by name
 * and kind, then sorts without regard to case. No state is kept between calls.
 */
#include "mainwindow/browser_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "base/ascii_case.h"
#include "model/extension_classes.h"

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

enum class EntryKind { kOther, kFile, kFolder };

// The entry's kind, links followed. stat never opens the entry, so a FIFO
// is only looked at.
EntryKind KindOf(int folder_fd, const char* name) {
  struct stat info {};
  // A dangling link fails here, so neither listing shows it.
  if (::fstatat(folder_fd, name, &info, 0) != 0) return EntryKind::kOther;
  if (S_ISREG(info.st_mode)) return EntryKind::kFile;
  if (S_ISDIR(info.st_mode)) return EntryKind::kFolder;
  return EntryKind::kOther;
}

// The visible entries of one kind; false when the folder cannot be listed.
bool ListEntries(const std::string& folder, EntryKind wanted, std::vector<std::string>& names) {
  names.clear();
  if (folder.empty()) return false;
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return false;
  // The descriptor belongs to dir, whose closedir closes it; it must not be closed separately.
  const int fd = ::dirfd(dir.get());
  while (const dirent* entry = ::readdir(dir.get())) {
    const char* name = entry->d_name;
    if (name[0] == '.') continue;  // ".", ".." and the hidden entries
    // Testing the name first spares a stat for files of other classes.
    if (wanted == EntryKind::kFile && !ClassifyFileName(name, kClassOpenable)) continue;
    if (KindOf(fd, name) == wanted) names.emplace_back(name);
  }
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return LessWithoutCase(a, b); });
  return true;
}

}  // namespace

bool ListPatternFiles(const std::string& folder, std::vector<std::string>& names) {
  return ListEntries(folder, EntryKind::kFile, names);
}

// A folder that cannot be listed gives an empty result, just like one without subfolders.
std::vector<std::string> ListSubfolders(const std::string& folder) {
  std::vector<std::string> names;
  ListEntries(folder, EntryKind::kFolder, names);
  return names;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string VolumeHolding(const std::string& path, const std::vector<std::string>& volumes) {
  std::string best;
  for (const std::string& root : volumes) {
    // The longest root wins in whatever order they come: of "/" and "/home", "/home/x" gets
    // "/home".
    if (root.empty() || root.size() <= best.size()) continue;
    // The added "/" keeps "/media/a" from holding "/media/ab/x".
    const bool holds =
        path == root || (root == "/" ? !path.empty() && path.front() == '/' : path.rfind(root + "/", 0) == 0);
    if (holds) best = root;
  }
  return best;
}
