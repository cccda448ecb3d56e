#include "mainwindow/search_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <utility>

#include "base/path_helpers.h"
#include "mainwindow/search_criteria.h"
#include "model/extension_classes.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/skipped_folders.h"
#include "services/busy_cursor.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

namespace {

namespace fs = std::filesystem;

// Canonical (links resolved as far as they exist), as components.
std::vector<std::string> CanonicalComponents(const std::string& path) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(fs::absolute(path, error), error);
  if (error) canonical = fs::path(path).lexically_normal();
  std::vector<std::string> parts;
  for (const fs::path& part : canonical) {
    if (!part.empty() && part != "/" && part != ".") parts.push_back(part.string());
  }
  return parts;
}

// True when `inner` is `outer` or lies inside it, by whole components.
bool LiesWithin(const std::vector<std::string>& inner, const std::vector<std::string>& outer) {
  return outer.size() <= inner.size() && std::equal(outer.begin(), outer.end(), inner.begin());
}

// The search keeps out of every instance's work folder, not only its own.
bool IsSearchSkipped(const std::string& folder) {
  if (IsSkippedFolder(folder, false)) return true;
  const std::string& work_root = MainState().WorkRoot;
  return !work_root.empty() && LiesWithin(CanonicalComponents(folder), CanonicalComponents(work_root));
}

class SignatureOnly final : public SearchArchivePort {
 public:
  bool HasArchiveSignature(const std::string& path, int kind) override { return FileHasArchiveSignature(path, kind); }
  std::vector<SearchResult> ListSearchCandidates(const std::string&, int, const std::string&) override { return {}; }
  void ExtractSearchCandidates(const std::string&, int, const std::string&) override {}
};

// Puts back what the search changes of the program-wide state, on every
// exit; Restore() does it early and once.
class SearchStateGuard {
 public:
  SearchStateGuard()
      : path_(MainState().CurrentPatternPath),
        archive_folder_(MainState().ArchiveTempFolder),
        archives_(Setting().Archives),
        size_only_(MainState().SizeOnlyMode) {}
  ~SearchStateGuard() {
    Restore();
    Finish();
  }
  SearchStateGuard(const SearchStateGuard&) = delete;
  SearchStateGuard& operator=(const SearchStateGuard&) = delete;

  const std::string& SavedArchiveFolder() const { return archive_folder_; }

  void Restore() {
    if (restored_) return;
    restored_ = true;
    MainWindowState& main = MainState();
    main.CurrentPatternPath = path_;
    main.ArchiveTempFolder = archive_folder_;
    main.SizeOnlyMode = size_only_;
    Setting().Archives = archives_;
  }

  // The last step: the lists the walk used go, the flags fall.
  void Finish() {
    if (finished_) return;
    finished_ = true;
    MainWindowState& main = MainState();
    main.SearchMasks.clear();
    main.SearchPatternMaskCount = 0;
    SearchState& search = SearchRun();
    search.FolderQueue.clear();
    search.FolderQueue.shrink_to_fit();
    search.ArchiveList.clear();
    search.ArchiveCandidates.Release();
    SetBusyCursor(false);
    search.Running = false;
    main.SearchRunning = false;
  }

 private:
  std::string path_;
  std::string archive_folder_;
  std::int16_t archives_;
  bool size_only_;
  bool restored_ = false;
  bool finished_ = false;
};

class SearchWalk {
 public:
  SearchWalk(SearchWindowPort& window, SearchArchivePort& archives, std::span<const ExtensionReader> table)
      : state_(SearchRun()),
        window_(window),
        archives_(archives),
        criteria_(PrepareSearchCriteria(Setting())),
        quick_(Setting().SrcQuick),
        read_archives_(Setting().SrcRdArc),
        scratch_(std::make_unique<PatternModel>()) {
    for (const ExtensionReader& row : table) {
      if (row.Searched && !row.IsProbe) rows_.push_back(row);
    }
    scratch_->SizeOnlyRead = true;
  }

