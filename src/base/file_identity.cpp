#include "base/file_identity.h"

#include <sys/stat.h>

#include <algorithm>

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool IsOneOf(const std::string& path, std::span<const FileIdentity> files) {
  if (files.empty()) return false;
  const std::optional<FileIdentity> identity = IdentityOf(path);
  return identity && std::find(files.begin(), files.end(), *identity) != files.end();
}
