#include "base/replacement/replacing_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "base/file_helpers.h"
#include "base/home_account.h"
#include "base/path_helpers.h"
#include "base/replacement/crash_points.h"
#include "base/replacement/file_identity.h"
#include "base/replacement/file_sync.h"
#include "base/replacement/hidden_names.h"
#include "base/replacement/rename_without_replacing.h"
#include "base/replacement/replacement_journal.h"
#include "base/replacement/take_out_of_name.h"

namespace {

constexpr std::time_t kStaleSeconds = 60 * 60;

// When this run began, as file times count.
const std::time_t kRunStart = std::time(nullptr);

thread_local int t_last_write_error = 0;
thread_local bool t_failed_in_journal = false;
thread_local bool t_failed_setting_mode = false;
thread_local std::string t_failed_file;
thread_local std::vector<std::string> t_left_by_undo;
thread_local std::vector<std::pair<std::string, std::string>> t_kept_left;
thread_local std::vector<std::string> t_put_back;
thread_local int t_undo_error = 0;

// Keeps what the system said of the file call that has just failed, and
// whose target it was.
void NoteWriteError(const std::string& target) {
  t_last_write_error = errno;
  t_failed_in_journal = false;
  t_failed_setting_mode = false;
  t_failed_file = target;
}

// Whether the name holds the version a writer found or a set made there,
// as a start proves it. A version the proof can tell nothing of (an old
// file of whole-second time that could not be read for its checksum)
// counts only while nothing about it changed, within the run that took its
// proof.
bool HoldsVersion(const FileProof& version, const std::string& path) {
  if (ProofHoldsAt(version, path)) return true;
  if (!HasWholeSecondTime(version) || version.Checksum) return false;
  std::optional<FileProof> now = ProofOfName(path);
  return now && *now == version;
}

// Why a name no longer holds the file a set planned there: another file
// took it (EEXIST), or the file was removed (ENOENT) and nothing is there.
int NameTakenOrGone(const std::string& path) { return SomethingAt(path) ? EEXIST : ENOENT; }

// Renames `from` over `to` only while `to` holds the file `planned_at`
// proves there, and never removes another file: the planned file is taken
// out of the name by an exchange with `from` (TakeOutAndRemove) and proven
// there before it goes; what came out and is not it is exchanged back
// while the name still holds the new file (the other file keeps its name).
// The file seen at the name as it was proven there is what must come out:
// where the disk gives a moved file the time of the move, its bytes prove
// it whatever its time. A planned file gone meanwhile leaves the name
// free, and `from` takes it without replacing. False, errno EEXIST where
// `to` held another file, when nothing was replaced. A system without the
// exchange replaces nothing (no ordinary rename lands on a name in use):
// it says so in `no_exchange` where given, for the caller to move the old
// file out and take the free name instead.
bool RenameOverPlanned(const std::string& from, const std::string& to,
                       const std::function<bool(const std::string&)>& planned_at, bool* no_exchange = nullptr) {
  const std::optional<FileProof> seen = ProofOfOldFile(to);
  const auto still_seen = [&seen](const std::string& at) {
    std::optional<FileProof> now = ProofOfName(at);
    if (now && seen) now->Checksum = seen->Checksum;
    return now && now == seen;
  };
  if (!planned_at(to) || !still_seen(to)) {
    errno = NameTakenOrGone(to);
    return false;
  }
  const TakenOut out = TakeOutAndRemove(to, from, [&](const std::string& at, bool moved) {
    if (!moved) return planned_at(at) && still_seen(at);
    return planned_at(at) || (seen->Checksum && ProofHoldsAfterOwnMove(*seen, at));
  });
  if (out == TakenOut::kRemoved) return true;
  if (out == TakenOut::kNotMoved && errno == ENOENT && SomethingAt(from)) return RenameToFreeName(from, to);
  if (out == TakenOut::kNotMoved && no_exchange != nullptr && ExchangeUnsupported(errno)) *no_exchange = true;
  if (out != TakenOut::kNotMoved) errno = EEXIST;
  return false;
}

}  // namespace

