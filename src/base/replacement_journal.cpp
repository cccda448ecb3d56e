#include "base/replacement_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

#include "base/file_bytes.h"
#include "base/file_helpers.h"
#include "base/path_helpers.h"

namespace {

// How long a start waits for another instance's commit (a few renames) to
// let go of the journal before it leaves the recovery to the next start.
constexpr auto kRecoveryLockPatience = std::chrono::seconds(5);
constexpr auto kRecoveryLockPoll = std::chrono::milliseconds(50);

std::string& JournalPath() {
  static std::string path;
  return path;
}

std::string JournalLockPath() { return JournalPath() + ".lock"; }

// Paths may hold any byte but NUL: the journal's separators are escaped.
std::string EscapeJournalField(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '%') out += "%25";
    else if (c == '\t') out += "%09";
    else if (c == '\n') out += "%0A";
    else out += c;
  }
  return out;
}

std::optional<std::string> UnescapeJournalField(std::string_view text) {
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

std::string IdentityField(const std::optional<FileIdentity>& file) {
  if (!file) return "-";
  return std::to_string(file->Device) + " " + std::to_string(file->Inode);
}

std::optional<std::optional<FileIdentity>> ParseIdentityField(const std::string& text) {
  if (text == "-") return std::optional<FileIdentity>{};
  unsigned long long device = 0, inode = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%llu %llu%c", &device, &inode, &tail) != 2) return std::nullopt;
  return std::optional<FileIdentity>{FileIdentity{device, inode}};
}

std::vector<std::string> SplitJournalLine(std::string_view line, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(separator, start);
    fields.emplace_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// An entry: "commit", one "file" line per file, "end".
std::string EntryText(const JournalledCommit& commit) {
  std::string text = "commit\n";
  for (const JournalledFile& file : commit) {
    text += "file\t" + EscapeJournalField(file.Target) + "\t" + EscapeJournalField(file.Temporary) + "\t" +
            EscapeJournalField(file.Kept) + "\t" + IdentityField(file.New) + "\t" + IdentityField(file.Old) + "\n";
  }
  return text + "end\n";
}

std::optional<JournalledCommit> ParseEntry(const std::string& entry) {
  const std::vector<std::string> lines = SplitJournalLine(entry, '\n');
  // "commit", the files, "end" and the empty text after the last newline.
  if (lines.size() < 4 || lines.front() != "commit" || lines[lines.size() - 2] != "end" || !lines.back().empty())
    return std::nullopt;
  JournalledCommit commit;
  for (std::size_t i = 1; i + 2 < lines.size(); ++i) {
    const std::vector<std::string> fields = SplitJournalLine(lines[i], '\t');
    if (fields.size() != 6 || fields[0] != "file") return std::nullopt;
    JournalledFile file;
    const auto target = UnescapeJournalField(fields[1]);
    const auto temporary = UnescapeJournalField(fields[2]);
    const auto kept = UnescapeJournalField(fields[3]);
    const auto fresh = ParseIdentityField(fields[4]);
    const auto old = ParseIdentityField(fields[5]);
    if (!target || !temporary || !kept || !fresh || !*fresh || !old || target->empty() || temporary->empty() ||
        kept->empty() != !old->has_value())
      return std::nullopt;
    commit.push_back({*target, *temporary, *kept, **fresh, *old});
  }
  return commit;
}

// The journal's entries as written; an entry that does not read as one is
// kept as it is, never dropped. Nothing when a journal is there that cannot
// be read whole (a pipe, a device, a file far larger than any journal):
// then no entry is known, and none may be written over it.
std::optional<std::vector<std::string>> ReadJournalEntries() {
  std::vector<std::string> entries;
  std::string text;
  if (!ReadSmallFile(JournalPath(), text)) {
    struct stat info {};
    if (::lstat(JournalPath().c_str(), &info) != 0 && errno == ENOENT) return entries;
    errno = EINVAL;
    return std::nullopt;
  }
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\nend\n", start);
    end = end == std::string::npos ? text.size() : end + 5;
    entries.push_back(text.substr(start, end - start));
    start = end;
  }
  return entries;
}

// Replaces the journal whole: a crash leaves the old one or the new one.
// No entries left: no journal.
bool WriteJournalEntries(const std::vector<std::string>& entries) {
  const std::string& path = JournalPath();
  if (entries.empty()) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return false;
    SyncFolderHolding(path);
    return true;
  }
  std::string text;
  for (const std::string& entry : entries) text += entry;
  const std::string fresh = path + ".new";
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t got = ::write(fd, text.data() + written, text.size() - written);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    written += static_cast<std::size_t>(got);
  }
  bool ok = written == text.size() && ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  ok = ok && ::rename(fresh.c_str(), path.c_str()) == 0 && SyncFolderHolding(path);
  if (!ok) {
    const int failure = errno != 0 ? errno : saved;
    ::unlink(fresh.c_str());
    errno = failure;
  }
  return ok;
}

