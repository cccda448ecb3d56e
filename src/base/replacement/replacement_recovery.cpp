#include "base/replacement/replacement_recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <set>
#include <string_view>

#include "base/file_helpers.h"
#include "base/path_helpers.h"
#include "base/replacement/crash_points.h"
#include "base/replacement/file_birth.h"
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
constexpr int kSetAsideAttempts = 100;

struct JournalFolder {
  std::string Path;
  int Descriptor = -1;
  std::string Inside(std::string_view name) const { return AddBackslash(Path) + std::string(name); }
};

// One start's pass over the journals of the data folder: what it settles,
// and what it names only once, a journal a start elsewhere is to settle
// (named unless a note of an ended journal of ours says it was named as it
// is now).
struct RecoveryPass {
  JournalFolder Folder;
  RecoveryReport Report;
  std::optional<bool> KeepsPermissions;  // the data folder's, learnt at need
  std::vector<JournalNamed> NamedBefore;
  std::vector<std::pair<JournalNamed, JournalOfOthers>> OfOthers;
};

// What is at the path now, as a note of it names it.
std::optional<JournalNamed> NoteOfName(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return JournalNamed{path, static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
                      static_cast<std::uint32_t>(info.st_mtim.tv_nsec)};
}

// Whether owners and modes in the data folder are the files' own: by the
// file system's type, else by a probe, once a pass. Unknown counts as
// kept: a journal is then not read as the user's.
bool FolderKeepsPermissions(RecoveryPass& pass) {
  if (!pass.KeepsPermissions) {
    const std::optional<FolderFileSystem> system = FileSystemOfFolder(pass.Folder.Path);
    std::optional<bool> keeps = system ? system->KeepsPermissions : std::optional<bool>(true);
    if (!keeps) keeps = OwnJournalKeepsPermissions();
    pass.KeepsPermissions = keeps.value_or(true);
  }
  return *pass.KeepsPermissions;
}

// The files the sets under way of a journal replace.
std::vector<std::string> FilesOfOpenSets(const JournalContent& content) {
  std::vector<std::string> files;
  for (const JournalSet& set : content.OpenSets)
    for (const JournalSetFile& file : set.Files) files.push_back(file.Target);
  return files;
}

// Renames what is at the name to a name of its own beside it; never removes
// it, as it may not be ours. Where it cannot be, it is named, and tried again at the next start.
void SetJournalAside(RecoveryPass& pass, std::string_view name, JournalTrouble trouble, bool tell = true,
                     std::vector<std::string> files = {}, StoppedSet shown = {}) {
  SetAsideJournal aside{pass.Folder.Inside(name), trouble, "", 0, std::move(files), std::move(shown)};
  const bool before = SomethingAt(aside.Path);
  for (int n = 1; n <= kSetAsideAttempts; ++n) {
    const std::string candidate = SetAsideJournalName(name, n);
    // Names derived from its own: no other program takes one meanwhile, so
    // where the file system has neither hard links nor renames that never
    // replace, a name seen free is taken.
    if (RenameToOwnFreeName(aside.Path, pass.Folder.Inside(candidate))) {
      aside.SetAsideAs = pass.Folder.Inside(candidate);
      break;
    }
    aside.Error = errno;
    if (errno != EEXIST) break;
  }
  if (!tell) return;
  // Named now, and again at every start while it stays: one not set aside
  // is tried again.
  if (!aside.SetAsideAs.empty()) aside.Error = 0;
  if (!aside.SetAsideAs.empty() || before) pass.Report.SetAside.push_back(std::move(aside));
}

// What is at the name in the data folder opened for reading, never through
// a link and never blocking, once it is found the same file as `named`
// (what it is once open left in `opened`); -1 when it is not.
int OpenNamedFileToRead(const JournalFolder& folder, const std::string& at, const struct stat& named,
                        struct stat& opened) {
  const int fd = ::openat(folder.Descriptor, at.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &opened) != 0 || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
    ::close(fd);
    errno = ENOENT;
    return -1;
  }
  return fd;
}

