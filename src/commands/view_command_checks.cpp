/*
 * Decides from the disk whether a document may be opened and whether a folder has something to
 * list, and writes a chosen symbol font into the palette. The disk checks take error codes from
 * the filesystem calls, so a missing or unreadable path gives false instead of an exception.
 */
#include "commands/view_command_checks.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/ascii_case.h"
#include "model/pattern_model.h"

namespace fs = std::filesystem;

bool IsOpenableDocument(const std::string& path, const std::string& work_folder) {
  if (path.empty() || work_folder.empty()) return false;
  std::error_code error;
  const fs::path file(path);
  // symlink_status looks at the link itself, so a link to a PDF is refused; a missing file is not
  // a regular one either.
  if (!fs::is_regular_file(fs::symlink_status(file, error))) return false;
  if (ToLowerAscii(file.extension().string()) != ".pdf") return false;
  // The folder must be the file's own, compared after resolving both, so
  // neither "..", nor a linked folder, can lead out of it.
  const fs::path folder = fs::canonical(work_folder, error);
  if (error) return false;
  // A bare file name has an empty parent, which canonical cannot resolve, so the current directory
  // stands in for it.
  const fs::path parent = fs::canonical(file.parent_path().empty() ? fs::path(".") : file.parent_path(), error);
  if (error || parent != folder) return false;
  std::ifstream in(file, std::ios::binary);
  char head[5] = {};
  in.read(head, sizeof head);
  return in.gcount() == 5 && std::string(head, 5) == "%PDF-";
}

bool FolderHoldsAFile(const std::string& folder) {
  std::error_code error;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  if (error) return false;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) return false;
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code status_error;
    if (fs::is_regular_file(it->symlink_status(status_error))) return true;
  }
  return false;
}

bool ApplySymbolFontChoice(PatternModel& pattern, int answer, const std::string& font, int selected_entry) {
  if (answer == 1) {
    if (selected_entry >= 1 && selected_entry <= pattern.ColorCount)
      pattern.Palette[static_cast<std::size_t>(selected_entry)].SymbolFont = font;
    // True even when the selection was out of range and no entry changed.
    return true;
  }
  if (answer != 2) return false;
  for (int i = 1; i <= pattern.ColorCount; ++i) pattern.Palette[static_cast<std::size_t>(i)].SymbolFont = font;
  return true;
}
