#include "base/replacement/replacement_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "base/file_helpers.h"
#include "base/home_account.h"
#include "base/path_helpers.h"
#include "base/replacement/crash_points.h"
#include "base/replacement/file_sync.h"
#include "base/replacement/random_name_letters.h"

namespace {

constexpr std::string_view kJournalNamePrefix = "Tolvarenne-";
constexpr std::string_view kJournalNameSuffix = ".jnl";
constexpr std::size_t kJournalNameLetters = 6;
constexpr int kJournalNameAttempts = 100;
constexpr std::string_view kSetAsideTail = ".set-aside";

// This instance's journal. Its descriptor holds the lock for the instance's
// life; a forked copy of the process makes a journal of its own.
struct OwnJournal {
  std::mutex Guard;
  std::string Folder;
  std::string Path;  // made, or the name last tried
  int Descriptor = -1;
  pid_t Maker = 0;
  std::uint64_t Size = 0;
  std::uint64_t BaseSize = 0;  // the head and what was carried in: never cut away
  bool Carried = false;
  bool Exiting = false;
  std::set<std::string> LiveTemporaries;
  int OpenSets = 0;
  std::uint64_t NextSetId = 1;
  std::vector<std::string> NamesForTests;  // letters to try first, for tests
};

// Never destroyed: writers in other static objects may still note their
// temporaries while the program exits.
OwnJournal& Own() {
  static OwnJournal* journal = new OwnJournal;
  return *journal;
}


// Forgets the journal, leaving its file as it is: what a forked copy does
// with its parent's (closing its copy of the descriptor lets no lock of the
// parent's go), and what the end of a journal does after its removal.
void DropOwnJournal(OwnJournal& own) {
  if (own.Descriptor >= 0) ::close(own.Descriptor);
  own.Descriptor = -1;
  own.Path.clear();
  own.Maker = 0;
  own.Size = own.BaseSize = 0;
  own.Carried = false;
  own.LiveTemporaries.clear();
  own.OpenSets = 0;
}

// Ends the journal: removed when nothing in it waits or is under way, else
// left for the next start, as a crash leaves it.
void EndOwnJournal(OwnJournal& own) {
  if (own.Descriptor >= 0 && own.Maker == ::getpid() && !own.Carried && own.OpenSets == 0 &&
      own.LiveTemporaries.empty())
    ::unlink(own.Path.c_str());
  DropOwnJournal(own);
}

void EndOwnJournalAtExit() {
  OwnJournal& own = Own();
  const std::lock_guard<std::mutex> lock(own.Guard);
  EndOwnJournal(own);
  own.Exiting = true;
}

enum class OwnJournalState { kNone, kReady, kFailed };

// Makes the journal at its first need: a new file (never through a link,
// never over another), locked, with its head synced and its name in the
// folder synced, once.
OwnJournalState EnsureOwnJournal(OwnJournal& own) {
  if (own.Exiting || own.Folder.empty()) return OwnJournalState::kNone;
  if (own.Descriptor >= 0 && own.Maker == ::getpid()) return OwnJournalState::kReady;
  // The journal is this process's own, also while the thread writes under
  // another account's home as that account.
  const ActingAsSelf self;
  if (own.Descriptor >= 0) DropOwnJournal(own);  // the parent's, in a forked copy
  int fd = -1;
  for (int attempt = 0; attempt < kJournalNameAttempts && fd < 0; ++attempt) {
    std::string letters = RandomNameLetters(kJournalNameLetters);
    if (!own.NamesForTests.empty()) {
      letters = own.NamesForTests.front();
      own.NamesForTests.erase(own.NamesForTests.begin());
    }
    own.Path = AddBackslash(own.Folder) + std::string(kJournalNamePrefix) + letters + std::string(kJournalNameSuffix);
    fd = ::open(own.Path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return OwnJournalState::kFailed;
    // A start may meet the new file before its lock and head, take it for
    // an ended instance's and remove it: that name is then its, and
    // another is made. Where the file system has no locks, the head alone
    // tells.
    if (fd >= 0 && ((::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) || !NameHoldsOpenFile(own.Path, fd))) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) return OwnJournalState::kFailed;
  const std::string head = EncodeJournalHead({ThisInstance(), static_cast<std::uint32_t>(::geteuid())});
  // (A folder some file systems cannot sync is as durable as they make it.)
  if (!WriteAllToFile(fd, head) || !SyncFileData(fd) || (!SyncFolderHolding(own.Path) && errno != EINVAL)) {
    const int why = errno;
    ::unlink(own.Path.c_str());
    ::close(fd);
    errno = why;
    return OwnJournalState::kFailed;
  }
  static std::once_flag at_exit;
  std::call_once(at_exit, [] { std::atexit(EndOwnJournalAtExit); });
  own.Descriptor = fd;
  own.Maker = ::getpid();
  own.Size = own.BaseSize = head.size();
  return OwnJournalState::kReady;
}

// Appends a record whole or not at all; `sync` makes it and all before it
// reach the disk.
bool AppendToOwnJournal(OwnJournal& own, std::string_view record, bool sync) {
  PassCrashPoint();
  if (own.Size + record.size() > kMaxJournalBytes) {
    errno = EFBIG;
    return false;
  }
  if (!WriteAllToFile(own.Descriptor, record)) {
    // What was written of the record goes again; where even that fails, a
    // reader finds the next record by its magic.
    const int why = errno;
    static_cast<void>(::ftruncate(own.Descriptor, static_cast<off_t>(own.Size)));
    errno = why;
    return false;
  }
  own.Size += record.size();
  return !sync || SyncFileData(own.Descriptor);
}

// Nothing under way: back to the head (not synced; an entry that a crash
// brings back finds nothing of ours and goes).
void CutOwnJournalWhenIdle(OwnJournal& own) {
  if (own.Descriptor < 0 || own.Maker != ::getpid() || own.OpenSets != 0 || !own.LiveTemporaries.empty() ||
      own.Size == own.BaseSize)
    return;
  if (::ftruncate(own.Descriptor, static_cast<off_t>(own.BaseSize)) == 0) own.Size = own.BaseSize;
}

// A journal of the data folder read as it is, without its lock. Its owner
// and mode count only where the file system keeps them (unknown: read, as
// a journal read keeps files from the sweep and removes none).
bool ReadJournalWithoutLock(int folder_fd, const char* name, bool keeps_permissions, std::string& bytes) {
  const int fd = ::openat(folder_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                    (!keeps_permissions || (info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0)) &&
                    ReadJournalBytes(fd, bytes);
  ::close(fd);
  return read;
}

}  // namespace

bool ReadJournalBytes(int fd, std::string& bytes) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  const std::size_t size = std::min(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)), kMaxJournalBytes);
  bytes.assign(size + 1, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return got <= kMaxJournalBytes;
}

