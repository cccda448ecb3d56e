/*
 * Reads a file's device and inode and keeps sets of them. Both path look-ups share
 * IdentityFromStat and differ in whether a final link is followed; the set follows it in Add and
 * Holds alike, so a link and its target count as one file.
 */
#include "base/file_identity.h"

#include <sys/stat.h>

namespace {

std::optional<FileIdentity> IdentityFromStat(const std::string& path, bool follow_links) {
  struct stat info {};
  if (path.empty() || (follow_links ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0)
    return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) { return IdentityFromStat(path, true); }

std::optional<FileIdentity> IdentityOfName(const std::string& path) { return IdentityFromStat(path, false); }

void FileIdentitySet::Add(const std::string& path) {
  if (const std::optional<FileIdentity> identity = IdentityOf(path)) files_.insert(*identity);
}

bool FileIdentitySet::Holds(const std::string& path) const {
  // An empty set answers without asking the system about the path.
  if (files_.empty()) return false;
  const std::optional<FileIdentity> identity = IdentityOf(path);
  return identity && Holds(*identity);
}