  // Scans a root unless the search keeps out of it.
  void ScanRoot(const std::string& root) {
    if (root.empty() || IsSearchSkipped(root)) return;
    struct stat info {};
    if (::stat(root.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
    if (!seen_.insert({info.st_dev, info.st_ino}).second) return;
    ScanFolder(AddBackslash(root));
  }

  // Breadth first: each pass scans what the passes before queued.
  void Walk() {
    do {
      if (state_.CancelRequested) return;
      const int end = state_.QueuedFolderCount;
      for (int i = state_.ScannedFolderCount; i < end; ++i) {
        const std::string folder = state_.FolderQueue[static_cast<std::size_t>(i)];
        ScanFolder(folder);
        ++state_.ScannedFolderCount;
      }
    } while (state_.ScannedFolderCount != state_.QueuedFolderCount);
  }

  // Lists the archives met and extracts those holding a chosen type, each
  // into its own numbered folder; false when cancelled.
  bool ListArchives(const std::string& saved_folder) {
    int number = 1;
    const int count = state_.SearchArchiveCount;
    for (int i = 0; i < count; ++i) {
      if (state_.CancelRequested) return false;
      char name[16];
      std::snprintf(name, sizeof name, "%04X", static_cast<unsigned>(number) & 0xFFFFu);
      const std::string folder = AddBackslash(saved_folder) + name;
      const std::string& archive = state_.ArchiveList[static_cast<std::size_t>(i)];
      MainState().ArchiveTempFolder = folder;
      MainState().CurrentPatternPath = archive;
      const int kind = GetArchiveKind(archive);
      std::vector<SearchResult> candidates = archives_.ListSearchCandidates(archive, kind, folder);
      if (!candidates.empty()) {
        std::error_code ignored;
        fs::create_directories(folder, ignored);
        archives_.ExtractSearchCandidates(archive, kind, folder);
        for (SearchResult& candidate : candidates) state_.ArchiveCandidates.Add(std::move(candidate));
        ++number;
      }
      window_.ShowProgress(static_cast<double>(i + 1) / count);
    }
    return true;
  }

  void ProbeArchiveCandidates() {
    for (int i = 1; i <= state_.ArchiveCandidates.Count(); ++i) {
      if (state_.CancelRequested) return;
      const SearchResult& candidate = state_.ArchiveCandidates[i];
      struct stat info {};
      // Only a regular file the tool left is read; a missing one is no hit.
      if (::lstat(candidate.Path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      bool is_archive = false;
      if (!Probe(candidate.Path, is_archive) || is_archive) continue;
      if (!MatchesSearchCriteria(criteria_, *scratch_, candidate.Path, LocalFileDay(info.st_mtime))) continue;
      ++state_.ArchiveResultCount;
      AddResult(candidate.Path, candidate.ArchivePath, info);
    }
  }

 private:
  void ScanFolder(const std::string& folder) {
    const int queued = state_.QueuedFolderCount;
    const double progress = queued == 0 ? 0.0 : static_cast<double>(state_.ScannedFolderCount) / queued;
    if (progress > 0) window_.ShowProgress(progress);

    // Entries in name order, so hits and archive numbers never depend on
    // the file system; dot entries are the hidden ones.
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
      }
      ::closedir(dir);
    } else {
      return;
    }
    std::sort(names.begin(), names.end());

    for (const std::string& name : names) {
      if (state_.CancelRequested) return;
      const std::string path = folder + name;
      struct stat info {};
      if (::lstat(path.c_str(), &info) != 0) continue;
      if (S_ISDIR(info.st_mode)) {
        // A folder seen before (a bind mount, a loop) is not entered again.
        if (IsSearchSkipped(path)) continue;
        if (!seen_.insert({info.st_dev, info.st_ino}).second) continue;
        state_.FolderQueue.push_back(AddBackslash(path));
        ++state_.QueuedFolderCount;
        continue;
      }
      // Links to files are followed, links to folders are not.
      if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0) continue;
      if (!S_ISREG(info.st_mode)) continue;
      ScanFile(path, info);
    }
  }

  void ScanFile(const std::string& path, const struct stat& info) {
    bool is_archive = false;
    if (!Probe(path, is_archive)) return;
    if (!is_archive) {
      if (MatchesSearchCriteria(criteria_, *scratch_, path, LocalFileDay(info.st_mtime))) AddResult(path, "", info);
    } else if (read_archives_) {
      state_.ArchiveList.push_back(path);
      ++state_.SearchArchiveCount;
    }
  }

  // A candidate of a chosen type that, in a full search, its reader
  // recognised. Each probe starts from a fresh model.
  bool Probe(const std::string& path, bool& is_archive) {
    is_archive = false;
    if (!ClassifyFileName(path, kClassSearched)) return false;
    ResetPattern(*scratch_);
    MainState().CurrentPatternPath = path;
    const std::string extension = UpperExtension(path);
    if (const int kind = GetArchiveKind(path); kind != 0) {
      is_archive = true;
      return quick_ || archives_.HasArchiveSignature(path, kind);
    }
    const bool known = std::any_of(kSearchTypes.begin(), kSearchTypes.end(),
                                   [&extension](const SearchType& type) { return type.Extension == extension; });
    if (!known) return false;
    if (quick_) return true;
    // The truth value decides, not the family: a file of our own format may
    // carry family 0.
    bool first = true;
    for (const ExtensionReader& row : rows_) {
      if (row.Extension != extension) continue;
      if (!first) ResetPattern(*scratch_);
      first = false;
      if (row.Read(*scratch_)) return true;
    }
    return false;
  }

  void AddResult(const std::string& path, const std::string& archive, const struct stat& info) {
    SearchResult result;
    result.Path = path;
    result.ArchivePath = archive;
    result.FileDate = info.st_mtime;
    result.FileSize = static_cast<std::int64_t>(info.st_size);
    result.Width = scratch_->PatternWidth;
    result.Height = scratch_->PatternHeight;
    result.Version = GetVersionLabel(*scratch_);
    state_.Results.Add(std::move(result));
  }

  SearchState& state_;
  SearchWindowPort& window_;
  SearchArchivePort& archives_;
  const SearchCriteria criteria_;
  const bool quick_;
  const bool read_archives_;
  std::vector<ExtensionReader> rows_;
  std::unique_ptr<PatternModel> scratch_;
  std::set<std::pair<dev_t, ino_t>> seen_;
};

void PrepareMasks() {
  MainWindowState& main = MainState();
  main.SearchMasks.clear();
  for (int type = 1; type <= static_cast<int>(kSearchTypes.size()); ++type) {
    if (IsSearchTypeSelected(type - 1)) {
      main.SearchMasks.push_back("*." + std::string(kSearchTypes[static_cast<std::size_t>(type - 1)].Extension));
    }
  }
  main.SearchPatternMaskCount = static_cast<std::int16_t>(main.SearchMasks.size());
  for (std::string_view archive : kSearchArchiveExtensions) main.SearchMasks.push_back("*." + std::string(archive));
}

}  // namespace

