/*
 * Finds output names by trying numbered candidates in turn until a test passes one. The search is
 * shared and the test varies: FindFree and FindFreeOutputName ask the disk about the output and
 * its companions, while FirstNumberedUnwritten asks only what this run has written. Searches made
 * through a class object remember the last number found per folder, base and extension, and resume
 * there. The other functions probe the same output and companion paths to tell what stands there,
 * what a write would replace and why a name is taken. Nothing here creates or reserves a file.
 */
#include "commands/export_output_names.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/path_helpers.h"
#include "base/replacement/replacing_file_writer.h"
#include "formats/embroidery/companion_writer.h"
#include "formats/export_file_writer.h"
#include "model/export_names.h"

namespace fs = std::filesystem;

namespace {

// Nothing at the path; an error other than "not there" counts as taken.
bool IsFree(const fs::path& path) {
  std::error_code error;
  // symlink_status looks at the link itself, so a link whose target is gone still occupies its
  // name.
  const fs::file_status status = fs::symlink_status(path, error);
  // A missing path may set the error code too, so the status type tells it from a real failure.
  if (error) return status.type() == fs::file_type::not_found;
  return !fs::exists(status);
}

// Unlike IsFree, this accepts an absent path, as there is nothing to replace. A lookup that fails
// in another way is not accepted, so HoldsNonFile then answers true.
bool IsPlainOrLink(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error) return status.type() == fs::file_type::not_found;
  return !fs::exists(status) || status.type() == fs::file_type::regular || status.type() == fs::file_type::symlink;
}

// Works on the text alone, so a link and its target stay two folders. "/exports/a/.." becomes
// "/exports/" and then "/exports", while "/" has no relative part and stays as it is.
fs::path FolderForm(std::string_view folder) {
  fs::path path = fs::path(folder).lexically_normal();
  // "/exports/" and "/exports" are one folder.
  if (!path.has_filename() && path.has_relative_path()) path = path.parent_path();
  return path;
}

// The extension comes without its dot: rose, 1 and dst give "rose.dst", and number 3 gives "rose
// (3).dst".
std::string NumberedName(std::string_view base, int number, std::string_view extension) {
  std::string name(base);
  if (number > 1) name += " (" + std::to_string(number) + ")";
  name += '.';
  name += extension;
  return name;
}

// The first numbered name from `first` that `taken` passes by.
template <typename Taken>
std::optional<std::string> SearchFrom(int first, std::string_view folder, std::string_view base,
                                      std::string_view extension, const Taken& taken, int* found, int* unusable) {
  const std::string safe = NumberedBaseName(SafeExportBaseName(base), extension);
  // This failure leaves *unusable untouched, as does running out of numbers, so a caller that
  // tells the reasons apart must set it to 0 beforehand.
  if (safe.empty()) return std::nullopt;
  const fs::path dir(folder);
  for (int n = first; n <= kMaxExportNameNumber; ++n) {
    const std::string candidate = (dir / NumberedName(safe, n, extension)).string();
    // The names after a path too long for the system are longer still, and
    // a folder this user may not search refuses every name alike.
    if (const int reason = UnusablePathReason(candidate)) {
      if (unusable != nullptr) *unusable = reason;
      return std::nullopt;
    }
    if (!taken(candidate)) {
      // The number is reported only with a name, so a failed search gives SearchResumed nothing to
      // remember.
      if (found != nullptr) *found = n;
      return candidate;
    }
  }
  return std::nullopt;
}

// A name is taken when the output or a file beside it is there.
auto TakenOnDisk(std::span<const std::string_view> companions) {
  // The lambda copies the span but not the extensions it views, so the caller's array must outlive
  // the search.
  return [companions](const std::string& candidate) { return IsOutputNameTaken(candidate, companions); };
}