bool IsInstanceJournalName(std::string_view name) {
  return IsNameWithRandomLetters(name, kJournalNamePrefix, kJournalNameLetters, kJournalNameSuffix);
}

std::string SetAsideJournalName(std::string_view name, int attempt) {
  std::string aside(name);
  if (attempt > 1) aside += "." + std::to_string(attempt);
  return aside + std::string(kSetAsideTail);
}

bool IsSetAsideJournalName(std::string_view name) { return !JournalNameOfSetAside(name).empty(); }

std::string JournalNameOfSetAside(std::string_view name) {
  if (!name.ends_with(kSetAsideTail)) return "";
  name.remove_suffix(kSetAsideTail.size());
  if (IsInstanceJournalName(name)) return std::string(name);
  // A later attempt's: the journal's name, a dot and the attempt.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return "";
  const std::string_view attempt = name.substr(dot + 1);
  const bool digits = std::all_of(attempt.begin(), attempt.end(), [](char c) { return c >= '0' && c <= '9'; });
  return digits && IsInstanceJournalName(name.substr(0, dot)) ? std::string(name.substr(0, dot)) : "";
}

void SetReplacementJournalFolder(std::string folder) {
  OwnJournal& own = Own();
  const std::lock_guard<std::mutex> lock(own.Guard);
  EndOwnJournal(own);
  own.Folder = std::move(folder);
}

std::string ReplacementJournalFolder() {
  OwnJournal& own = Own();
  const std::lock_guard<std::mutex> lock(own.Guard);
  return own.Folder;
}

std::string ReplacementJournalPath() {
  OwnJournal& own = Own();
  const std::lock_guard<std::mutex> lock(own.Guard);
  if (own.Descriptor >= 0 && own.Maker != ::getpid()) return "";
  return own.Path;
}