SearchArchivePort& SignatureOnlyArchives() {
  static SignatureOnly port;
  return port;
}

bool FileHasArchiveSignature(const std::string& path, int kind) {
  static constexpr std::string_view kSignatures[] = {"PK", "7z", "Rar", "BZ"};
  if (kind < 1 || kind > 4) return false;
  const std::string_view signature = kSignatures[kind - 1];
  std::ifstream file(path, std::ios::binary);
  std::string first(signature.size(), '\0');
  if (!file.read(first.data(), static_cast<std::streamsize>(first.size()))) return false;
  return first == signature;
}

void RunPatternSearch(SearchWindowPort& window, SearchArchivePort& archives, std::span<const ExtensionReader> table) {
  SearchState& state = SearchRun();
  MainWindowState& main = MainState();
  state.Running = true;
  main.SearchRunning = true;
  SetBusyCursor(true);
  window.ShowProgress(0);
  window.ShowProgressBox(true);

  state.FolderQueue.clear();
  state.ScannedFolderCount = 0;
  state.QueuedFolderCount = 0;
  state.ArchiveList.clear();
  state.SearchArchiveCount = 0;
  state.ArchiveCandidates.Clear();
  state.Results.Clear();
  state.ArchiveResultCount = 0;
  state.SearchRootCount = 1;
  state.ReportColumnWidths = {};
  PrepareMasks();

  SearchStateGuard guard;
  main.SizeOnlyMode = true;
  Setting().Archives = 0;
  SearchWalk walk(window, archives, table);

  const std::string a = main.SearchFolders[0];
  const std::string b = main.SearchFolders[1];
  const std::vector<std::string> ca = CanonicalComponents(a);
  const std::vector<std::string> cb = CanonicalComponents(b);
  if (!Setting().SrcBothP || ca == cb) {
    state.Results[0].Path = a;
    walk.ScanRoot(a);
  } else if (LiesWithin(ca, cb)) {
    ShowMessage(message_code::kOnlySecondFolderSearched);
    state.Results[0].Path = b;
    walk.ScanRoot(b);
  } else if (LiesWithin(cb, ca)) {
    ShowMessage(message_code::kOnlyFirstFolderSearched);
    state.Results[0].Path = a;
    walk.ScanRoot(a);
  } else {
    state.Results[0].Path = a + "|" + b;
    walk.ScanRoot(a);
    walk.ScanRoot(b);
    state.SearchRootCount = 2;
  }

  walk.Walk();
  if (!state.CancelRequested && walk.ListArchives(guard.SavedArchiveFolder())) walk.ProbeArchiveCandidates();

  main.SizeOnlyMode = false;
  state.ReportColumnWidths = ComputeReportColumnWidths(state.Results);
  window.ShowResults(FillSearchResults(state.Results, Setting().SrcOrder, Setting().SrcGroup));
  guard.Restore();
  if (state.ResultCount() > 0) window.SelectFirstResult();
  window.ShowProgressBox(false);
}
