/*
 * Takes paths apart as text and finds the user's standard folders. SplitPath works on characters
 * alone unless kSplitShortForm makes it ask the disk, while SamePath resolves links on disk before
 * comparing. GetSpecialFolder reads the environment anew at each call and can send its result
 * through SplitPath to blank a folder that does not exist. File system errors arrive as error
 * codes and end in a fallback or an empty string.
 */
#include "base/path_helpers.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "base/utf8_characters.h"

namespace {

// Holds no capitals because SafeName lowers each character before looking it up.
constexpr std::string_view kSafeNameCharacters = "()-.0123456789[]abcdefghijklmnopqrstuvwxyz{}";

std::string SafeName(std::string_view text) {
  std::string out;
  for (std::string_view c : SplitCharacters(text)) {
    const std::string lower = LowerCharacter(c);
    out += lower.size() == 1 && kSafeNameCharacters.find(lower[0]) != std::string_view::npos ? lower[0] : '_';
  }
  return out;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Stops at one character so that the root "/" survives; "/tmp//" becomes "/tmp".
std::string StripTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// A folder of the home folder, or the home folder itself when it is missing.
std::string HomeSubfolder(const char* name) {
  const std::string home = Environment("HOME");
  if (home.empty()) return "";
  const std::string folder = AddBackslash(home) + name;
  std::error_code error;
  // A plain file of that name, or a folder that cannot be examined, also leads to the home folder,
  // since is_directory is false for both.
  return std::filesystem::is_directory(folder, error) ? folder : StripTrailingSeparators(home);
}

}  // namespace

std::string SplitPath(int flags, std::string_view path) {
  std::string text(path);
  // There are no short names: the path stands for its short form, which
  // only a path that exists has.
  if (flags & kSplitShortForm) {
    std::error_code error;
    // The steps below go on with the emptied text, so a missing path with kSplitFolder, and
    // without kSplitFileName, throws.
    if (text.empty() || !std::filesystem::exists(text, error)) text.clear();
  }
  if (flags & kSplitFileName) {
    const auto slash = text.rfind('/');
    if (slash != std::string::npos) text.erase(0, slash + 1);
  } else if (flags & kSplitFolder) {
    const auto slash = text.rfind('/');
    if (slash == std::string::npos) throw std::invalid_argument("path without a folder: " + text);
    // A name in the root leaves "" here ("/a" gives ""), where FolderHolding gives "/".
    text.erase(slash);
  }
  if (flags & (kSplitNoExtension | kSplitExtension)) {
    // The last dot of whatever text is left counts: without kSplitFileName, "/a.b/c" is cut to
    // "/a". Text without a dot stays whole, also for kSplitExtension.
    const auto dot = text.rfind('.');
    if (dot != std::string::npos) text = (flags & kSplitNoExtension) ? text.substr(0, dot) : text.substr(dot + 1);
  }
  const int safe = kSplitSafeName | kSplitNoExtension | kSplitFileName;
  // All three bits must be set, otherwise kSplitSafeName has no effect. With them, "/x/My
  // File.gds" becomes "my_file".
  if ((flags & safe) == safe) text = SafeName(text);
  return text;
}

std::string AddBackslash(std::string_view path) {
  std::string out(path);
  if (out.empty() || out.back() != '/') out += '/';
  return out;
}

std::string FolderHolding(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

namespace {

std::string SpecialFolder(int folder_id) {
  switch (folder_id) {
    case kTemporaryFolder: {
      std::error_code error;
      const std::string temp = std::filesystem::temp_directory_path(error).string();
      return error ? "/tmp" : StripTrailingSeparators(temp);
    }
    case kDocumentsFolder:
      return HomeSubfolder("Documents");
    case kPicturesFolder:
      return HomeSubfolder("Pictures");
    case kApplicationDataFolder: {
      const std::string data = Environment("XDG_DATA_HOME");
      // A relative value is ignored, as if the variable were unset.
      if (!data.empty() && data.front() == '/') return StripTrailingSeparators(data);
      const std::string home = Environment("HOME");
      return home.empty() ? "" : AddBackslash(home) + ".local/share";
    }
    default:
      return "";
  }
}

}  // namespace

std::string GetSpecialFolder(int folder_id, bool short_form) {
  const std::string folder = SpecialFolder(folder_id);
  return short_form ? SplitPath(kSplitShortForm, folder) : folder;
}

namespace {

std::vector<std::string> CanonicalComponents(std::string_view text) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path path = fs::absolute(fs::path(text), error);
  if (error) path = fs::path(text);
  const fs::path canonical = fs::weakly_canonical(path, error);
  const fs::path resolved = error ? path.lexically_normal() : canonical;
  std::vector<std::string> parts;
  // A trailing '/' shows up as an empty last part; dropping it makes "/a/b/" equal to "/a/b".
  for (const fs::path& part : resolved)
    if (!part.empty()) parts.push_back(part.string());
  return parts;
}

}  // namespace

bool SamePath(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return a.empty() && b.empty();
  return CanonicalComponents(a) == CanonicalComponents(b);
}

std::string CurrentFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.string();
}

std::string_view FitFileName(std::string_view base, std::size_t tail_bytes) {
  // Leaves before the unsigned subtraction could wrap. A tail of 4 bytes leaves 251 for the base.
  if (tail_bytes >= kMaxFileNameBytes) return base;
  return CutAtCharacter(base, kMaxFileNameBytes - tail_bytes);
}