namespace {

void NoteTemporary(const std::string& path, const struct stat* made) {
  const std::optional<FolderFileSystem> system = FileSystemOfFolder(FolderHolding(path));
  if (!system) return;
  OwnJournal& own = Own();
  const std::lock_guard<std::mutex> lock(own.Guard);
  if (EnsureOwnJournal(own) != OwnJournalState::kReady) return;
  JournalTemporary temporary{path, system->Id, 0, static_cast<std::uint32_t>(FileSystemUser()), made != nullptr};
  if (made != nullptr) {
    temporary.Inode = static_cast<std::uint64_t>(made->st_ino);
    temporary.Owner = static_cast<std::uint32_t>(made->st_uid);
  }
  if (AppendToOwnJournal(own, EncodeJournalTemporary(temporary), false)) own.LiveTemporaries.insert(path);
}

}  // namespace

void NoteTemporaryNamed(const std::string& path) { NoteTemporary(path, nullptr); }

void NoteTemporaryWritten(const std::string& path, const FileProof& written) {
  OwnJournal& own = Own();
  const std::lock_guard<std::mutex> lock(own.Guard);
  if (own.LiveTemporaries.count(path) == 0 || EnsureOwnJournal(own) != OwnJournalState::kReady) return;
  AppendToOwnJournal(own, EncodeJournalWritten(path, written), false);
}

void NoteTemporaryMade(const std::string& path, int fd) {
  struct stat info {};
  if (::fstat(fd, &info) == 0) NoteTemporary(path, &info);
}

void NoteTemporaryMovedIn(const std::string& path, std::uint64_t inode, std::uint32_t owner) {
  struct stat info {};
  info.st_ino = static_cast<ino_t>(inode);
  info.st_uid = static_cast<uid_t>(owner);
  NoteTemporary(path, &info);
}

namespace {

bool NoteCopy(const std::string& source, const std::string& target, const struct stat* made, bool of_users_file) {
  const std::optional<FolderFileSystem> system = FileSystemOfFolder(FolderHolding(target));
  if (!system) return false;
  OwnJournal& own = Own();
  const std::lock_guard<std::mutex> lock(own.Guard);
  const OwnJournalState state = EnsureOwnJournal(own);
  if (state != OwnJournalState::kReady) return state == OwnJournalState::kNone;
  JournalCopy copy{source, target, system->Id, 0, static_cast<std::uint32_t>(FileSystemUser()), made != nullptr,
                   of_users_file};
  if (made != nullptr) {
    copy.Inode = static_cast<std::uint64_t>(made->st_ino);
    copy.Owner = static_cast<std::uint32_t>(made->st_uid);
  }
  if (!AppendToOwnJournal(own, EncodeJournalCopy(copy), false)) return false;
  own.LiveTemporaries.insert(target);
  return made == nullptr || SyncFileData(own.Descriptor);
}

}  // namespace

bool NoteCopyNamed(const std::string& source, const std::string& target, bool of_users_file) {
  return NoteCopy(source, target, nullptr, of_users_file);
}

bool NoteCopyMade(const std::string& source, const std::string& target, int fd, bool of_users_file) {
  struct stat made {};
  return ::fstat(fd, &made) == 0 && NoteCopy(source, target, &made, of_users_file);
}

void NoteTemporaryGone(const std::string& path) {
  OwnJournal& own = Own();
  const std::lock_guard<std::mutex> lock(own.Guard);
  if (own.LiveTemporaries.erase(path) != 0) CutOwnJournalWhenIdle(own);
}

JournalledSet::~JournalledSet() {
  if (!left_) End();
}

bool JournalledSet::Begin(std::vector<JournalledFile> files) {
  OwnJournal& own = Own();
  const std::lock_guard<std::mutex> lock(own.Guard);
  switch (EnsureOwnJournal(own)) {
    case OwnJournalState::kNone: return true;
    case OwnJournalState::kFailed: return false;
    case OwnJournalState::kReady: break;
  }
  const std::uint64_t id = own.NextSetId++;
  // The guard is held through the sync (a few milliseconds): another
  // thread's note of a temporary waits, and no cut of the journal when idle
  // can take the record away before it is on the disk.
  if (!AppendToOwnJournal(own, EncodeJournalSetBegins({id, std::move(files)}), false)) return false;
  ++own.OpenSets;
  if (!SyncFileData(own.Descriptor)) {
    const int why = errno;
    --own.OpenSets;
    AppendToOwnJournal(own, EncodeJournalSetEnds(id), false);
    CutOwnJournalWhenIdle(own);
    errno = why;
    return false;
  }
  id_ = id;
  begun_ = true;
  return true;
}