// Why what is at the name cannot be a journal of ours, from what it is
// without following it; nullopt when it can. Owners and modes are asked
// about only where they say something.
std::optional<JournalTrouble> TroubleOfJournal(const struct stat& info, RecoveryPass& pass) {
  if (!S_ISREG(info.st_mode)) return JournalTrouble::kNotPlainFile;
  const bool another_users = info.st_uid != ::geteuid();
  if ((another_users || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) && FolderKeepsPermissions(pass))
    return another_users ? JournalTrouble::kAnotherUsers : JournalTrouble::kWritableByOthers;
  if (static_cast<std::uint64_t>(info.st_size) > kMaxJournalBytes) return JournalTrouble::kTooLarge;
  return std::nullopt;
}

// A journal a start elsewhere must settle: named once when an export of it
// was stopped, and left where it is.
void LeaveToOthers(RecoveryPass& pass, std::string_view name, const JournalContent& content, std::string host,
                   std::optional<std::uint32_t> user) {
  if (content.OpenSets.empty()) return;
  JournalOfOthers left{pass.Folder.Inside(name), std::move(host), user, {}};
  const std::optional<JournalNamed> note = NoteOfName(left.Path);
  if (!note) return;
  left.Files = FilesOfOpenSets(content);
  pass.OfOthers.emplace_back(*note, std::move(left));
}

