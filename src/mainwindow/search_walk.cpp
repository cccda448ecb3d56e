#include "mainwindow/search_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>

#include "base/file_bytes.h"
#include "base/home_account.h"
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

// A size-only probe reads this many bytes first, once for all the readers
// of the extension; the readers find the size in their headers. A file they
// need more of (a drawing's long header) is read again with the larger
// prefix, and only then whole.
constexpr std::int32_t kProbePrefixBytes = 4096;
constexpr std::int32_t kLongProbePrefixBytes = 64 * 1024;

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
  void ExtractSearchCandidates(const std::string&, int, const std::string&, std::vector<SearchResult>&) override {}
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
    // Every searched extension with the rows that probe it, in table order.
    for (const SearchType& type : kSearchTypes) readers_.try_emplace(std::string(type.Extension));
    for (const ExtensionReader& row : table) {
      const auto readers = readers_.find(std::string(row.Extension));
      if (row.Searched && !row.IsProbe && readers != readers_.end()) readers->second.push_back(row);
    }
    FreshScratch();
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
      const int end = state_.QueuedFolderCount;
      for (int i = state_.ScannedFolderCount; i < end; ++i) {
        // Before each folder: a stop never waits for a pass of thousands.
        if (state_.CancelRequested) return;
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
        if (const ActingForPath acting(folder); acting.Ok()) fs::create_directories(folder, ignored);
        archives_.ExtractSearchCandidates(archive, kind, folder, candidates);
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
      if (!Probe(candidate.Path, AT_FDCWD, candidate.Path, is_archive) || is_archive) continue;
      MeasureQuiltDesign(candidate.Path);
      if (!MatchesSearchCriteria(criteria_, *scratch_, candidate.Path, LocalFileDay(info.st_mtime))) continue;
      ++state_.ArchiveResultCount;
      AddResult(candidate.Path, candidate.ArchivePath, info.st_mtime, info.st_size);
    }
  }

 private:
  void ScanFolder(const std::string& folder) {
    const int queued = state_.QueuedFolderCount;
    const double progress = queued == 0 ? 0.0 : static_cast<double>(state_.ScannedFolderCount) / queued;
    if (progress > 0) window_.ShowProgress(progress);

    // Entries in name order, so hits and archive numbers never depend on
    // the file system; dot entries are the hidden ones.
    struct Entry {
      std::string Name;
      unsigned char Type;
    };
    std::vector<Entry> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const auto close_dir = [](DIR* d) { ::closedir(d); };
    const std::unique_ptr<DIR, decltype(close_dir)> closer(dir, close_dir);
    while (const dirent* entry = ::readdir(dir)) {
      if (entry->d_name[0] != '.') entries.push_back({entry->d_name, entry->d_type});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Name < b.Name; });
    const int dir_fd = ::dirfd(dir);

    for (const Entry& entry : entries) {
      if (state_.CancelRequested) return;
      // A plain file of another type costs no look at its attributes.
      if (entry.Type == DT_REG && !ClassifyFileName(entry.Name, kClassSearched)) continue;
      const std::string path = folder + entry.Name;
      if (entry.Type == DT_REG) {
        // A plain file: its attributes are looked at only for a hit.
        ScanFile(path, dir_fd, entry.Name, nullptr);
        continue;
      }
      struct stat info {};
      if (::fstatat(dir_fd, entry.Name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISDIR(info.st_mode)) {
        // A folder seen before (a bind mount, a loop) is not entered again.
        if (IsSearchSkipped(path)) continue;
        if (!seen_.insert({info.st_dev, info.st_ino}).second) continue;
        state_.FolderQueue.push_back(AddBackslash(path));
        ++state_.QueuedFolderCount;
        continue;
      }
      // Links to files are followed, links to folders are not.
      if (S_ISLNK(info.st_mode) && ::fstatat(dir_fd, entry.Name.c_str(), &info, 0) != 0) continue;
      if (!S_ISREG(info.st_mode)) continue;
      ScanFile(path, dir_fd, entry.Name, &info);
    }
  }

  // `known` holds the file's attributes when the walk has them already;
  // else the probe's read of the file may have looked at them. Otherwise
  // they are looked at only when the criteria ask for the file's day or the
  // file is a hit.
  void ScanFile(const std::string& path, int dir_fd, const std::string& name, const struct stat* known) {
    bool is_archive = false;
    if (!Probe(path, dir_fd, name, is_archive)) return;
    if (!is_archive) {
      std::time_t modified = 0;
      std::int64_t size = -1;
      const auto look = [&] {
        if (size >= 0) return true;
        if (known != nullptr) {
          modified = known->st_mtime;
          size = known->st_size;
        } else if (prefix_.Path == path && prefix_.HasModifiedTime) {
          modified = static_cast<std::time_t>(prefix_.ModifiedTime);
          size = prefix_.FileLength;
        } else {
          struct stat info {};
          if (::fstatat(dir_fd, name.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode)) return false;
          modified = info.st_mtime;
          size = info.st_size;
        }
        return true;
      };
      const bool by_day = criteria_.DateMode != 0;
      if (by_day && !look()) return;
      MeasureQuiltDesign(path);
      if (!MatchesSearchCriteria(criteria_, *scratch_, path, by_day ? LocalFileDay(modified) : FileDay{})) return;
      if (look()) AddResult(path, "", modified, size);
    } else if (read_archives_) {
      state_.ArchiveList.push_back(path);
      ++state_.SearchArchiveCount;
    }
  }

  // A candidate of a chosen type that, in a full search, its reader
  // recognised. Each probe starts from a fresh model. `path` is read as
  // `name` in the folder open as `dir_fd`.
  bool Probe(const std::string& path, int dir_fd, const std::string& name, bool& is_archive) {
    is_archive = false;
    if (!ClassifyFileName(path, kClassSearched)) return false;
    StartProbe(path);
    const std::string extension = UpperExtension(path);
    if (const int kind = GetArchiveKind(path); kind != 0) {
      is_archive = true;
      return quick_ || archives_.HasArchiveSignature(path, kind);
    }
    const auto readers = readers_.find(extension);
    if (readers == readers_.end()) return false;
    if (quick_) return true;
    // The truth value decides, not the family: a file of our own format may
    // carry family 0.
    prefix_.Path.clear();  // read afresh for every probe
    ReadPrefix(path, dir_fd, name, kProbePrefixBytes);
    bool first = true;
    for (const ExtensionReader& row : readers->second) {
      if (!first) StartProbe(path);
      first = false;
      scratch_->SizeOnlyPrefixRanOut = false;
      probe_reader_ = &row;
      if (row.Read(*scratch_)) return true;
      // The first bytes did not settle it: this reader again on more of the
      // file, from a clean model.
      for (const std::int32_t longer : {kLongProbePrefixBytes, 0}) {
        if (!scratch_->SizeOnlyPrefixRanOut) break;
        scratch_->SizeOnlyPrefixRanOut = false;
        FreshScratch();
        StartProbe(path);
        scratch_->SizeOnlyPrefix = longer;
        if (longer != 0) ReadPrefix(path, dir_fd, name, longer);
        probe_reader_ = &row;
        const bool read = row.Read(*scratch_);
        scratch_->SizeOnlyPrefix = kProbePrefixBytes;
        if (read) return true;
      }
      ReadPrefix(path, dir_fd, name, kProbePrefixBytes);
    }
    return false;
  }

  // The first bytes of the file `path`, opened as `name` in the folder open
  // as `dir_fd`, read once for every reader that tries it; a file that
  // cannot be read leaves the readers to fail on their own. Every probed
  // file is a regular one by the walk's listing or a look at its attributes.
  void ReadPrefix(const std::string& path, int dir_fd, const std::string& name, std::int32_t limit) {
    if (prefix_.Path == path && prefix_.Limit == limit) return;
    if (ReadFilePrefixAt(dir_fd, name, limit, prefix_, true)) {
      prefix_.Path = path;
    } else {
      prefix_.Path.clear();
    }
  }

  // The per-file reset: the fields a probe reads or judges by start clean,
  // without rebuilding the model. A probe that left stitches or lists behind
  // (a reader that read past the size) gets a whole reset, so nothing piles
  // up from file to file.
  void StartProbe(const std::string& path) {
    PatternModel& m = *scratch_;
    if (LeftContent(m)) FreshScratch();
    MainState().CurrentPatternPath = path;
    m.LibraryMemberIndex = 0;
    m.LoadedFormatFamily = 0;
    m.LoadedFormatVariant = 0;
    m.FileVersionReal = 0;
    m.FileVersionNumber = 0;
    m.FileVersionText.clear();
    m.PatternWidth = 0;
    m.PatternHeight = 0;
    m.IsEmbroideryPattern = false;
    m.IsQuiltPattern = false;
    m.PictureViewMode = 0;
    probe_reader_ = nullptr;
  }

  void FreshScratch() {
    ResetPattern(*scratch_);
    scratch_->SizeOnlyRead = true;
    scratch_->SizeOnlyPrefix = kProbePrefixBytes;
    scratch_->SizeOnlyPrefixRead = &prefix_;
  }

  static bool LeftContent(const PatternModel& m) {
    return m.Grid.Width() != 0 || m.BackStitches.Count() != 0 || m.FrenchKnots.Count() != 0 ||
           m.Beads.Count() != 0 || m.EmbroideryStitches.Count() != 0 || m.QuiltPoints.Count() != 0 ||
           m.ShapeMarks.Count() != 0 || m.ColorBlocks.Count() != 0 || m.NameTally.Count() != 0 ||
           m.LibraryMembers.Count() != 0 || !m.PatternNotes.empty() || !m.TempPictureFilePath.empty();
  }

  // Most stitch and quilting formats know their size only from their
  // stitches, so their readers stop without it in size-only mode: a design
  // that is a hit is read whole once, for the size its report line gives.
  void LearnDesignSize(const std::string& path) {
    PatternModel& probed = *scratch_;
    if (probed.IsChart() || (probed.PatternWidth > 0 && probed.PatternHeight > 0) || probe_reader_ == nullptr) return;
    MainWindowState& main = MainState();
    PatternModel whole;
    ResetPattern(whole);
    main.CurrentPatternPath = path;
    main.SizeOnlyMode = false;
    const bool read = probe_reader_->Read(whole);
    SetBusyCursor(true);  // a whole read ends with the pointer off; the search's stays on
    main.SizeOnlyMode = true;
    if (!read) return;
    probed.PatternWidth = whole.PatternWidth;
    probed.PatternHeight = whole.PatternHeight;
  }

  // A quilting design is tested by its size like a chart, in its own units,
  // but its reader stops before the size in size-only mode: when the
  // orientation or the size class looks at it, it is read whole first.
  void MeasureQuiltDesign(const std::string& path) {
    if (!scratch_->IsQuiltPattern || criteria_.Quick) return;
    if (criteria_.Orientation != 0 || criteria_.SizeClass != 0) LearnDesignSize(path);
  }

  void AddResult(const std::string& path, const std::string& archive, std::time_t modified, std::int64_t size) {
    LearnDesignSize(path);
    SearchResult result;
    result.Path = path;
    result.ArchivePath = archive;
    result.FileDate = modified;
    result.FileSize = size;
    result.Width = scratch_->PatternWidth;
    result.Height = scratch_->PatternHeight;
    result.IsDesign = !scratch_->IsChart();
    result.Version = GetVersionLabel(*scratch_);
    state_.Results.Add(std::move(result));
  }

  SearchState& state_;
  SearchWindowPort& window_;
  SearchArchivePort& archives_;
  const SearchCriteria criteria_;
  const bool quick_;
  const bool read_archives_;
  std::unordered_map<std::string, std::vector<ExtensionReader>> readers_;
  FilePrefix prefix_;  // before scratch_, which points to it
  std::unique_ptr<PatternModel> scratch_;
  const ExtensionReader* probe_reader_ = nullptr;  // the reader of the last probe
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
  state.CancelRequested = false;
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
  if (!Setting().SrcBothP || b.empty() || ca == cb) {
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
