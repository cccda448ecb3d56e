#include "base/file_identity.h"

#include <sys/stat.h>

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

void FileIdentitySet::Add(const std::string& path) {
  if (const std::optional<FileIdentity> identity = IdentityOf(path)) files_.insert(*identity);
}

bool FileIdentitySet::Holds(const std::string& path) const {
  if (files_.empty()) return false;
  const std::optional<FileIdentity> identity = IdentityOf(path);
  return identity && Holds(*identity);
}