// A journal this account may not read in a data folder of its own: another
// user's there (root's, started with this user's home, or this user's own
// given to root). Whether it holds an export stopped in this user's
// folders, or is a live instance's, cannot be told: it is named once with
// its owner, and left where it is.
void LeaveUnreadToItsOwner(RecoveryPass& pass, std::string_view name, const struct stat& named) {
  struct stat folder {};
  if (named.st_uid == ::geteuid() || ::fstat(pass.Folder.Descriptor, &folder) != 0 || folder.st_uid != ::geteuid())
    return;
  JournalOfOthers left{pass.Folder.Inside(name), "", static_cast<std::uint32_t>(named.st_uid), {}, true};
  const std::optional<JournalNamed> note = NoteOfName(left.Path);
  if (note) pass.OfOthers.emplace_back(*note, std::move(left));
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

// A file of a set record not read whole whose names hold together: a
// target and its temporary beside it.
bool NamesASetFile(const JournalSetFile& file) {
  return !file.Target.empty() && file.Target.front() == '/' &&
         IsHiddenNameBeside(file.Temporary, kHiddenTemporarySuffix, file.Target);
}

// A set's record is synced before its first rename, and an old file gets
// its hidden name only after it: where a hidden old version of ours lies
// beside a file of a set the journal no longer reads (its end cut short, or
// damaged), the record was lost after the renames, to damage and not to a
// crash. The folders of such sets.
std::set<std::string> FoldersOfLostSets(const JournalContent& content, const std::vector<JournalTemporary>& loose) {
  std::set<std::string> folders;
  if (!content.Damaged && !content.CutShort) return folders;
  const auto kept_beside = [](const std::string& kept, const std::string& beside) {
    return !beside.empty() && beside.front() == '/' && IsHiddenNameBeside(kept, kHiddenKeptSuffix, beside) &&
           SomethingAt(kept);
  };
  for (const JournalSetFile& file : content.UnreadSetFiles)
    if (NamesASetFile(file) && kept_beside(file.Kept, file.Target)) folders.insert(FolderHolding(file.Target));
  for (const JournalTemporary& temporary : loose)
    if (kept_beside(KeptNameFor(temporary.Path), temporary.Path)) folders.insert(FolderHolding(temporary.Path));
  return folders;
}

// The files the sets a journal could not read name; where none can be
// read, the hidden files of ours in the folders of its lost sets: what the
// user is to look at.
std::vector<std::string> FilesOfUnreadSets(const JournalContent& content, const std::vector<JournalTemporary>& loose,
                                           const std::set<std::string>& lost) {
  std::vector<std::string> files;
  const auto add = [&files](const std::string& file) {
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  };
  for (const JournalSetFile& file : content.UnreadSetFiles)
    if (NamesASetFile(file)) add(file.Target);
  if (!files.empty()) return files;
  for (const JournalTemporary& temporary : loose) {
    if (lost.count(FolderHolding(temporary.Path)) == 0) continue;
    for (const std::string& hidden : {KeptNameFor(temporary.Path), temporary.Path})
      if (SomethingAt(hidden)) add(hidden);
  }
  return files;
}

// Whether the file at the path is the one a temporary record noted as made
// (its file system and inode), where those numbers last beyond a mount.
bool IsRecordedFile(const std::string& path, const JournalTemporary* record) {
  if (record == nullptr || !record->Made) return false;
  const std::optional<FolderFileSystem> system = FileSystemOfFolder(FolderHolding(path));
  const std::optional<FileProof> found = ProofOfName(path);
  return system && system->StableInodes && found && found->FileSystem == record->FileSystem &&
         found->Inode == record->Inode;
}

// What the folders of a set whose record was lost show of it: each file's
// names as far as the record was read, else its temporary's and the kept
// name of the same letters. A file whose temporary's recorded inode is at a
// name holds the new version; one that is the same file as its kept name,
// or beside its temporary not yet renamed, the earlier one. A temporary of
// ours still there holds the new version, a kept name the earlier one. A
// temporary whose file nothing shows stays only in the plain list.
StoppedSet ShownOfLostSets(const JournalContent& content, const std::vector<JournalTemporary>& loose,
                           const std::set<std::string>& lost) {
  std::vector<JournalSetFile> files;
  for (const JournalSetFile& file : content.UnreadSetFiles)
    if (NamesASetFile(file) && lost.count(FolderHolding(file.Target)) != 0) files.push_back(file);
  for (const JournalTemporary& temporary : loose) {
    const bool named = std::any_of(files.begin(), files.end(),
                                   [&](const JournalSetFile& file) { return file.Temporary == temporary.Path; });
    if (!named && lost.count(FolderHolding(temporary.Path)) != 0)
      files.push_back({"", temporary.Path, KeptNameFor(temporary.Path), {}, std::nullopt});
  }
  StoppedSet shown;
  for (const JournalSetFile& file : files) {
    const JournalTemporary* record = nullptr;
    for (const JournalTemporary& temporary : content.Temporaries)
      if (temporary.Path == file.Temporary) record = &temporary;
    const std::optional<FileIdentity> kept =
        IsHiddenNameBeside(file.Kept, kHiddenKeptSuffix, file.Temporary) ? IdentityOfName(file.Kept) : std::nullopt;
    const bool temporary_there = record != nullptr ? IsRecordedFile(file.Temporary, record) : SomethingAt(file.Temporary);
    const auto new_version_at = [&](const std::string& path) { return IsRecordedFile(path, record); };
    const auto earlier_at = [&](const std::string& path) { return kept && IdentityOfName(path) == kept; };
    std::string target = file.Target;
    if (target.empty()) {
      target = FirstFileInFolder(FolderHolding(file.Temporary),
                                 [&](const std::string& path) { return new_version_at(path) || earlier_at(path); });
    }
    if (target.empty()) continue;
    VersionHeld holds = VersionHeld::kChangedSince;
    if (new_version_at(target)) holds = VersionHeld::kNew;
    else if (earlier_at(target) || (temporary_there && !kept && SomethingAt(target))) holds = VersionHeld::kEarlier;
    else if (!SomethingAt(target)) holds = VersionHeld::kNone;
    shown.push_back({target, holds, kept ? file.Kept : "", temporary_there ? file.Temporary : ""});
  }
  return shown;
}

// What the settling of an ended journal leaves to say of the journal.
struct EndedJournalSettled {
  // What waits was kept in this instance's journal; else the ended journal
  // stays for a later start, which tells it.
  bool Kept = true;
  // A set's record was lost after its renames: the journal is damaged.
  bool SetLost = false;
  std::vector<std::string> UnreadSetFiles;
  StoppedSet LostSetShown;
  // A temporary record names a file no run makes (not a hidden name of
  // ours), a set record names files no commit of ours names, a copy record
  // a source that is none of ours or a copy older than the journal, or a
  // proof as written a file other than its temporary: the journal is
  // damaged, whoever wrote it. The files such records would replace or
  // remove, left as they are.
  bool NamesFileNotOurs = false;
  std::vector<std::string> FilesNamedNotOurs;
};

// Settles what the journal of an ended instance holds; what must wait goes
// into this instance's journal first, marked as told when this start tells
// it. The temporaries of a set whose record was lost stay: they hold the
// only new versions of its files.
EndedJournalSettled SettleEndedJournal(const JournalContent& content, const std::optional<FileBirth>& born,
                                       RecoveryReport& report) {
  EndedJournalSettled settled;
  SettlementNotes notes;
  std::vector<JournalSet> waiting_sets;
  // A set's own files are the set's to settle, not left to the temporaries.
  std::set<std::string> of_sets;
  std::vector<JournalSet> sets = content.OpenSets;
  SettleJournalCopies(content.Copies, sets, born, notes);
  for (const JournalSet& set : sets) {
    for (const JournalSetFile& file : set.Files) {
      of_sets.insert(file.Temporary);
      of_sets.insert(file.Kept);
    }
    switch (SettleJournalSet(set, notes)) {
      case Settlement::kSettled: break;
      case Settlement::kWaiting: waiting_sets.push_back(set); break;
      case Settlement::kNotOurs:
        settled.NamesFileNotOurs = true;
        for (const JournalSetFile& file : set.Files)
          if (!file.Target.empty() && file.Target.front() == '/') settled.FilesNamedNotOurs.push_back(file.Target);
        break;
    }
  }
  std::vector<JournalTemporary> loose;
  for (const JournalTemporary& temporary : content.Temporaries)
    if (of_sets.count(temporary.Path) == 0) loose.push_back(temporary);
  const std::set<std::string> lost = FoldersOfLostSets(content, loose);
  for (const JournalTemporary& temporary : loose)
    if (lost.count(FolderHolding(temporary.Path)) == 0) SettleJournalTemporary(temporary, born, notes);
  settled.SetLost = !lost.empty();
  settled.UnreadSetFiles = FilesOfUnreadSets(content, loose, lost);
  settled.LostSetShown = ShownOfLostSets(content, loose, lost);
  settled.FilesNamedNotOurs.insert(settled.FilesNamedNotOurs.end(), notes.NotOurs.begin(), notes.NotOurs.end());
  settled.NamesFileNotOurs =
      settled.NamesFileNotOurs || notes.NamesNotOurs ||
      std::any_of(content.Temporaries.begin(), content.Temporaries.end(), [](const JournalTemporary& temporary) {
        const std::size_t slash = temporary.Path.rfind('/');
        return slash == std::string::npos || temporary.Path.front() != '/' ||
               !IsOurHiddenName(std::string_view(temporary.Path).substr(slash + 1));
      });
  const auto add = [](std::vector<std::string>& to, const std::vector<std::string>& from) {
    to.insert(to.end(), from.begin(), from.end());
  };
  add(report.Left, notes.Left);
  add(report.PutBack, notes.PutBack);
  add(report.Finished, notes.Finished);
  add(report.Removed, notes.Removed);
  report.Unproven.insert(report.Unproven.end(), notes.Unproven.begin(), notes.Unproven.end());
  add(report.Unsettled, notes.Unsettled);
  const std::vector<std::string> told = MarkAwaySetsTold(waiting_sets);
  // What stays unsettled is carried too, for every later start to name.
  std::vector<JournalSet> carried = waiting_sets;
  carried.insert(carried.end(), notes.SetsCarried.begin(), notes.SetsCarried.end());
  settled.Kept = CarryIntoOwnJournal(carried, notes.TemporariesCarried, notes.CopiesCarried);
  if (settled.Kept)
    for (const std::string& file : told) AddAwayFile(report.Away, file);
  return settled;
}

// A journal is looked at by its name without following it, and must be a
// plain file there; it is then opened read-only, never through a link, and
// a shared lock is tried without waiting: held, it is a live instance's,
// left as it is and not named, whoever starts and whatever it looks like.
// Settling takes the exclusive lock.
void RecoverInstanceJournal(RecoveryPass& pass, std::string_view name) {
  const JournalFolder& folder = pass.Folder;
  const std::string at(name);
  struct stat named {};
  if (::fstatat(folder.Descriptor, at.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISREG(named.st_mode)) {
    SetJournalAside(pass, name, JournalTrouble::kNotPlainFile);
    return;
  }
  // One we may not open is another user's, whose lock we cannot ask; in a
  // data folder of this user's it is named.
  struct stat opened {};
  const int fd = OpenNamedFileToRead(folder, at, named, opened);
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM) LeaveUnreadToItsOwner(pass, name, named);
    return;
  }
  JournalLock lock = JournalLock::kFree;
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    lock = JournalLock::kNotKept;
    if (errno == EWOULDBLOCK || errno == EINTR) {
      ::close(fd);
      return;
    }
  }
  const std::optional<JournalTrouble> trouble = TroubleOfJournal(opened, pass);
  std::string bytes;
  if (trouble && trouble != JournalTrouble::kAnotherUsers) {
    // One others may write is never acted on (an entry planted there could
    // name any file of the user's), but the sets it names are told, so a
    // stopped export does not stay unseen.
    std::vector<std::string> files;
    if (trouble == JournalTrouble::kWritableByOthers && ReadJournalBytes(fd, bytes))
      files = FilesOfOpenSets(ReadJournalContent(bytes));
    SetJournalAside(pass, name, *trouble, true, std::move(files));
    ::close(fd);
    return;
  }
  if (!NameHoldsOpenFile(folder.Inside(name), fd) || !ReadJournalBytes(fd, bytes)) {
    ::close(fd);
    return;
  }
  JournalContent content = ReadJournalContent(bytes);
  const InstanceLife life = content.Head ? LifeOfInstance(content.Head->Writer, lock)
                                         : (lock == JournalLock::kFree ? InstanceLife::kEnded : InstanceLife::kRunning);
  // Whose it is: its owner's where the file system keeps owners, and what
  // its head says.
  std::optional<std::uint32_t> user;
  if (trouble == JournalTrouble::kAnotherUsers) user = static_cast<std::uint32_t>(opened.st_uid);
  else if (content.Head && content.Head->User != static_cast<std::uint32_t>(::geteuid())) user = content.Head->User;
  if (life == InstanceLife::kElsewhere) LeaveToOthers(pass, name, content, content.Head->Writer.Host, std::nullopt);
  else if (life == InstanceLife::kEnded && user) LeaveToOthers(pass, name, content, "", user);
  if (life != InstanceLife::kEnded || user) {
    ::close(fd);
    return;
  }
  if (lock == JournalLock::kFree) {
    // Another start may have settled and removed it since our look, and an
    // instance made a journal of its own under the name.
    PassCrashPoint();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !NameHoldsOpenFile(folder.Inside(name), fd) ||
        !ReadJournalBytes(fd, bytes)) {
      ::close(fd);
      return;
    }
    content = ReadJournalContent(bytes);
  }
  pass.NamedBefore.insert(pass.NamedBefore.end(), content.Named.begin(), content.Named.end());
  EndedJournalSettled settled = SettleEndedJournal(content, BirthOfOpenFile(fd), pass.Report);
  if (settled.Kept) {
    if (content.Damaged || settled.SetLost || settled.NamesFileNotOurs) {
      std::vector<std::string> files = std::move(settled.UnreadSetFiles);
      for (std::string& file : settled.FilesNamedNotOurs)
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(std::move(file));
      SetJournalAside(pass, name, JournalTrouble::kDamaged, true, std::move(files), std::move(settled.LostSetShown));
    } else {
      ::unlinkat(folder.Descriptor, at.c_str(), 0);
    }
  }
  ::close(fd);  // lets the lock go
}