// The lock beside the journal, held by a descriptor; -1 when it could not
// be taken (within the patience given, or at all).
int LockJournal(bool patient) {
  const int fd = ::open(JournalLockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (patient) {
    if (::flock(fd, LOCK_EX) == 0) return fd;
  } else {
    const auto give_up = std::chrono::steady_clock::now() + kRecoveryLockPatience;
    do {
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
      std::this_thread::sleep_for(kRecoveryLockPoll);
    } while (std::chrono::steady_clock::now() < give_up);
  }
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return -1;
}

void UnlockJournal(int& fd) {
  if (fd < 0) return;
  ::close(fd);  // lets the lock go
  fd = -1;
}

bool NameIs(const std::string& path, const std::optional<FileIdentity>& file) {
  return file && !path.empty() && IdentityOfName(path) == file;
}

bool NameExists(const std::string& path) { return !path.empty() && IdentityOfName(path).has_value(); }

bool FolderPresent(const std::string& path) {
  struct stat info {};
  return ::stat(FolderHolding(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// What stays of a file the recovery could not settle: each of its names
// still there, so that the user finds every version.
void NoteLeft(const JournalledFile& file, std::vector<std::string>& left) {
  for (const std::string* path : {&file.Target, &file.Temporary, &file.Kept})
    if (NameExists(*path)) left.push_back(*path);
}

// The new version takes the target's name over the old one (or its absence,
// or the old one moved to its kept name); the kept old one goes.
void FinishForward(const JournalledFile& file, std::vector<std::string>& left) {
  if (!NameIs(file.Target, file.New)) {
    const bool target_as_left = file.Old ? NameIs(file.Target, file.Old) ||
                                               (!NameExists(file.Target) && NameIs(file.Kept, file.Old))
                                         : !NameExists(file.Target);
    if (!target_as_left || !NameIs(file.Temporary, file.New) ||
        ::rename(file.Temporary.c_str(), file.Target.c_str()) != 0) {
      NoteLeft(file, left);
      return;
    }
  }
  if (file.Old) {
    if (NameIs(file.Kept, file.Old)) ::unlink(file.Kept.c_str());
    else if (NameExists(file.Kept)) left.push_back(file.Kept);
  }
}

// The old version takes its name back (a target that had none goes); the
// new version goes.
void RollBack(const JournalledFile& file, std::vector<std::string>& left) {
  bool settled = true;
  if (NameIs(file.Target, file.New)) {
    if (!file.Old) {
      settled = ::unlink(file.Target.c_str()) == 0;
    } else {
      settled = NameIs(file.Kept, file.Old) && ::rename(file.Kept.c_str(), file.Target.c_str()) == 0;
    }
  } else if (file.Old) {
    if (NameIs(file.Target, file.Old)) {
      if (NameIs(file.Kept, file.Old)) ::unlink(file.Kept.c_str());  // a second name of the same file
    } else if (!NameExists(file.Target)) {
      settled = NameIs(file.Kept, file.Old) && ::rename(file.Kept.c_str(), file.Target.c_str()) == 0;
    } else {
      settled = false;  // the user's own file since
    }
  }
  if (NameIs(file.Temporary, file.New)) ::unlink(file.Temporary.c_str());
  if (!settled) NoteLeft(file, left);
  else if (file.Old && NameExists(file.Kept)) left.push_back(file.Kept);
}

}  // namespace

void SetReplacementJournal(std::string path) { JournalPath() = std::move(path); }

const std::string& ReplacementJournalPath() { return JournalPath(); }

JournalHold::~JournalHold() { UnlockJournal(lock_); }

bool JournalHold::Record(const JournalledCommit& commit) {
  if (JournalPath().empty()) return true;
  lock_ = LockJournal(true);
  if (lock_ < 0) return false;
  std::optional<std::vector<std::string>> read = ReadJournalEntries();
  if (!read) {
    const int saved = errno;
    UnlockJournal(lock_);
    errno = saved;
    return false;
  }
  before_ = std::move(*read);
  std::vector<std::string> entries = before_;
  entries.push_back(EntryText(commit));
  if (WriteJournalEntries(entries)) return true;
  const int saved = errno;
  UnlockJournal(lock_);
  errno = saved;
  return false;
}

void JournalHold::Forget() {
  if (lock_ < 0) return;
  WriteJournalEntries(before_);
  UnlockJournal(lock_);
}

std::vector<std::string> RecoverInterruptedReplacements() {
  std::vector<std::string> left;
  // No journal: nothing to recover, and no lock file made for nothing. A
  // journal written meanwhile is a live commit's.
  struct stat info {};
  if (JournalPath().empty() || ::stat(JournalPath().c_str(), &info) != 0) return left;
  int lock = LockJournal(false);
  if (lock < 0) return left;
  const std::optional<std::vector<std::string>> read = ReadJournalEntries();
  if (!read) {
    UnlockJournal(lock);
    return left;
  }
  const std::vector<std::string>& entries = *read;
  std::vector<std::string> waiting;
  for (const std::string& entry : entries) {
    const std::optional<JournalledCommit> commit = ParseEntry(entry);
    bool present = commit.has_value();
    if (present)
      for (const JournalledFile& file : *commit) present = present && FolderPresent(file.Target);
    if (!present) {
      waiting.push_back(entry);
      continue;
    }
    bool all_new_there = true;
    for (const JournalledFile& file : *commit)
      all_new_there = all_new_there && (NameIs(file.Target, file.New) || NameIs(file.Temporary, file.New));
    for (const JournalledFile& file : *commit) {
      if (all_new_there) FinishForward(file, left);
      else RollBack(file, left);
    }
  }
  if (waiting.size() != entries.size()) WriteJournalEntries(waiting);
  UnlockJournal(lock);
  return left;
}

FileIdentitySet JournalledNewVersions() {
  FileIdentitySet versions;
  if (JournalPath().empty()) return versions;
  int lock = LockJournal(true);
  if (lock < 0) return versions;
  for (const std::string& entry : ReadJournalEntries().value_or(std::vector<std::string>{}))
    if (const std::optional<JournalledCommit> commit = ParseEntry(entry))
      for (const JournalledFile& file : *commit) versions.Add(file.New);
  UnlockJournal(lock);
  return versions;
}
