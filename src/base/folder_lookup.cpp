/*
 * Looks for a regular file in one folder, first under the exact spelling, then by walking the
 * folder and comparing lower-cased names.
 */
#include "base/folder_lookup.h"

#include <filesystem>
#include <system_error>

#include "base/ascii_case.h"

namespace fs = std::filesystem;

std::string FindFileInFolder(const std::string& folder, const std::string& name) {
  if (folder.empty() || name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    return "";
  std::error_code error;
  const fs::path exact = fs::path(folder) / name;
  if (fs::is_regular_file(exact, error)) return exact.string();

  const std::string wanted = ToLowerAscii(name);
  std::string best;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (ToLowerAscii(entry) != wanted) continue;
    std::error_code kind_error;
    if (!fs::is_regular_file(it->path(), kind_error)) continue;
    // Folders list in no fixed order, so the smallest name wins: for "wood.png", "WOOD.png" is
    // taken before "Wood.png" on every run.
    if (best.empty() || entry < best) best = entry;
  }
  return best.empty() ? "" : (fs::path(folder) / best).string();
}
