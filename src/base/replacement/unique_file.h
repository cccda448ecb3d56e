#pragma once
// An empty file under a fresh name in a given folder, for work files that
// must never meet an older file or one another (pictures made while files
// are read). The file is created exclusively, never through a link, and only
// its owner may read or write it (root in another account's folder makes
// and removes it as that account). Unless kept, it is removed again when
// the object goes, so a failed read leaves nothing behind.
#include <string>
#include <string_view>

class UniqueFile {
 public:
  // Creates <folder>/<prefix><random letters and digits><suffix>; Created()
  // is false when the folder cannot take a new file.
  UniqueFile(const std::string& folder, std::string_view prefix, std::string_view suffix);
  ~UniqueFile();
  UniqueFile(const UniqueFile&) = delete;
  UniqueFile& operator=(const UniqueFile&) = delete;

  bool Created() const { return !path_.empty(); }
  // Why the folder took no file (errno), 0 when it did.
  int Error() const { return error_; }
  // "" when nothing was created.
  const std::string& Path() const { return path_; }
  // The file stays when the object goes.
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
  int error_ = 0;
};