// The same search resumed where the last one for this folder and name
// ended (or from first_number when higher), which it then remembers.
template <typename Taken>
std::optional<std::string> SearchResumed(std::map<std::tuple<std::string, std::string, std::string>, int>& last,
                                         int first_number, std::string_view folder, std::string_view base,
                                         std::string_view extension, const Taken& taken, int* unusable) {
  // The key holds folder and base as passed in. Two spellings of one folder count separately,
  // which costs extra probes but cannot give out a taken name, since each candidate is still
  // tested.
  auto key = std::make_tuple(std::string(folder), std::string(base), std::string(extension));
  const auto it = last.find(key);
  // Resumes at the last number, not after it. If 7 was given last and has been written since, it
  // tests as taken and 8 follows; if it was never written, 7 is given again.
  const int first = it == last.end() ? first_number : std::max(first_number, it->second);
  int found = 0;
  auto name = SearchFrom(first, folder, base, extension, taken, &found, unusable);
  if (name) last[std::move(key)] = found;
  return name;
}

std::string WrittenPathKey(std::string_view path) { return fs::path(path).lexically_normal().string(); }

}  // namespace

std::string NumberedOutputPath(std::string_view folder, std::string_view base, std::string_view extension,
                               int number) {
  const std::string safe = NumberedBaseName(SafeExportBaseName(base), extension);
  if (safe.empty()) return {};
  return (fs::path(folder) / NumberedName(safe, number, extension)).string();
}

NameTakenBy WhyNameTaken(std::string_view output_path, const std::string& taken) {
  // Something standing at the output's own name decides first, even when `taken` names a
  // companion.
  if (taken.empty() || taken == output_path || !IsFree(fs::path(output_path))) return NameTakenBy::kFileThere;
  const std::string extension = fs::path(taken).extension().string();  // ".edr"
  const bool colours = std::any_of(kTenOCompanionKinds.begin(), kTenOCompanionKinds.end(), [&extension](auto kind) {
    // The kinds carry no dot: ".edr" has one character more than "edr" and ends with it. The
    // length test keeps ".xedr" from matching.
    return extension.size() == kind.size() + 1 && extension.ends_with(kind);
  });
  return colours && !IsKeptCompanion(taken) ? NameTakenBy::kOtherDesignsColours : NameTakenBy::kFileThere;
}

bool IsPathTooLong(std::string_view path) { return UnusablePathReason(path) == ENAMETOOLONG; }

int UnusablePathReason(std::string_view path) {
  std::error_code error;
  (void)fs::symlink_status(fs::path(path), error);
  // Only the error matters here, so a path that exists and one that is merely absent both give 0.
  if (error == std::errc::filename_too_long) return ENAMETOOLONG;
  if (error == std::errc::permission_denied) return EACCES;
  return 0;
}

std::string TakenPath(std::string_view output_path, std::span<const std::string_view> companions) {
  // The output is looked at before its companions, so a companion is returned only when the
  // output's own name is free.
  if (!IsFree(fs::path(output_path))) return std::string(output_path);
  for (std::string_view extension : companions) {
    std::string path = CompanionPathOf(output_path, extension);
    if (!IsFree(fs::path(path))) return path;
  }
  return {};
}

// The list can be empty although IsOutputNameTaken says true: a kept companion takes the name but
// is never replaced.
std::vector<std::string> PathsToReplace(std::string_view output_path, std::span<const std::string_view> companions) {
  std::vector<std::string> paths;
  if (!IsFree(fs::path(output_path))) paths.emplace_back(output_path);
  for (std::string_view extension : companions) {
    std::string path = CompanionPathOf(output_path, extension);
    if (!IsFree(fs::path(path)) && !IsKeptCompanion(path)) paths.push_back(std::move(path));
  }
  return paths;
}

std::vector<OldFileSeen> OldFilesAt(std::string_view output_path, std::span<const std::string_view> companions) {
  std::vector<OldFileSeen> seen{{std::string(output_path), ProofOfOldFile(std::string(output_path))}};
  for (std::string_view extension : companions) {
    std::string path = CompanionPathOf(output_path, extension);
    // The proof is taken before the path is moved into the entry. Free paths get an entry too, so
    // three companions always give four entries.
    std::optional<FileProof> old = ProofOfOldFile(path);
    seen.push_back({std::move(path), std::move(old)});
  }
  return seen;
}

