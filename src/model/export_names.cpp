/*
 * Turns a name from a setting or a path into a file name that nothing in the target folder bears
 * yet. ExportBaseName chooses and cleans the base, and FindFreeExportName then cuts it and asks
 * the file system about one numbered candidate after another. MakeUniqueExportName joins the two
 * with values from the settings and the running export. No file is created here.
 */
#include "model/export_names.h"

#include <filesystem>
#include <system_error>

#include "base/path_helpers.h"
#include "model/export_state.h"
#include "model/format_catalog.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace {

bool IsDroppedCharacter(char c) {
  // Where char is signed, the bytes of a UTF-8 letter such as 0xC3 are negative and would count as
  // below 0x20; the cast keeps them.
  const auto byte = static_cast<unsigned char>(c);
  return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
}

// True when something (a file, a folder, a link, even a dangling one) has
// the name, or when the file system cannot say.
bool NameIsTaken(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  // A missing name can set the error too, so the type decides: not_found means free, any other
  // failure, such as a folder that may not be searched, counts as taken.
  if (error) return status.type() != fs::file_type::not_found;
  return fs::exists(status);
}

}  // namespace

std::string SafeExportBaseName(std::string_view name) {
  std::string kept;
  kept.reserve(name.size());
  for (char c : name) {
    if (!IsDroppedCharacter(c)) kept += c;
  }
  // Without separators ".." inside a name is harmless ("Rose..v2" stays).
  // Leading dots go, so that an export is never a hidden file; that also
  // refuses "." and "..".
  const std::size_t first = kept.find_first_not_of('.');
  // "../a/b" is "..ab" by now and gives "ab"; "..." has no other character and gives "".
  return first == std::string::npos ? std::string() : kept.substr(first);
}

std::string NumberedBaseName(std::string_view base, std::string_view extension) {
  // For "pdf" this is 9 bytes for " (10000)." and 3 for the extension, so at most 243 bytes of the
  // base stay. The room is kept even for a name without a number, so all candidates share one
  // base.
  const std::size_t numbered = (" (" + std::to_string(kMaxExportNameNumber) + ").").size() + extension.size();
  return std::string(FitFileName(base, numbered));
}

std::string ExportFamilyName(std::int16_t export_as) {
  // Division drops the fraction: 515 gives family 2, while -300 gives -1, which the test for
  // negative codes stops before it becomes a huge index.
  const int family = export_as / 256;
  if (export_as < 0 || family >= static_cast<int>(ExportFamilyNames.size())) {
    return std::string(ExportFamilyNames[0]);
  }
  return std::string(ExportFamilyNames[static_cast<std::size_t>(family)]);
}

std::string ExportBaseName(std::int16_t mode, std::string_view output_path,
                           std::string_view file_name_setting, std::int16_t export_as) {
  std::string base;
  if (mode == 0) {
    base = SafeExportBaseName(SplitPath(kSplitFileName | kSplitNoExtension, output_path));
  } else {
    base = SafeExportBaseName(file_name_setting);
  }
  return base.empty() ? ExportFamilyName(export_as) : base;
}

std::optional<std::string> FindFreeExportName(std::string_view folder, std::string_view base,
                                              std::string_view extension, int first_number) {
  const fs::path dir(folder);
  // FindFreeExportName can be called with an uncleaned base, so it cleans for itself; a second
  // cleaning changes nothing. Cleaning comes before the cut, so that dropped characters use up
  // none of the room.
  const std::string safe_base = NumberedBaseName(SafeExportBaseName(base), extension);
  // An empty base would give ".ext", a hidden file.
  if (safe_base.empty()) return std::nullopt;
  for (int n = first_number; n <= kMaxExportNameNumber; ++n) {
    std::string name = safe_base;
    // Number 1 stands for the plain name, so a search from 2 never tries it.
    if (n > 1) name += " (" + std::to_string(n) + ")";
    name += ".";
    name += extension;
    const fs::path candidate = dir / name;
    if (!NameIsTaken(candidate)) return candidate.string();
  }
  return std::nullopt;
}

std::string GetExportExtension() { return GetExportExtension(Setting().ExportAs); }

std::optional<std::string> MakeUniqueExportName(std::int16_t mode) {
  const Settings& settings = Setting();
  // Mode 0 skips the plain name because the cut may have changed it: a taken 250-byte base with
  // "pdf" is shortened and would then look free without a number.
  return FindFreeExportName(
      settings.ExportTo,
      ExportBaseName(mode, ExportRun().ExportOutputPath, settings.FileName, settings.ExportAs),
      GetExportExtension(settings.ExportAs), mode == 0 ? kFirstCopyNumber : 1);
}
