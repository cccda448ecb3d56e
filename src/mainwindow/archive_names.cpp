/*
 * Gives each archive entry a name that is free in the target folder. The constructor loads the
 * names already there into a set, and Plan adds each name it hands out, so entries collide neither
 * with old files nor with each other. Plan goes over the entries twice, because a companion can
 * only copy a stem settled in the first pass.
 */
#include "mainwindow/archive_names.h"

#include <dirent.h>

#include <algorithm>

#include "base/ascii_case.h"
#include "base/path_helpers.h"

namespace {

// How many entries are planned between two questions to `stop`.
constexpr std::size_t kStopEvery = 512;

std::string Stem(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  // A leading dot starts no extension: ".cfg" is all stem, while "a.tar.gz" splits into "a.tar"
  // and ".gz".
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string DottedExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

}  // namespace

ArchiveNamePlan::ArchiveNamePlan(const std::string& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) taken_.insert(entry->d_name);
  ::closedir(listing);
}

std::vector<std::string> ArchiveNamePlan::Plan(const std::vector<ListedEntry>& entries,
                                               const std::function<bool()>& stop) {
  std::vector<std::string> names(entries.size());
  std::map<std::string, std::string> stems;  // archive folder + upper stem -> stem taken
  std::size_t done = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::string shown = MemberDisplayName(entries[i].Name);
      const bool follows = IsCompanionName(shown);
      // Pass 0 skips companions, pass 1 everything else, so each entry is handled once.
      if ((pass == 0) == follows) continue;
      // A stop blanks the whole result, names already planned included.
      if (++done % kStopEvery == 0 && stop && stop()) return std::vector<std::string>(entries.size());
      std::string name = SplitPath(kSplitFileName, shown);
      std::replace(name.begin(), name.end(), '\0', '_');
      if (name.empty() || name == "." || name == "..") continue;
      const std::string folder = shown.size() > name.size() ? shown.substr(0, shown.size() - name.size()) : "";
      // The key holds the stem as archived, in upper case, so "A.x" and "a.y" pair up.
      const std::string key = folder + "/" + ToUpperAscii(Stem(name));
      if (follows) {
        const auto found = stems.find(key);
        if (found != stems.end()) {
          const std::string wanted = found->second + DottedExtension(name);
          if (!Taken(wanted)) {
            names[i] = Take(wanted);
            continue;
          }
        }
      }
      names[i] = Take(Free(name));
      // The first entry with a key keeps it; later ones leave it unchanged.
      stems.emplace(key, Stem(names[i]));
    }
  }
  return names;
}

bool ArchiveNamePlan::Taken(const std::string& name) {
  ++lookups_;
  return taken_.count(name) > 0;
}

std::string ArchiveNamePlan::Free(const std::string& name) {
  if (!Taken(name)) return name;
  int& next = next_number_[name];
  // A new map entry starts at 0, so numbering begins at "a (2).txt".
  next = std::max(next, 2);
  while (true) {
    const std::string numbered = Stem(name) + " (" + std::to_string(next++) + ")" + DottedExtension(name);
    if (!Taken(numbered)) return numbered;
  }
}

std::string ArchiveNamePlan::Take(const std::string& name) {
  taken_.insert(name);
  return name;
}