bool IsOutputNameTaken(std::string_view output_path, std::span<const std::string_view> companions) {
  return !TakenPath(output_path, companions).empty();
}

bool HoldsNonFile(std::string_view output_path, std::span<const std::string_view> companions) {
  if (!IsPlainOrLink(fs::path(output_path))) return true;
  for (std::string_view extension : companions)
    if (!IsPlainOrLink(fs::path(CompanionPathOf(output_path, extension)))) return true;
  return false;
}

bool IsOutputInFolder(std::string_view output_path, std::string_view export_folder) {
  if (output_path.empty() || export_folder.empty()) return false;
  const fs::path output(output_path);
  const std::string name = output.filename().string();
  // A path ending in a slash has no file name, and "." or ".." would name a folder.
  if (name.empty() || name == "." || name == ".." || name.size() > kMaxFileNameBytes) return false;
  // The parent must match exactly: "/exports/sub/rose.dst" is not in "/exports", but
  // "/exports/sub/../rose.dst" is.
  return FolderForm(output.parent_path().string()) == FolderForm(export_folder);
}

// The name is not reserved: asking again before the file is written gives the same one.
std::optional<std::string> ExportNameNumbers::FindFree(std::string_view folder, std::string_view base,
                                                       std::string_view extension,
                                                       std::span<const std::string_view> companions,
                                                       int first_number, int* unusable) {
  return SearchResumed(last_, first_number, folder, base, extension, TakenOnDisk(companions), unusable);
}

std::optional<std::string> FindFreeOutputName(std::string_view folder, std::string_view base,
                                              std::string_view extension,
                                              std::span<const std::string_view> companions, int first_number,
                                              int* unusable) {
  return SearchFrom(first_number, folder, base, extension, TakenOnDisk(companions), nullptr, unusable);
}

void FilesWrittenByRun::Add(std::string_view path, std::string_view item) {
  // A path written twice belongs to the item that wrote it last.
  items_.insert_or_assign(WrittenPathKey(path), std::string(item));
  // The identity belongs to the file standing at the path, so call Add after writing it. Without
  // an identity the file is known by its path alone.
  if (const auto file = IdentityOf(std::string(path))) items_by_file_.insert_or_assign(*file, std::string(item));
}

std::optional<FilesWrittenByRun::Written> FilesWrittenByRun::FirstWritten(
    std::string_view output_path, std::span<const std::string_view> companions) const {
  if (items_.empty()) return std::nullopt;
  // The path handed back is the one asked about, which may differ from the spelling the file was
  // written under.
  auto written = [this](std::string path) -> std::optional<Written> {
    if (const auto it = items_.find(WrittenPathKey(path)); it != items_.end())
      return Written{std::move(path), it->second};
    // Reached only when the path text is unknown.
    if (const auto file = IdentityOf(path)) {
      if (const auto it = items_by_file_.find(*file); it != items_by_file_.end())
        return Written{std::move(path), it->second};
    }
    return std::nullopt;
  };
  if (auto found = written(std::string(output_path))) return found;
  for (std::string_view extension : companions)
    if (auto found = written(CompanionPathOf(output_path, extension))) return found;
  return std::nullopt;
}

std::optional<std::string> FilesWrittenByRun::FirstNumberedUnwritten(std::string_view folder, std::string_view base,
                                                                     std::string_view extension,
                                                                     std::span<const std::string_view> companions,
                                                                     int* unusable) {
  const auto written_here = [this, companions](const std::string& candidate) {
    return FirstWritten(candidate, companions).has_value();
  };
  // This last_ is separate from the one in ExportNameNumbers, so neither search moves the other's
  // start.
  return SearchResumed(last_, kFirstCopyNumber, folder, base, extension, written_here, unusable);
}