void SweepStaleTemporaries(const std::string& folder) {
  static std::mutex guard;
  static std::set<std::string> swept;
  {
    const std::lock_guard<std::mutex> lock(guard);
    if (!swept.insert(folder).second) return;
  }
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  DIR* listing = ::fdopendir(descriptor);
  if (listing == nullptr) {
    ::close(descriptor);
    return;
  }
  const std::time_t before = std::min(kRunStart, std::time(nullptr) - kStaleSeconds);
  // Read once, when a file could go: every journal, without waiting on any.
  std::optional<JournalledFiles> journalled;
  std::optional<FolderFileSystem> system;
  while (const dirent* entry = ::readdir(listing)) {
    // Only a write's temporary file is swept: a kept old target holds the
    // user's previous file while another instance may still need it back.
    if (!IsHiddenName(entry->d_name, kHiddenTemporarySuffix)) continue;
    struct stat info {};
    if (::fstatat(descriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != FileSystemUser() || info.st_mtime >= before) continue;
    if (!journalled) {
      journalled = FilesTheJournalsStillNeed();
      system = FileSystemOfFolder(folder);
    }
    // A set that waits for its folder still needs its new files, and a
    // running instance its temporaries.
    if (!system || journalled->Holds(system->Id, static_cast<std::uint64_t>(info.st_ino))) continue;
    ::unlinkat(descriptor, entry->d_name, 0);
  }
  ::closedir(listing);
}

std::optional<FileProof> ProofOfOldFile(const std::string& target) {
  std::optional<FileProof> old = ProofOfName(target);
  if (old && HasWholeSecondTime(*old)) old->Checksum = ChecksumOfName(target, *old);
  return old;
}

int CreateTemporaryIn(const std::string& folder, std::string& path) {
  return MakeHiddenFileBeside(AddBackslash(folder) + "x", kHiddenTemporarySuffix, path);
}

unsigned NarrowedByUmask(unsigned file_mode) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return file_mode & 0777 & ~static_cast<unsigned>(mask);
}

bool IsProtectedTarget(const std::string& path, RootsFile roots) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;  // nothing there to protect
  if (S_ISDIR(info.st_mode)) return true;
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  if (roots == RootsFile::kOursInOurFolder && S_ISREG(info.st_mode) && info.st_uid == 0 &&
      IsFolderOfThisUser(FolderHolding(path)))
    return false;
  return ::access(path.c_str(), W_OK) != 0;
}

ReplacingFileWriter::ReplacingFileWriter(std::string target_path, unsigned file_mode, RootsFile roots)
    : target_(std::move(target_path)), roots_(roots) {
  // No name is no file: nothing is made in the current folder for it.
  if (target_.empty()) {
    errno = ENOENT;
    NoteWriteError(target_);
    return;
  }
  if (IsProtectedTarget(target_, roots_)) {
    protected_ = true;
    return;
  }
  // The old file this write may replace is the one there now: a file
  // another program saves at the name before the commit is never taken for
  // it.
  old_ = ProofOfOldFile(target_);
  SweepStaleTemporaries(FolderHolding(target_));
  // In the target's own folder, so that the rename never crosses a file
  // system; created 0600, no wider than any mode asked for.
  std::string pattern;
  const int fd = MakeHiddenFileBeside(target_, kHiddenTemporarySuffix, pattern);
  if (fd < 0) {
    NoteWriteError(target_);
    return;
  }
  mode_t mode = static_cast<mode_t>(file_mode & 0777);
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    mode &= old.st_mode & 0777;
  } else {
    mode = static_cast<mode_t>(NarrowedByUmask(mode));
  }
  const int refused = ChangeModeOfNewFile(fd, mode, FolderHolding(target_));
  if (refused != 0) {
    errno = refused;
    NoteWriteError(target_);
    t_failed_setting_mode = true;
    ::close(fd);
    ::unlink(pattern.c_str());
    NoteTemporaryGone(pattern);
    return;
  }
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    NoteWriteError(target_);
    ::close(fd);
    ::unlink(pattern.c_str());
    NoteTemporaryGone(pattern);
    return;
  }
  temp_ = pattern;
}

ReplacingFileWriter::~ReplacingFileWriter() { Abandon(); }

