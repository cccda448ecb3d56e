#pragma once
// A file's identity on this system: its device and inode. Two paths name the
// same file when their identities are equal, whatever links, hard links or
// spellings of the folder lie between them.
#include <compare>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of what the path names, links followed; nullopt when nothing
// is there or the system does not say.
std::optional<FileIdentity> IdentityOf(const std::string& path);
// The identity of the name itself: a link is not followed, so a link and the
// file it leads to differ, as a rename over the name sees them.
std::optional<FileIdentity> IdentityOfName(const std::string& path);

// Files known by their identities; a look-up is a search, not a walk, so a
// run over thousands of files asks it about each of them cheaply.
class FileIdentitySet {
 public:
  // Adds the file the path names; nothing when it names none.
  void Add(const std::string& path);
  void Add(const FileIdentity& file) { files_.insert(file); }
  // True when the path names one of the files.
  bool Holds(const std::string& path) const;
  bool Holds(const FileIdentity& file) const { return files_.count(file) != 0; }
  bool Empty() const { return files_.empty(); }
  void Clear() { files_.clear(); }

 private:
  std::set<FileIdentity> files_;
};
