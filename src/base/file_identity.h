#pragma once
// A file's identity on this system: its device and inode. Two paths name the
// same file when their identities are equal, whatever links, hard links or
// spellings of the folder lie between them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of what the path names, links followed; nullopt when nothing
// is there or the system does not say.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// True when the path names one of the files.
bool IsOneOf(const std::string& path, std::span<const FileIdentity> files);