bool ReplacingFileWriter::Write(const void* data, std::size_t size) {
  if (!Good()) return false;
  if (size != 0 && std::fwrite(data, 1, size, file_) != size) {
    NoteWriteError(target_);
    good_ = false;
  }
  size_ += size;
  if (good_) checksum_ = ExtendFileChecksum(checksum_, data, size);
  return good_;
}

bool ReplacingFileWriter::Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

bool ReplacingFileWriter::Finish() {
  if (finished_) return true;
  if (!Good()) {
    Abandon();
    return false;
  }
  PassCrashPoint();
  bool ok = std::fflush(file_) == 0 && SyncWholeFile(::fileno(file_));
  if (!ok) NoteWriteError(target_);
  if (std::fclose(file_) != 0) {
    if (ok) NoteWriteError(target_);
    ok = false;
  }
  file_ = nullptr;
  if (!ok) {
    Abandon();
    return false;
  }
  finished_ = true;
  return true;
}

bool ReplacingFileWriter::Commit() {
  if (!Finish()) return false;
  if (!old_) return Place(false);
  const FileProof old = *old_;
  // What a start after a kill between the exchange and its proof knows
  // the new file by.
  if (std::optional<FileProof> written = ProofOfName(temp_)) {
    written->Checksum = Checksum();
    NoteTemporaryWritten(temp_, *written);
  }
  bool no_exchange = false;
  if (Place(true, [old](const std::string& at) { return HoldsVersion(old, at); }, &no_exchange)) return true;
  if (!no_exchange) return false;
  // A disk that cannot exchange names: the old file moves to a hidden name
  // of ours and the new one takes the free name, as in a set, journalled,
  // so that no rename lands on a name another program may have saved at.
  t_left_by_undo.clear();
  t_kept_left.clear();
  t_put_back.clear();
  t_undo_error = 0;
  ReplacingFileWriter* self = this;
  return CommitJournalledSet(std::span<ReplacingFileWriter* const>(&self, 1), false);
}

bool ReplacingFileWriter::Place(bool may_replace, const std::function<bool(const std::string&)>& planned_at,
                                bool* no_exchange) {
  const std::optional<FileIdentity> written = IdentityOfName(temp_);
  placed_copy_.reset();
  bool ok = true;
  if (IsProtectedTarget(target_, roots_)) {
    protected_ = true;
    t_failed_file = target_;
    ok = false;
  }
  // Nothing is ever replaced without a proof of the file it replaces.
  if (ok && may_replace && !planned_at) {
    errno = EINVAL;
    NoteWriteError(target_);
    ok = false;
  }
  if (ok && may_replace) {
    ok = RenameOverPlanned(temp_, target_, planned_at, no_exchange);
    // Nothing done: the caller takes another way with the temporary.
    if (!ok && no_exchange != nullptr && *no_exchange) return false;
    if (!ok) NoteWriteError(target_);
  } else if (ok) {
    PassCrashPoint();
    // A target that had no file when its set was planned is not replaced:
    // a file saved there meanwhile is the user's; so is one saved over the
    // old file since.
    if (planned_at && !planned_at(target_)) {
      errno = EEXIST;
      ok = false;
    } else {
      ok = RenameOrCopyToFreeName(temp_, target_, placed_copy_);
    }
    if (!ok) NoteWriteError(target_);
  }
  if (!ok) {
    if (written && IdentityOfName(temp_) == written) ::unlink(temp_.c_str());
    else if (SomethingAt(temp_)) t_left_by_undo.push_back(temp_);
  }
  NoteTemporaryGone(temp_);
  temp_.clear();
  finished_ = false;
  return ok;
}

void ReplacingFileWriter::Abandon() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    NoteTemporaryGone(temp_);
    temp_.clear();
  }
  good_ = false;
  finished_ = false;
}

