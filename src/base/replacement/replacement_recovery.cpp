#include "base/replacement/replacement_recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>
#include <string_view>

#include "base/path_helpers.h"
#include "base/replacement/hidden_names.h"
#include "base/replacement/journal_records.h"
#include "base/replacement/rename_without_replacing.h"
#include "base/replacement/replacement_journal.h"
#include "base/replacement/replacement_settlement.h"

namespace {

// The journal of earlier versions and the two files beside it.
constexpr std::string_view kEarlierJournal = "Tolvarenne.jnl";
constexpr std::string_view kEarlierJournalLock = "Tolvarenne.jnl.lock";
constexpr std::string_view kEarlierJournalCopy = "Tolvarenne.jnl.new";
constexpr std::string_view kSetAsideTail = ".set-aside";
constexpr int kSetAsideAttempts = 100;

struct JournalFolder {
  std::string Path;
  int Descriptor = -1;
  std::string Inside(std::string_view name) const { return AddBackslash(Path) + std::string(name); }
};

// Renames what is at the name to a name of its own beside it; never removes
// it, as it may not be ours.
void SetJournalAside(const JournalFolder& folder, std::string_view name, JournalTrouble trouble,
                     RecoveryReport& report, bool tell = true) {
  SetAsideJournal aside{folder.Inside(name), trouble, "", 0};
  for (int n = 1; n <= kSetAsideAttempts; ++n) {
    std::string candidate = std::string(name);
    if (n > 1) candidate += "." + std::to_string(n);
    candidate += kSetAsideTail;
    if (RenameWithoutReplacing(aside.Path, folder.Inside(candidate))) {
      aside.SetAsideAs = folder.Inside(candidate);
      break;
    }
    aside.Error = errno;
    if (errno != EEXIST) break;
  }
  if (!aside.SetAsideAs.empty()) aside.Error = 0;
  if (tell) report.SetAside.push_back(std::move(aside));
}

// Why what is at the name cannot be a journal of ours, from what it is
// without following it; nullopt when it can.
std::optional<JournalTrouble> TroubleOfJournal(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return JournalTrouble::kNotPlainFile;
  if (info.st_uid != ::geteuid()) return JournalTrouble::kAnotherUsers;
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return JournalTrouble::kWritableByOthers;
  if (static_cast<std::uint64_t>(info.st_size) > kMaxJournalBytes) return JournalTrouble::kTooLarge;
  return std::nullopt;
}

// The journal opened for reading, never through a link and never blocking,
// and found again the same plain file of ours once open; what cannot be a
// journal is set aside unread. -1 when there is nothing to read.
int OpenJournalToRead(const JournalFolder& folder, std::string_view name, RecoveryReport& report) {
  const std::string at(name);
  struct stat named {};
  if (::fstatat(folder.Descriptor, at.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  if (const std::optional<JournalTrouble> trouble = TroubleOfJournal(named)) {
    SetJournalAside(folder, name, *trouble, report);
    return -1;
  }
  const int fd = ::openat(folder.Descriptor, at.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino ||
      TroubleOfJournal(opened)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A file of a set that waits, under its folder.
void AddAwayFile(std::vector<AwaySetFolder>& away, const std::string& file) {
  const std::string folder = FolderHolding(file);
  auto place = std::find_if(away.begin(), away.end(), [&](const AwaySetFolder& f) { return f.Folder == folder; });
  if (place == away.end()) place = away.insert(away.end(), AwaySetFolder{folder, {}});
  if (std::find(place->Files.begin(), place->Files.end(), file) == place->Files.end()) place->Files.push_back(file);
}

// The sets that wait and were never told, marked as told now.
std::vector<std::string> MarkAwaySetsTold(std::vector<JournalSet>& waiting) {
  std::vector<std::string> files;
  for (JournalSet& set : waiting) {
    if (set.AwayNamed) continue;
    set.AwayNamed = true;
    for (const JournalSetFile& file : set.Files) files.push_back(file.Target);
  }
  return files;
}

// Settles what the journal of an ended instance holds; what must wait goes
// into this instance's journal first, marked as told when this start tells
// it. False when it could not be kept there: the ended journal then stays
// for a later start, which tells it.
bool SettleEndedJournal(const JournalContent& content, RecoveryReport& report) {
  SettlementNotes notes;
  std::vector<JournalSet> waiting_sets;
  // A set's own files are the set's to settle, not left to the temporaries.
  std::set<std::string> of_sets;
  for (const JournalSet& set : content.OpenSets) {
    for (const JournalSetFile& file : set.Files) {
      of_sets.insert(file.Temporary);
      of_sets.insert(file.Kept);
    }
    if (SettleJournalSet(set, notes) == Settlement::kWaiting) waiting_sets.push_back(set);
  }
  for (const JournalTemporary& temporary : content.Temporaries) {
    if (of_sets.count(temporary.Path) != 0) continue;
    SettleJournalTemporary(temporary, notes);
  }
  const auto add = [](std::vector<std::string>& to, const std::vector<std::string>& from) {
    to.insert(to.end(), from.begin(), from.end());
  };
  add(report.Left, notes.Left);
  add(report.PutBack, notes.PutBack);
  add(report.Finished, notes.Finished);
  add(report.Unsettled, notes.Unsettled);
  const std::vector<std::string> told = MarkAwaySetsTold(waiting_sets);
  if (!CarryIntoOwnJournal(waiting_sets)) return false;
  for (const std::string& file : told) AddAwayFile(report.Away, file);
  return true;
}

void RecoverInstanceJournal(const JournalFolder& folder, std::string_view name, RecoveryReport& report) {
  const int fd = OpenJournalToRead(folder, name, report);
  if (fd < 0) return;
  // Never waited on: a journal whose lock is held is a live instance's.
  bool locked = true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK || errno == EINTR) {
      ::close(fd);
      return;
    }
    locked = false;  // no locks on this file system: the head alone tells
  }
  std::string bytes;
  // Another start may have settled and removed it between our look and our
  // lock.
  if (!NameHoldsOpenFile(folder.Inside(name), fd) || !ReadJournalBytes(fd, bytes)) {
    ::close(fd);
    return;
  }
  const JournalContent content = ReadJournalContent(bytes);
  const bool ended = content.Head ? LifeOfInstance(content.Head->Writer) == InstanceLife::kEnded : locked;
  if (ended && SettleEndedJournal(content, report)) {
    if (content.Damaged) SetJournalAside(folder, name, JournalTrouble::kDamaged, report);
    else ::unlinkat(folder.Descriptor, std::string(name).c_str(), 0);
  }
  ::close(fd);  // lets the lock go
}

// The hidden files of ours still there that the earlier version's journal
// names: its lines "file", target, temporary, kept name, then device and
// inode numbers, separators escaped.
std::optional<std::string> UnescapeEarlierField(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    const std::string_view code = text.substr(i + 1, 2);
    if (code == "25") out += '%';
    else if (code == "09") out += '\t';
    else if (code == "0A") out += '\n';
    else return std::nullopt;
    i += 2;
  }
  return out;
}

void NameHiddenFilesOfEarlierJournal(std::string_view text, std::vector<std::string>& named) {
  std::set<std::string> seen;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    std::vector<std::string> fields;
    bool readable = true;
    for (std::size_t from = 0; readable;) {
      const std::size_t tab = line.find('\t', from);
      const auto field = UnescapeEarlierField(line.substr(from, tab == std::string_view::npos ? line.npos : tab - from));
      readable = field.has_value();
      if (readable) fields.push_back(*field);
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    if (!readable || fields.size() != 6 || fields[0] != "file") continue;
    const std::string& target = fields[1];
    for (const auto& [path, suffix] : {std::pair{fields[2], kHiddenTemporarySuffix}, std::pair{fields[3], kHiddenKeptSuffix}}) {
      struct stat info {};
      if (!IsHiddenNameBeside(path, suffix, target) || ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
          info.st_uid != ::geteuid() || !seen.insert(path).second)
        continue;
      named.push_back(path);
    }
  }
}

// A file beside the earlier journal (its lock, its copy being written):
// removed when it is a plain file of ours, else set aside.
void RetireEarlierJournalFile(const JournalFolder& folder, std::string_view name, RecoveryReport& report) {
  struct stat info {};
  if (::fstatat(folder.Descriptor, std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (const std::optional<JournalTrouble> trouble = TroubleOfJournal(info)) SetJournalAside(folder, name, *trouble, report);
  else ::unlinkat(folder.Descriptor, std::string(name).c_str(), 0);
}

// The earlier version's journal, unless an instance of that version still
// holds its lock.
void RetireEarlierJournal(const JournalFolder& folder, RecoveryReport& report) {
  struct stat info {};
  const std::string lock_name(kEarlierJournalLock);
  if (::fstatat(folder.Descriptor, lock_name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !TroubleOfJournal(info)) {
    const int lock = ::openat(folder.Descriptor, lock_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool held = lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (lock >= 0) ::close(lock);
    if (held) return;
  }
  const int fd = OpenJournalToRead(folder, kEarlierJournal, report);
  if (fd >= 0) {
    std::string text;
    std::vector<std::string> named;
    if (ReadJournalBytes(fd, text)) NameHiddenFilesOfEarlierJournal(text, named);
    ::close(fd);
    // Kept beside the files it names, which it tells apart; else it goes.
    if (named.empty()) ::unlinkat(folder.Descriptor, std::string(kEarlierJournal).c_str(), 0);
    else SetJournalAside(folder, kEarlierJournal, JournalTrouble::kDamaged, report, false);
    report.Unsettled.insert(report.Unsettled.end(), named.begin(), named.end());
  }
  RetireEarlierJournalFile(folder, kEarlierJournalLock, report);
  RetireEarlierJournalFile(folder, kEarlierJournalCopy, report);
}

}  // namespace

RecoveryReport RecoverInterruptedReplacements() {
  RecoveryReport report;
  JournalFolder folder{ReplacementJournalFolder(), -1};
  if (folder.Path.empty()) return report;
  folder.Descriptor = ::open(folder.Path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder.Descriptor < 0) return report;
  const std::string own = ReplacementJournalPath();
  std::vector<std::string> journals;
  bool earlier = false;
  const int listed = ::dup(folder.Descriptor);
  if (DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr) {
    while (const dirent* entry = ::readdir(listing)) {
      const std::string_view name = entry->d_name;
      if (IsInstanceJournalName(name) && folder.Inside(name) != own) journals.emplace_back(name);
      if (name == kEarlierJournal || name == kEarlierJournalLock || name == kEarlierJournalCopy) earlier = true;
    }
    ::closedir(listing);
  } else if (listed >= 0) {
    ::close(listed);
  }
  for (const std::string& name : journals) RecoverInstanceJournal(folder, name, report);
  if (earlier) RetireEarlierJournal(folder, report);
  ::close(folder.Descriptor);
  return report;
}
