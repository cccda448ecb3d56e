#include "mainwindow/archives.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

#include "base/ascii_case.h"
#include "base/file_helpers.h"
#include "base/path_helpers.h"
#include "base/program_run.h"
#include "mainwindow/archive_browsing.h"
#include "mainwindow/work_folders.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/busy_cursor.h"
#include "services/settings.h"
#include "services/status_line.h"

namespace {

constexpr std::array<std::string_view, 5> kSignatures = {"", "PK", "7z", "Rar", "BZ"};
constexpr int kSearchedClass = 4;

// The first bytes of a regular file; "" for anything else (a FIFO named
// like an archive must not block the window).
std::string LeadingBytes(const std::string& path, std::size_t count) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return "";
  std::string bytes;
  struct stat info {};
  if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
    bytes.resize(count);
    std::size_t got = 0;
    while (got < count) {
      const ssize_t n = ::read(descriptor, bytes.data() + got, count - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
  }
  ::close(descriptor);
  return bytes;
}

bool IsShown(const PatternModel& pattern) { return &pattern == &Pattern(); }

// The password goes to the tool's input, which it reads when an archive
// asks for one; "*" stands for none, as a prompt must get an answer.
std::string PasswordInput() {
  const std::string& password = Setting().Password;
  return (password.empty() ? std::string("*") : password) + "\n";
}

ProgramOutcome RunTool(std::vector<std::string> arguments, std::chrono::milliseconds limit) {
  ArchiveToolState& state = ArchiveTool();
  // Window events run during the wait; a click that would start the tool
  // again meanwhile finds it busy and gets nothing.
  static bool running = false;
  if (running) return {};
  running = true;
  struct Done {
    ~Done() { running = false; }
  } done;
  ProgramRun run;
  run.Arguments = std::move(arguments);
  // Names are exchanged as UTF-8 whatever the user's locale.
  run.Environment = {"LC_ALL=C.UTF-8"};
  run.Input = PasswordInput();
  run.TimeLimit = limit;
  run.BetweenSlices = [&state] {
    WaitSeconds(0);
    return state.CancelTest ? state.CancelTest() : MainState().Quitting;
  };
  return RunCapturedProgram(run);
}

// The listing's text up to its last complete entry when it was cut.
std::string_view WholeEntries(const ProgramOutcome& outcome) {
  std::string_view text = outcome.Output;
  if (outcome.OutputCut) {
    const std::size_t end = text.rfind("\n\n");
    text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
  }
  return text;
}

void ListArchive(int kind, bool member_list, int member_class) {
  MainWindowState& main = MainState();
  ArchiveToolState& state = ArchiveTool();
  const std::string archive = main.CurrentPatternPath;
  ArchiveListing listing;
  if (kind == kArchiveBzip2) {
    listing = Bzip2Listing(archive);
  } else {
    const ProgramOutcome outcome = RunTool(
        {main.SevenZipPath, "l", "-slt", "-sccUTF-8", "-scsUTF-8", "--", archive}, state.ListingTimeLimit);
    if (outcome.Finished) {
      listing = ParseArchiveListing(WholeEntries(outcome), kind, member_list ? member_class : kSearchedClass);
    }
  }
  if (member_list) main.ArchiveMembers.clear();
  state.ListedArchive = archive;
  state.Planned.clear();
  std::set<std::string> members;
  for (const ListedEntry& entry : listing.Members) members.insert(entry.Name);
  for (const ListedEntry& entry : listing.Extracts) {
    PlannedExtract planned{entry, members.count(entry.Name) > 0, -1};
    if (planned.IsMember) {
      const std::string shown = MemberDisplayName(entry.Name);
      if (member_list) {
        main.ArchiveMembers.push_back(shown);
      } else {
        state.CandidatesPending = true;
        planned.Candidate = static_cast<int>(state.Candidates.size());
        state.Candidates.push_back({AddBackslash(main.ArchiveTempFolder) + SplitPath(kSplitFileName, shown), archive});
      }
    }
    state.Planned.push_back(std::move(planned));
  }
  if (member_list) {
    main.ArchiveMemberCount = static_cast<std::int16_t>(
        std::min<std::size_t>(main.ArchiveMembers.size(), std::numeric_limits<std::int16_t>::max()));
  }
}

// The regular files under a folder by their path relative to it, with
// their sizes; links are never followed.
void CollectFiles(int folder, const std::string& prefix, int depth, std::map<std::string, std::int64_t>& files) {
  if (depth > 64) return;
  DIR* listing = ::fdopendir(folder);
  if (listing == nullptr) {
    ::close(folder);
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (::fstatat(::dirfd(listing), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode)) {
      files[prefix + name] = info.st_size;
    } else if (S_ISDIR(info.st_mode)) {
      const int inner = ::openat(::dirfd(listing), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (inner >= 0) CollectFiles(inner, prefix + name + "/", depth + 1, files);
    }
  }
  ::closedir(listing);
}

std::string Stem(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string DottedExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

// Chooses the names the planned entries take in the folder: their file
// names, with " (n)" before the extension where a name is taken; a
// companion follows the new stem of the member it belongs to (same folder
// in the archive, same stem).
class NamePlan {
 public:
  explicit NamePlan(std::string folder) : folder_(std::move(folder)) {}

  std::vector<std::string> Plan(const std::vector<PlannedExtract>& planned) {
    std::vector<std::string> names(planned.size());
    std::map<std::string, std::string> stems;  // archive folder + upper stem -> stem taken
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t i = 0; i < planned.size(); ++i) {
        const std::string shown = MemberDisplayName(planned[i].Entry.Name);
        const bool follows = IsCompanionName(shown);
        if ((pass == 0) == follows) continue;
        std::string name = SplitPath(kSplitFileName, shown);
        std::replace(name.begin(), name.end(), '\0', '_');
        if (name.empty() || name == "." || name == "..") continue;
        const std::string folder = shown.size() > name.size() ? shown.substr(0, shown.size() - name.size()) : "";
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
        stems.emplace(key, Stem(names[i]));
      }
    }
    return names;
  }

 private:
  bool Taken(const std::string& name) const {
    if (taken_.count(name) > 0) return true;
    struct stat info {};
    return ::lstat((folder_ + "/" + name).c_str(), &info) == 0;
  }
  std::string Free(const std::string& name) const {
    if (!Taken(name)) return name;
    for (int n = 2;; ++n) {
      const std::string numbered = Stem(name) + " (" + std::to_string(n) + ")" + DottedExtension(name);
      if (!Taken(numbered)) return numbered;
    }
  }
  std::string Take(const std::string& name) {
    taken_.insert(name);
    return name;
  }

  std::string folder_;
  std::set<std::string> taken_;
};

void ExtractArchive() {
  MainWindowState& main = MainState();
  ArchiveToolState& state = ArchiveTool();
  const std::string archive = main.CurrentPatternPath;
  const std::string target = main.ArchiveTempFolder;
  if (target.find('/') == std::string::npos || state.ListedArchive != archive || state.Planned.empty()) return;
  const std::string work = SplitPath(kSplitFolder, target);

  std::string staging_template = work + "/.unpack-XXXXXX";
  if (::mkdtemp(staging_template.data()) == nullptr) return;
  const std::string staging = staging_template;
  std::string list_template = work + "/.include-XXXXXX";
  const int list = ::mkostemp(list_template.data(), O_CLOEXEC);  // 0600
  if (list < 0) {
    RemoveFolderTree(staging);
    return;
  }
  const std::string list_path = list_template;
  std::vector<ListedEntry> entries;
  for (const PlannedExtract& planned : state.Planned) entries.push_back(planned.Entry);
  const std::string text = IncludeListText(entries);
  const bool written = ::write(list, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(list);
  if (written) {
    RunTool({main.SevenZipPath, "x", "-sccUTF-8", "-scsUTF-8", "-i@" + list_path, "-o" + staging, "-y", "--", archive},
            state.ExtractionTimeLimit);
  }
  ::unlink(list_path.c_str());

  std::map<std::string, std::int64_t> files;
  const int staged = ::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (staged >= 0) CollectFiles(staged, "", 0, files);
  const std::vector<std::string> names = NamePlan(target).Plan(state.Planned);
  for (std::size_t i = 0; i < state.Planned.size(); ++i) {
    const PlannedExtract& planned = state.Planned[i];
    if (names[i].empty()) continue;
    const std::string destination = target + "/" + names[i];
    if (planned.Candidate >= 0 && planned.Candidate < static_cast<int>(state.Candidates.size())) {
      state.Candidates[static_cast<std::size_t>(planned.Candidate)].Path = destination;
    }
    // The tool stores an old ZIP's name bytes as they are.
    const auto found = files.find(planned.Entry.Name);
    if (found == files.end()) continue;
    // A member a wrong password left empty or short is no file of the archive.
    if (planned.Entry.Size >= 0 && found->second != planned.Entry.Size) continue;
    ::rename((staging + "/" + found->first).c_str(), destination.c_str());
  }
  RemoveFolderTree(staging);
}

}  // namespace

ArchiveToolState& ArchiveTool() {
  static ArchiveToolState state;
  return state;
}

bool ArchiveToolExists() {
  const std::string& tool = MainState().SevenZipPath;
  if (tool.empty()) return false;
  if (tool.find('/') != std::string::npos) return ::access(tool.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "";
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string folder(folders.substr(0, colon));
    if (!folder.empty() && ::access((folder + "/" + tool).c_str(), X_OK) == 0) return true;
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
  }
  return false;
}

bool CheckArchiveSignature(PatternModel& pattern, int kind, int member_class) {
  if (kind < kArchiveZip || kind > kArchiveBzip2) return false;
  const std::string_view signature = kSignatures[static_cast<std::size_t>(kind)];
  bool result = LeadingBytes(MainState().CurrentPatternPath, signature.size()) == signature;
  pattern.LoadedFormatVariant = static_cast<std::int16_t>(kind);
  if (pattern.ScanOnlyRead || MainState().ScanOnlyMode) {
    pattern.FileVersionText = "-";
    return result;
  }
  if (Setting().Archives != 0 && IsShown(pattern)) {
    MainState().ArchiveMemberCount = 0;
    MainState().ArchiveMembers.clear();
    if (result) {
      if (!ArchiveToolExists()) {
        result = false;
      } else {
        RunArchiveTool(kArchiveList, kind, true, true, member_class);
      }
    }
    SetBusyCursor(false);
  }
  return result;
}

void RunArchiveTool(int operation, int kind, bool member_list, bool empty_first, int member_class) {
  MainWindowState& main = MainState();
  SetBusyCursor(true);
  switch (operation) {
    case kArchiveEmpty:
      ShowStatus(status::kArchiveEmptying);
      if (!main.ArchiveTempFolder.empty()) EmptyFolder(main.ArchiveTempFolder, 0);
      break;
    case kArchiveList:
      ShowStatus(status::kArchiveListing);
      ListArchive(kind, member_list, member_class);
      break;
    case kArchiveExtract:
      ShowStatus(status::kArchiveExtracting);
      if (member_list) main.ArchiveExtracted = true;
      if (empty_first) {
        RunArchiveTool(kArchiveEmpty, kind, member_list, false, member_class);
        SetBusyCursor(true);
      }
      main.BrowsedArchivePath = main.CurrentPatternPath;
      ShowStatus(status::kArchiveExtracting);
      ExtractArchive();
      break;
    default: break;
  }
  ShowStatus(status::kClear);
  SetBusyCursor(false);
}

bool ArchiveToolPort::CheckArchiveSignature(PatternModel& pattern, int kind, int mode) {
  return ::CheckArchiveSignature(pattern, kind, mode);
}

void ArchiveToolPort::BrowseExtractedArchive() {
  if (page_ != nullptr) ::BrowseExtractedArchive(*page_);
}

ArchiveToolPort& InstalledArchiveTool() {
  static ArchiveToolPort port;
  return port;
}