namespace {

// Stops the next commits after this many renames, as a crash would: see
// StopCommitsAfterRenames.
int g_stop_commits_after_renames = -1;

// The old target's second name while its set is replaced: the temporary
// file's letters with the kept suffix, so that the name is known before the
// journal is written and free but for a stray file of ours.
bool NameKeptOldTarget(const std::string& target, const std::string& temporary, std::string& kept) {
  kept = KeptNameFor(temporary);
  struct stat info {};
  if (::lstat(kept.c_str(), &info) != 0) return true;
  const int fd = MakeHiddenFileBeside(temporary, kHiddenKeptSuffix, kept);
  if (fd < 0) {
    NoteWriteError(target);
    return false;
  }
  ::close(fd);
  PassCrashPoint();
  ::unlink(kept.c_str());
  NoteTemporaryGone(kept);
  return true;
}

// Gives the old target its second name: a hard link, so that the target
// never goes missing, where the new file then takes the name by an
// exchange; where the disk cannot exchange names (`exchanges` false) or
// link a file, the target moves there, in one rename, and the name stays
// free until the new file takes it. `moved` tells which.
bool KeepOldTarget(const std::string& target, const std::string& kept, bool exchanges, bool& moved) {
  moved = false;
  PassCrashPoint();
  if (exchanges && LinkName(target, kept)) return true;
  // A file that took the kept name meanwhile is never replaced. What the
  // rename moves there is proven before the new file takes the name (see
  // OldTargetStillPlannedAt), and given back when it is not the planned one.
  if ((!exchanges || errno != EEXIST) && RenameToOwnFreeName(target, kept)) {
    moved = true;
    return true;
  }
  NoteWriteError(target);
  return false;
}

// The kept link of an old target whose name the disk would not exchange
// (the first exchange of a set tells): it goes, so that the target can move
// there instead, while it is still a second name of the file at the target.
// False, errno EEXIST, when the target holds another file by then.
bool DropKeptLink(const JournalledFile& file) {
  const std::optional<FileIdentity> at_target = IdentityOfName(file.Target);
  if (!at_target || at_target != IdentityOfName(file.Kept)) {
    errno = EEXIST;
    return false;
  }
  PassCrashPoint();
  return ::unlink(file.Kept.c_str()) == 0;
}

// The old target a rename of ours has just moved to its kept name, on a
// disk that gives a renamed file the time of the rename: proven by its
// bytes (ProofHoldsAfterOwnMove), it gets its own time back, so that an
// undo puts it back as it was; where the disk refuses that, the set's proof
// of it follows the time the rename gave it.
void KeepTimeOfMovedTarget(JournalledFile& file) {
  if (HoldsVersion(*file.Old, file.Kept) || !ProofHoldsAfterOwnMove(*file.Old, file.Kept)) return;
  // Its access time as it is (given, not omitted: fusefat then sets none).
  struct stat info {};
  const struct timespec times[2] = {::lstat(file.Kept.c_str(), &info) == 0 ? info.st_atim : timespec{0, UTIME_NOW},
                                    {static_cast<std::time_t>(file.Old->ModifiedSeconds),
                                     static_cast<long>(file.Old->ModifiedNanoseconds)}};
  if (::utimensat(AT_FDCWD, file.Kept.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0 && HoldsVersion(*file.Old, file.Kept))
    return;
  if (const std::optional<FileProof> moved = ProofOfName(file.Kept)) {
    file.Old->ModifiedSeconds = moved->ModifiedSeconds;
    file.Old->ModifiedNanoseconds = moved->ModifiedNanoseconds;
  }
}

// The plan of a set, written down before anything moves: each file's names,
// its new version as written, synced and closed, with the checksum of the
// bytes it was given, and the old one its writer found at the target, still
// there now.
bool PlanJournalledSet(std::span<ReplacingFileWriter* const> writers, std::vector<JournalledFile>& plan) {
  for (ReplacingFileWriter* writer : writers) {
    JournalledFile file;
    file.Target = writer->TargetPath();
    file.Temporary = writer->TemporaryPath();
    const std::optional<FileProof> fresh = ProofOfName(file.Temporary);
    if (!fresh) {
      NoteWriteError(file.Target);
      return false;
    }
    file.New = *fresh;
    file.New.Checksum = writer->Checksum();
    // The old file is the one the writer found: one another program saved
    // at the name since, or the old one gone, is not this run's to replace.
    file.Old = writer->OldFile();
    if (file.Old ? !HoldsVersion(*file.Old, file.Target) : SomethingAt(file.Target)) {
      errno = NameTakenOrGone(file.Target);
      NoteWriteError(file.Target);
      return false;
    }
    if (file.Old && !NameKeptOldTarget(file.Target, file.Temporary, file.Kept)) return false;
    plan.push_back(std::move(file));
  }
  return true;
}

// Whether the name holds the old file a set is about to replace, still the
// one its plan found: the file its kept name is a second name of (linked
// there). Moved there, the name left free, the kept name holds it.
bool OldTargetStillPlannedAt(const JournalledFile& file, bool moved, const std::string& at) {
  if (moved) return HoldsVersion(*file.Old, file.Kept);
  const std::optional<FileIdentity> found = IdentityOfName(at);
  return found && found == IdentityOfName(file.Kept) && HoldsVersion(*file.Old, at);
}

// The first file of a set whose name no longer holds the new version this
// run put there (another program saved there after it): the set is not
// this run's, and is undone. nullptr when every name holds its own.
const JournalledFile* FirstNotProvenPlaced(const std::vector<JournalledFile>& plan) {
  for (const JournalledFile& file : plan)
    if (!ProofHoldsAfterOwnMove(file.New, file.Target)) return &file;
  return nullptr;
}

// What stays of a file whose name another program changed since this run
// put something there, or whose old version could not go back: the file
// at the name and the hidden old version beside it, both named.
void LeaveVersions(const JournalledFile& file, bool kept_made, std::vector<std::string>& left) {
  if (SomethingAt(file.Target)) left.push_back(file.Target);
  if (!kept_made || !SomethingAt(file.Kept)) return;
  left.push_back(file.Kept);
  t_kept_left.emplace_back(file.Kept, file.Target);
}

// Takes the new version a failed set put at a name out of it and removes
// it (TakeOutAndRemove): proven there, it moves to its hidden temporary
// name (free again once it took the name; a rename there drops nobody's
// file) and is proven again, for another program may have saved at the
// name between; such a file goes back to its name. True when the new
// version went.
bool TakeOwnVersionOut(const JournalledFile& file) {
  return TakeOutAndRemove(file.Target, file.Temporary, [&](const std::string& at, bool moved) {
           return moved ? ProofHoldsAfterOwnMove(file.New, at) : ProofHoldsAt(file.New, at);
         }) == TakenOut::kRemoved;
}

// Runs a step of an undo that moves a version: where it fails for a reason
// of its own (the disk full or refusing), not because another program took
// or changed a name (EEXIST, ENOENT, a proof that failed), the first such
// reason is kept for the message (LastCommitUndoError).
bool UndoStep(const std::function<bool()>& step) {
  errno = 0;
  if (step()) return true;
  if (errno != 0 && errno != EEXIST && errno != ENOENT && t_undo_error == 0) t_undo_error = errno;
  return false;
}

// Undoes what a failed set did at one name, only where the name still holds
// what this run put there: its new version goes, and the old one kept
// beside it takes the name back; an old file this run moved away from a
// name it left free goes back there. Another program's file at the name
// stays.
void UndoFile(const JournalledFile& file, bool placed, bool kept_made, bool moved, bool copied,
              std::vector<std::string>& left) {
  if (placed && (moved || copied)) {
    // Neither exchange nor links: the new version leaves the name for a
    // hidden one before the old version is copied back there.
    const bool undone = (!file.Old || HoldsVersion(*file.Old, file.Kept)) &&
                        UndoStep([&] { return TakeOwnVersionOut(file); }) &&
                        (!file.Old || UndoStep([&] { return RenameToFreeName(file.Kept, file.Target); }));
    if (!undone) LeaveVersions(file, kept_made, left);
    else if (file.Old) t_put_back.push_back(file.Target);
    if (!undone && SomethingAt(file.Temporary)) left.push_back(file.Temporary);
  } else if (placed) {
    // Put there by a move of ours, which some disks give the time of the move.
    const auto ours_at = [&](const std::string& at) { return ProofHoldsAfterOwnMove(file.New, at); };
    const bool undone =
        ours_at(file.Target) &&
        (file.Old ? HoldsVersion(*file.Old, file.Kept) &&
                        UndoStep([&] { return RenameOverPlanned(file.Kept, file.Target, ours_at); })
                  : UndoStep([&] { return TakeOwnVersionOut(file); }));
    if (!undone) LeaveVersions(file, kept_made, left);
    else if (file.Old) t_put_back.push_back(file.Target);
    if (!undone && !file.Old && SomethingAt(file.Temporary)) left.push_back(file.Temporary);
  } else if (kept_made && moved) {
    // What the rename to the kept name moved may be a file another program
    // saved at the name just before: it goes back too, but is no old
    // version put back, nor anything this run left (the failure names it).
    const bool planned = HoldsVersion(*file.Old, file.Kept);
    if (!UndoStep([&] { return RenameToFreeName(file.Kept, file.Target); })) LeaveVersions(file, kept_made, left);
    else if (planned) t_put_back.push_back(file.Target);
  } else if (kept_made) {
    // Linked: a second name of the file still at the name goes.
    const std::optional<FileIdentity> at_target = IdentityOfName(file.Target);
    if (!at_target || at_target != IdentityOfName(file.Kept) || ::unlink(file.Kept.c_str()) != 0)
      LeaveVersions(file, kept_made, left);
  }
}

}  // namespace

void StopCommitsAfterRenames(int renames) { g_stop_commits_after_renames = renames; }

bool CommitAll(std::span<ReplacingFileWriter* const> writers) {
  t_left_by_undo.clear();
  t_kept_left.clear();
  t_put_back.clear();
  t_undo_error = 0;
  if (writers.empty()) return true;
  for (ReplacingFileWriter* writer : writers)
    if (!writer->Finish()) return false;
  // One rename is all or none by itself.
  if (writers.size() == 1 && g_stop_commits_after_renames < 0) return writers.front()->Commit();
  return CommitJournalledSet(writers, true);
}

bool CommitJournalledSet(std::span<ReplacingFileWriter* const> writers, bool exchanges) {
  for (ReplacingFileWriter* writer : writers) {
    if (!IsOthersFileInSharedFolder(writer->target_)) continue;
    writer->protected_ = true;
    errno = EPERM;
    NoteWriteError(writer->target_);
    return false;
  }
  std::vector<JournalledFile> plan;
  if (!PlanJournalledSet(writers, plan)) return false;
  // Written down before the first rename, so that a start after a crash
  // finishes the set or undoes it: the set's one sync of the journal.
  JournalledSet journal;
  if (!journal.Begin(plan)) {
    NoteWriteError("");
    t_failed_in_journal = true;
    return false;
  }
  std::size_t renamed = 0;
  std::vector<bool> moved(writers.size(), false);
  std::vector<bool> copied(writers.size(), false);
  std::size_t kept = 0;  // old targets given their second name
  bool ok = true;
  for (std::size_t i = 0; i < writers.size(); ++i) {
    if (static_cast<int>(renamed) == g_stop_commits_after_renames) break;
    ReplacingFileWriter& writer = *writers[i];
    // Before its old file is given the kept name: a folder or a read-only
    // file must not move.
    if (IsProtectedTarget(writer.target_, writer.roots_)) {
      writer.protected_ = true;
      t_failed_file = writer.target_;
      writer.Abandon();
      ok = false;
      break;
    }
    bool was_moved = false;
    if (plan[i].Old) {
      if (!KeepOldTarget(plan[i].Target, plan[i].Kept, exchanges, was_moved)) {
        ok = false;
        break;
      }
      moved[i] = was_moved;
      if (was_moved) KeepTimeOfMovedTarget(plan[i]);
    }
    kept = i + 1;
    // Where the old file moved to its kept name, the name is free and stays
    // so until the new file takes it.
    const auto still_planned_at = [&](const std::string& at) { return OldTargetStillPlannedAt(plan[i], moved[i], at); };
    bool no_exchange = false;
    bool placed = plan[i].Old ? writer.Place(!moved[i], still_planned_at, &no_exchange) : writer.Place(false);
    if (!placed && no_exchange) {
      // The disk exchanges no names (it links files, as NTFS does): no
      // rename may land on the name. The old file moves to its kept name in
      // place of the link, and the new one takes the free name.
      exchanges = false;
      if (!DropKeptLink(plan[i])) {
        NoteWriteError(plan[i].Target);
        ok = false;
        break;
      }
      kept = i;
      if (!KeepOldTarget(plan[i].Target, plan[i].Kept, exchanges, was_moved)) {
        ok = false;
        break;
      }
      moved[i] = was_moved;
      KeepTimeOfMovedTarget(plan[i]);
      kept = i + 1;
      placed = writer.Place(false, still_planned_at);
    }
    if (!placed) {
      ok = false;
      break;
    }
    // A copy took the name: the new version is proven by the copy's inode.
    if (writer.placed_copy_) {
      plan[i].New.Inode = writer.placed_copy_->Inode;
      copied[i] = true;
    }
    renamed = i + 1;
  }
  if (static_cast<int>(renamed) == g_stop_commits_after_renames) {
    // What a crash leaves: the journal's entry, the kept old targets and the
    // new files not yet renamed.
    journal.LeaveAsACrashDoes();
    for (ReplacingFileWriter* writer : writers) writer->temp_.clear();
    return false;
  }
  // Each rename proved only the name it took; another program may have
  // saved at a name since (where the system cannot exchange names, even in
  // the step of the rename itself): a set not wholly this run's is undone,
  // and what stays is named.
  if (ok) {
    if (const JournalledFile* other = FirstNotProvenPlaced(plan)) {
      errno = NameTakenOrGone(other->Target);
      NoteWriteError(other->Target);
      ok = false;
    }
  }
  for (std::size_t i = kept; i-- > 0;) {
    const JournalledFile& file = plan[i];
    PassCrashPoint();
    if (!ok) UndoFile(file, i < renamed, file.Old.has_value(), moved[i], copied[i], t_left_by_undo);
    else if (file.Old) ::unlink(file.Kept.c_str());
  }
  // The renames reach the disk before their entry ends: the set's one sync
  // of its folder (of each, for a set over several).
  std::set<std::string> folders;
  for (const JournalledFile& file : plan) {
    if (!folders.insert(FolderHolding(file.Target)).second) continue;
    PassCrashPoint();
    SyncFolderHolding(file.Target);
  }
  journal.End();
  return ok;
}

int LastReplacingWriteError() { return t_last_write_error; }

void ClearReplacingWriteError() {
  t_last_write_error = 0;
  t_failed_in_journal = false;
  t_failed_setting_mode = false;
  t_failed_file.clear();
  t_left_by_undo.clear();
  t_kept_left.clear();
  t_put_back.clear();
  t_undo_error = 0;
}

bool LastReplacingWriteInJournal() { return t_failed_in_journal; }

const std::string& LastReplacingWriteFile() { return t_failed_file; }

bool LastReplacingWriteSettingMode() { return t_failed_setting_mode; }

const std::vector<std::string>& LastCommitLeftFiles() { return t_left_by_undo; }

const std::vector<std::pair<std::string, std::string>>& LastCommitKeptVersions() { return t_kept_left; }

const std::vector<std::string>& LastCommitPutBack() { return t_put_back; }

int LastCommitUndoError() { return t_undo_error; }

bool WriteFileReplacing(const std::string& target_path, std::string_view bytes, unsigned file_mode,
                        RootsFile roots) {
  // In another account's folder, root writes as that account.
  const ActingForPath acting(target_path);
  if (!acting.Ok()) return false;
  ReplacingFileWriter writer(target_path, file_mode, roots);
  return writer.IsOpen() && writer.Write(bytes) && writer.Commit();
}

bool WriteFileReplacingSeen(const std::string& target_path, std::string_view bytes,
                            const std::optional<FileProof>& seen) {
  const ActingForPath acting(target_path);
  if (!acting.Ok()) return false;
  ReplacingFileWriter writer(target_path);
  writer.ReplaceOnly(seen);
  return writer.IsOpen() && writer.Write(bytes) && writer.Commit();
}

bool IsOthersFileInSharedFolder(const std::string& path) {
  // Root may remove and link any file there.
  const uid_t user = FileSystemUser();
  if (user == 0) return false;
  struct stat folder {};
  struct stat file {};
  if (path.empty() || ::stat(FolderHolding(path).c_str(), &folder) != 0) return false;
  if ((folder.st_mode & S_ISVTX) == 0 || folder.st_uid == user) return false;
  return ::lstat(path.c_str(), &file) == 0 && file.st_uid != user;
}
