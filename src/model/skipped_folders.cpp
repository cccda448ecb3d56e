#include "model/skipped_folders.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "model/main_state.h"

namespace fs = std::filesystem;

namespace {

// Absolute, with links resolved as far as the path exists and "." and ".."
// folded away.
fs::path CanonicalForm(std::string_view text) {
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(text), error);
  if (error) return fs::path(text).lexically_normal();
  fs::path canonical = fs::weakly_canonical(absolute, error);
  if (error) return absolute.lexically_normal();
  return canonical;
}

std::vector<std::string> Components(const fs::path& path) {
  std::vector<std::string> parts;
  for (const fs::path& part : path) {
    if (!part.empty()) parts.push_back(part.string());
  }
  return parts;
}

// Whether the path starts with the components of a pattern of
// UserMountFolders, "*" matching any one.
bool LiesWithinPattern(const std::vector<std::string>& path, std::string_view pattern) {
  const std::vector<std::string> root = Components(fs::path(pattern));
  return root.size() <= path.size() &&
         std::equal(root.begin(), root.end(), path.begin(),
                    [](const std::string& want, const std::string& part) { return want == "*" || want == part; });
}

bool LiesWithin(const std::vector<std::string>& path, std::string_view root_text) {
  if (root_text.empty()) return false;
  const std::vector<std::string> root = Components(CanonicalForm(root_text));
  return !root.empty() && root.size() <= path.size() &&
         std::equal(root.begin(), root.end(), path.begin());
}

bool LiesInUserMountFolder(const std::vector<std::string>& path) {
  return std::any_of(UserMountFolders.begin(), UserMountFolders.end(),
                     [&path](std::string_view pattern) { return LiesWithinPattern(path, pattern); });
}

}  // namespace

bool IsInUserMountFolder(std::string_view folder) {
  return LiesInUserMountFolder(Components(CanonicalForm(folder)));
}

bool IsSkippedFolder(std::string_view folder, bool program_folder) {
  if (folder.empty()) return false;
  const std::vector<std::string> path = Components(CanonicalForm(folder));
  const MainWindowState& state = MainState();
  if (std::any_of(SkippedSystemFolders.begin(), SkippedSystemFolders.end(),
                  [&path](std::string_view root) { return LiesWithin(path, root); }) &&
      !LiesInUserMountFolder(path)) {
    return true;
  }
  if (program_folder && LiesWithin(path, state.ProgramFolder)) return true;
  return LiesWithin(path, state.InstanceTempFolder);
}
