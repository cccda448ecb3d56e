#pragma once
// The names an archive's extracted entries take in the extraction folder:
// their file names, with " (n)" before the extension where a name is taken;
// a companion follows the new stem of the member it belongs to (same folder
// in the archive, same stem).
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "mainwindow/archive_listing.h"

class ArchiveNamePlan {
 public:
  // Reads the folder's names once; the plan then looks up no file.
  explicit ArchiveNamePlan(const std::string& folder);

  // The names for the entries, "" for an entry that takes none. Each free
  // number is remembered per name, so many entries of one name cost no more
  // than as many different names. `stop` is asked now and then; when it
  // says true the rest of the entries get "".
  std::vector<std::string> Plan(const std::vector<ListedEntry>& entries, const std::function<bool()>& stop = {});

  // How many names were tried, for the tests of the work done.
  std::size_t Lookups() const { return lookups_; }

 private:
  bool Taken(const std::string& name);
  std::string Free(const std::string& name);
  std::string Take(const std::string& name);

  std::set<std::string> taken_;
  std::map<std::string, int> next_number_;
  std::size_t lookups_ = 0;
};
