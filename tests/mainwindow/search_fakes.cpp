/*
 * Stands in for the archive tool with members held in memory. Listing turns the members of
 * searched types into candidates under the target folder without writing anything; extracting then
 * fills that folder on disk. Both log their calls, so a test can check the order.
 */
#include "search_fakes.h"

#include <fstream>

#include "mainwindow/search_criteria.h"
#include "mainwindow/search_state.h"
#include "model/extension_classes.h"

namespace search_test {

std::vector<SearchResult> FakeSearchArchives::ListSearchCandidates(const std::string& archive, int,
                                                                   const std::string& folder) {
  const std::string name = std::filesystem::path(archive).filename().string();
  calls.push_back("list " + name + " into " + std::filesystem::path(folder).filename().string());
  std::vector<SearchResult> candidates;
  // Archives are looked up by bare file name, and operator[] makes an unknown one an empty
  // archive.
  for (const auto& [member, bytes] : members[name]) {
    if (!ClassifyFileName(member, kClassSearchedPattern)) continue;
    SearchResult candidate;
    candidate.Path = folder + "/" + member;
    candidate.ArchivePath = archive;
    candidates.push_back(candidate);
  }
  return candidates;
}

void FakeSearchArchives::ExtractSearchCandidates(const std::string& archive, int, const std::string& folder,
                                                 std::vector<SearchResult>&) {
  const std::string name = std::filesystem::path(archive).filename().string();
  calls.push_back("extract " + name + " into " + std::filesystem::path(folder).filename().string());
  std::error_code ignored;
  // If the folder is missing, the error code leaves the loop empty instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
  // Members of unsearched types are written too, and the candidates stay untouched.
  for (const auto& [member, bytes] : members[name]) WriteTreeFile(std::filesystem::path(folder) / member, bytes);
}

std::string WriteTreeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

std::vector<std::string> FoundRelative(const std::filesystem::path& root) {
  std::vector<std::string> found;
  const std::string prefix = root.string() + "/";
  for (const SearchResult& r : SearchRun().Results) {
    // A path outside the root is kept whole.
    found.push_back(r.Path.starts_with(prefix) ? r.Path.substr(prefix.size()) : r.Path);
  }
  return found;
}

}  // namespace search_test