void JournalledSet::End() {
  if (!begun_ || left_) return;
  begun_ = false;
  OwnJournal& own = Own();
  const std::lock_guard<std::mutex> lock(own.Guard);
  if (own.Descriptor < 0 || own.Maker != ::getpid()) return;
  AppendToOwnJournal(own, EncodeJournalSetEnds(id_), false);
  --own.OpenSets;
  CutOwnJournalWhenIdle(own);
}

bool CarryIntoOwnJournal(const std::vector<JournalSet>& sets, const std::vector<JournalTemporary>& temporaries,
                         const std::vector<JournalCopy>& copies) {
  if (sets.empty() && temporaries.empty() && copies.empty()) return true;
  OwnJournal& own = Own();
  const std::lock_guard<std::mutex> lock(own.Guard);
  if (EnsureOwnJournal(own) != OwnJournalState::kReady) {
    if (errno == 0) errno = ENOENT;
    return false;
  }
  std::string records;
  for (JournalSet set : sets) {
    set.Id = own.NextSetId++;
    records += EncodeJournalSetBegins(set);
  }
  for (const JournalTemporary& temporary : temporaries) {
    records += EncodeJournalTemporary(temporary);
    if (temporary.Written) records += EncodeJournalWritten(temporary.Path, *temporary.Written);
  }
  for (const JournalCopy& copy : copies) records += EncodeJournalCopy(copy);
  if (!AppendToOwnJournal(own, records, true)) return false;
  // Kept until the instance ends: never cut away, and the journal stays.
  own.BaseSize = own.Size;
  own.Carried = true;
  return true;
}

bool KeepNamedInOwnJournal(const std::vector<JournalNamed>& named) {
  if (named.empty()) return true;
  OwnJournal& own = Own();
  const std::lock_guard<std::mutex> lock(own.Guard);
  if (EnsureOwnJournal(own) != OwnJournalState::kReady) return false;
  std::string records;
  for (const JournalNamed& thing : named) records += EncodeJournalNamed(thing);
  // Not synced: one lost with a crash is named once more.
  if (!AppendToOwnJournal(own, records, false)) return false;
  own.BaseSize = own.Size;
  own.Carried = true;
  return true;
}

std::optional<bool> OwnJournalKeepsPermissions() {
  OwnJournal& own = Own();
  const std::lock_guard<std::mutex> lock(own.Guard);
  if (EnsureOwnJournal(own) != OwnJournalState::kReady) return std::nullopt;
  const ActingAsSelf self;
  return FileKeepsPermissions(own.Descriptor);
}

void TryJournalNamesForTests(std::vector<std::string> letters) {
  OwnJournal& own = Own();
  const std::lock_guard<std::mutex> lock(own.Guard);
  own.NamesForTests = std::move(letters);
}

JournalledFiles FilesTheJournalsStillNeed() {
  JournalledFiles files;
  const std::string folder = ReplacementJournalFolder();
  if (folder.empty()) return files;
  const ActingAsSelf self;
  const std::optional<FolderFileSystem> system = FileSystemOfFolder(folder);
  const bool keeps_permissions = !system || system->KeepsPermissions.value_or(false);
  const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) return files;
  DIR* listing = ::fdopendir(folder_fd);
  if (listing == nullptr) {
    ::close(folder_fd);
    return files;
  }
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsInstanceJournalName(entry->d_name) && !IsSetAsideJournalName(entry->d_name)) continue;
    std::string bytes;
    if (!ReadJournalWithoutLock(folder_fd, entry->d_name, keeps_permissions, bytes)) continue;
    const JournalContent content = ReadJournalContent(bytes);
    for (const JournalSet& set : content.OpenSets)
      for (const JournalSetFile& file : set.Files) files.Add(file.New.FileSystem, file.New.Inode);
    for (const JournalTemporary& temporary : content.Temporaries)
      if (temporary.Made) files.Add(temporary.FileSystem, temporary.Inode);
  }
  ::closedir(listing);
  return files;
}