// The earlier version's journal opened for reading, never through a link
// and never blocking, and found again the same plain file of ours once
// open; what cannot be a journal is set aside unread, but another user's
// stays where it is. -1 when there is nothing to read.
int OpenEarlierJournalToRead(RecoveryPass& pass) {
  const std::string at(kEarlierJournal);
  struct stat named {};
  if (::fstatat(pass.Folder.Descriptor, at.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return -1;
  if (const std::optional<JournalTrouble> trouble = TroubleOfJournal(named, pass)) {
    if (trouble != JournalTrouble::kAnotherUsers) SetJournalAside(pass, kEarlierJournal, *trouble);
    return -1;
  }
  struct stat opened {};
  const int fd = OpenNamedFileToRead(pass.Folder, at, named, opened);
  if (fd >= 0 && TroubleOfJournal(opened, pass)) {
    ::close(fd);
    return -1;
  }
  return fd;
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
// removed when it is a plain file of ours, else set aside (another user's
// left where it is).
void RetireEarlierJournalFile(RecoveryPass& pass, std::string_view name) {
  struct stat info {};
  if (::fstatat(pass.Folder.Descriptor, std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return;
  const std::optional<JournalTrouble> trouble = TroubleOfJournal(info, pass);
  if (!trouble) ::unlinkat(pass.Folder.Descriptor, std::string(name).c_str(), 0);
  else if (trouble != JournalTrouble::kAnotherUsers) SetJournalAside(pass, name, *trouble);
}

// The earlier version's journal, unless an instance of that version still
// holds its lock.
void RetireEarlierJournal(RecoveryPass& pass) {
  const JournalFolder& folder = pass.Folder;
  struct stat info {};
  const std::string lock_name(kEarlierJournalLock);
  if (::fstatat(folder.Descriptor, lock_name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !TroubleOfJournal(info, pass)) {
    const int lock = ::openat(folder.Descriptor, lock_name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const bool held = lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    if (lock >= 0) ::close(lock);
    if (held) return;
  }
  const int fd = OpenEarlierJournalToRead(pass);
  if (fd >= 0) {
    std::string text;
    std::vector<std::string> named;
    if (ReadJournalBytes(fd, text)) NameHiddenFilesOfEarlierJournal(text, named);
    ::close(fd);
    // Kept beside the files it names, which it tells apart; else it goes.
    if (named.empty()) ::unlinkat(folder.Descriptor, std::string(kEarlierJournal).c_str(), 0);
    else SetJournalAside(pass, kEarlierJournal, JournalTrouble::kDamaged, false);
    pass.Report.Unsettled.insert(pass.Report.Unsettled.end(), named.begin(), named.end());
  }
  RetireEarlierJournalFile(pass, kEarlierJournalLock);
  RetireEarlierJournalFile(pass, kEarlierJournalCopy);
}

// Whether the file name is the earlier version's journal set aside.
bool IsEarlierJournalSetAside(std::string_view name) {
  for (int n = 1; n <= kSetAsideAttempts; ++n)
    if (name == SetAsideJournalName(kEarlierJournal, n)) return true;
  return false;
}

// A journal an earlier start set aside stays until the user removes it,
// and is named at every start as when it was set aside: with the files its
// sets under way or unread name (never acted on), or, the earlier
// version's, by the hidden files of ours it names that are still there.
// Another user's is that user's to see.
void NameSetAsideAgain(RecoveryPass& pass, std::string_view name) {
  const std::string at(name);
  const bool earlier = IsEarlierJournalSetAside(name);
  struct stat named {};
  if (::fstatat(pass.Folder.Descriptor, at.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return;
  const std::optional<JournalTrouble> trouble = TroubleOfJournal(named, pass);
  if (trouble == JournalTrouble::kAnotherUsers) return;
  SetAsideJournal aside;
  aside.Path = pass.Folder.Inside(earlier ? std::string(kEarlierJournal) : JournalNameOfSetAside(name));
  aside.Trouble = trouble.value_or(JournalTrouble::kDamaged);
  aside.SetAsideAs = pass.Folder.Inside(name);
  struct stat opened {};
  const int fd = S_ISREG(named.st_mode) && trouble != JournalTrouble::kTooLarge
                     ? OpenNamedFileToRead(pass.Folder, at, named, opened)
                     : -1;
  std::string bytes;
  const bool read = fd >= 0 && ReadJournalBytes(fd, bytes);
  if (fd >= 0) ::close(fd);
  if (earlier && !trouble) {
    if (read) NameHiddenFilesOfEarlierJournal(bytes, pass.Report.Unsettled);
    return;
  }
  if (read && !earlier) {
    const JournalContent content = ReadJournalContent(bytes);
    std::set<std::string> of_sets;
    for (const JournalSet& set : content.OpenSets)
      for (const JournalSetFile& file : set.Files) of_sets.insert(file.Temporary);
    std::vector<JournalTemporary> loose;
    for (const JournalTemporary& temporary : content.Temporaries)
      if (of_sets.count(temporary.Path) == 0) loose.push_back(temporary);
    const std::set<std::string> lost = FoldersOfLostSets(content, loose);
    aside.Files = FilesOfUnreadSets(content, loose, lost);
    // Of its sets under way, those the first start left something of (it
    // settled the others): all, where it was never acted on.
    for (const JournalSet& set : content.OpenSets) {
      const bool left = trouble || std::any_of(set.Files.begin(), set.Files.end(), [](const JournalSetFile& file) {
                          return SomethingAt(file.Temporary) || SomethingAt(file.Kept);
                        });
      for (const JournalSetFile& file : set.Files)
        if (left && !file.Target.empty() && file.Target.front() == '/' &&
            std::find(aside.Files.begin(), aside.Files.end(), file.Target) == aside.Files.end())
          aside.Files.push_back(file.Target);
    }
    if (!trouble) aside.Shown = ShownOfLostSets(content, loose, lost);
  }
  pass.Report.SetAside.push_back(std::move(aside));
}

// What stays where it is is named unless a note says it was, as it is now;
// either way this instance's journal notes it for the next start.
void NameOnce(RecoveryPass& pass) {
  std::vector<JournalNamed> notes;
  const auto named_before = [&](const JournalNamed& note) {
    return std::find(pass.NamedBefore.begin(), pass.NamedBefore.end(), note) != pass.NamedBefore.end();
  };
  for (auto& [note, journal] : pass.OfOthers) {
    if (!named_before(note)) pass.Report.LeftToOthers.push_back(std::move(journal));
    notes.push_back(note);
  }
  KeepNamedInOwnJournal(notes);
}

}  // namespace

RecoveryReport RecoverInterruptedReplacements() {
  RecoveryPass pass;
  JournalFolder& folder = pass.Folder;
  folder.Path = ReplacementJournalFolder();
  if (folder.Path.empty()) return {};
  folder.Descriptor = ::open(folder.Path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder.Descriptor < 0) return {};
  const std::string own = ReplacementJournalPath();
  std::vector<std::string> journals;
  std::vector<std::string> set_aside;  // by earlier starts
  bool earlier = false;
  const int listed = ::dup(folder.Descriptor);
  if (DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr) {
    while (const dirent* entry = ::readdir(listing)) {
      const std::string_view name = entry->d_name;
      if (IsInstanceJournalName(name) && folder.Inside(name) != own) journals.emplace_back(name);
      if (IsSetAsideJournalName(name) || IsEarlierJournalSetAside(name)) set_aside.emplace_back(name);
      if (name == kEarlierJournal || name == kEarlierJournalLock || name == kEarlierJournalCopy) earlier = true;
    }
    ::closedir(listing);
  } else if (listed >= 0) {
    ::close(listed);
  }
  for (const std::string& name : set_aside) NameSetAsideAgain(pass, name);
  for (const std::string& name : journals) RecoverInstanceJournal(pass, name);
  if (earlier) RetireEarlierJournal(pass);
  NameOnce(pass);
  ::close(folder.Descriptor);
  return std::move(pass.Report);
}
