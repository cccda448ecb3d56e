#pragma once
// Writes a file so that a failure never leaves it half-written: the bytes go
// to a temporary file in the target's folder, which replaces the target only
// when everything was written and flushed. Until Commit() succeeds the old
// target is untouched; a writer dropped without Commit() removes its
// temporary file.
//
// A rename replaces even a read-only file, so the writer refuses a target
// that exists and that this user may not write: it never opens, and
// TargetProtected() tells the caller why.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/replacement/file_identity.h"

// The mode a plain new file gets (narrowed by the umask).
inline constexpr unsigned kPlainFileMode = 0666;

// The mode a new file asked to have file_mode gets: narrowed by the umask.
unsigned NarrowedByUmask(unsigned file_mode);

// Whether a file of root's is replaced as this user's own where the folder
// holding it is this user's: a start as root with the user's home leaves the
// user's own data files root's, and the folder lets the user rename over
// them. Anywhere else root's file is as another user's.
enum class RootsFile { kProtected, kOursInOurFolder };

// True when a file (or anything else) exists at the path and may not be
// replaced: a folder, or a file this user has no write access to (but see
// RootsFile) or whose mode grants nobody write access (a read-only file,
// which even root's writes must leave alone).
bool IsProtectedTarget(const std::string& path, RootsFile roots = RootsFile::kProtected);

class ReplacingFileWriter {
 public:
  // The temporary file is created with file_mode (narrowed by the umask)
  // and never has wider access, so a secret is never readable by others. A
  // file replaced keeps its own mode (within file_mode): a private file
  // stays private. Where the file system keeps no modes (FAT, exFAT, or a
  // probe of the new file says so) every file has the mount's, and a
  // change of mode refused or not supported there is no failure.
  //
  // The temporary file is noted in this instance's journal as it is made,
  // so that a writer killed midway leaves nothing the next start does not
  // remove; opening a writer also sweeps the folder's stale ones that no
  // journal knows (see SweepStaleTemporaries).
  explicit ReplacingFileWriter(std::string target_path, unsigned file_mode = kPlainFileMode,
                               RootsFile roots = RootsFile::kProtected);
  ~ReplacingFileWriter();
  ReplacingFileWriter(const ReplacingFileWriter&) = delete;
  ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

  // False when the target is protected or the temporary file could not be
  // created.
  bool IsOpen() const { return file_ != nullptr; }
  // True when the write was refused because the target is protected.
  bool TargetProtected() const { return protected_; }
  // False once any write has failed; later writes do nothing. The bytes
  // are summed as they pass (a CRC-32, the new version's proof in a set's
  // journal entry): the file is never read back for it.
  bool Write(std::string_view bytes);
  bool Write(const void* data, std::size_t size);
  bool Good() const { return file_ != nullptr && good_; }
  // Bytes written so far, and their checksum.
  std::size_t Size() const { return size_; }
  std::uint32_t Checksum() const { return checksum_; }
  // Flushes, syncs and closes the temporary file, ready for Commit(). False
  // (and the temporary file removed) on any failure.
  bool Finish();
  // Finishes and renames over the target: over the old file the writer
  // found when it was made, proven so (see RenameOverPlanned), or to the
  // name only while it is free where there was none. False (and the target
  // unchanged) on any failure, also when the target became protected
  // meanwhile, or when another program saved a file at the name or removed
  // the old one since the writer was made (EEXIST).
  bool Commit();
  // Drops what was written.
  void Abandon();

  const std::string& TargetPath() const { return target_; }
  const std::string& TemporaryPath() const { return temp_; }
  // The old file at the target when the writer was made (ProofOfOldFile),
  // the only file a commit replaces; nullopt where there was none.
  const std::optional<FileProof>& OldFile() const { return old_; }
  // Makes the old file the one the caller saw at the target before the
  // writer was made (when it decided to replace it): a file saved there
  // since is not replaced either.
  void ReplaceOnly(std::optional<FileProof> old) { old_ = std::move(old); }

 private:
  std::string target_;
  std::string temp_;
  std::optional<FileProof> old_;
  std::FILE* file_ = nullptr;
  bool good_ = true;
  bool finished_ = false;
  bool protected_ = false;
  RootsFile roots_ = RootsFile::kProtected;
  std::size_t size_ = 0;
  std::uint32_t checksum_ = 0;
  // The copy that took the target's name in place of the temporary file
  // (a disk that can neither rename without replacing nor link).
  std::optional<FileIdentity> placed_copy_;

  // Renames the finished file to the target: over the file there, or only
  // where none is. `planned_at` tells whether a name holds the old file the
  // set found at the target, and is needed to replace one (EINVAL without):
  // never over another, over the file there only where that is proven of it
  // (see RenameOverPlanned), and to a free name only while the old file is
  // still where the set moved it (EEXIST). False on any failure, the temporary removed while it holds
  // the new file (another program's file an exchange could not put back
  // stays under it, named in LastCommitLeftFiles).
  // Given `no_exchange`, where the system cannot exchange names nothing is
  // done and it is set, the temporary kept.
  bool Place(bool may_replace, const std::function<bool(const std::string&)>& planned_at = nullptr,
             bool* no_exchange = nullptr);

  friend bool CommitAll(std::span<ReplacingFileWriter* const> writers);
  // The set's journalled commit, for several files or one the system
  // cannot exchange with its old file (`exchanges` false: known already).
  friend bool CommitJournalledSet(std::span<ReplacingFileWriter* const> writers, bool exchanges);
};

// Commits the writers as one: all are finished before the first rename, and
// when a step fails the targets renamed before it get their old files back
// (or go again when there were none), each only while its name still holds
// the version the commit put there, proven as a start proves it (another
// program may have saved there meanwhile: its file stays, with the hidden
// old version beside it, and LastCommitLeftFiles names both). An old file
// is replaced only while it is still the one the commit found at the plan:
// one another program replaced or changed since fails the set (EEXIST), as
// does a file that took the name of a new one. Across a crash too: the commit
// is written down in this instance's journal before its first rename
// (replacement_journal.h), and the next start finishes or undoes it. A set
// of N files in one folder costs N + 2 syncs: each new file, the journal's
// entry, and the folder once its renames are done (a folder more a sync
// more). False when any failed; the failed
// writer's TargetProtected() tells why (also for an old file in a folder
// with the sticky bit that neither it nor the folder is ours: its second
// name could not be removed again).
bool CommitAll(std::span<ReplacingFileWriter* const> writers);

// For tests of the recovery after a crash: the next commits of a set stop
// after this many renames and leave everything as a crash does (the
// journal's entry, the kept old files, the new files not yet renamed), and
// fail; the test then ends the process as a kill would (a start settles
// only the journals of ended instances). -1 lets them run.
void StopCommitsAfterRenames(int renames);

// Removes the temporary files a killed writer left in the folder that no
// journal knows (the start removes those the journals know): only the
// program's own, regular files of this user named ".tolvarenne-XXXXXX.tmp"
// (hidden, a name no person or other program gives a file), last written
// before this run began and at least an hour ago (another instance may still
// be writing a younger one), and never a file a journal still needs (the new
// file of a set that waits, another instance's temporary). The journals are
// read without waiting on any lock. Each folder is swept once a run.
void SweepStaleTemporaries(const std::string& folder);

// A new temporary file of the writer's kind (".tolvarenne-XXXXXX.tmp", mode
// 0600) in the folder, noted in this instance's journal, so that the next
// start removes it when a crash leaves it behind; its path is left in
// `path`. The open descriptor, or -1 (errno saying why). The caller notes
// its end (NoteTemporaryGone) once it is renamed or removed.
int CreateTemporaryIn(const std::string& folder, std::string& path);

// Why the last file call of a ReplacingFileWriter on this thread failed, as
// the system said (errno: ENOSPC, EACCES, EROFS ...; EEXIST when another
// program took a name of a set meanwhile); 0 when none failed since the
// last clear. A caller that tells the user why a write failed clears it
// before the write and reads it after.
int LastReplacingWriteError();
void ClearReplacingWriteError();
// The target whose call that was ("" for the journal's, or when none
// failed): in a set, the file whose step failed.
const std::string& LastReplacingWriteFile();
// True when that call was the change of a new file's mode, on a file
// system that keeps modes.
bool LastReplacingWriteSettingMode();
// What the undo of the last CommitAll that failed on this thread could not
// put back, since another program changed it meanwhile: the name, and the
// hidden version of ours beside it. Empty when all went back.
const std::vector<std::string>& LastCommitLeftFiles();
// Of those, each hidden name that holds the old version of a file, with
// that file; and the names whose old versions the undo put back.
const std::vector<std::pair<std::string, std::string>>& LastCommitKeptVersions();
const std::vector<std::string>& LastCommitPutBack();
// Why that undo left something as it was where a step of its own failed
// (errno: ENOSPC, EIO, EACCES ...), not another program's change of a name
// or file; 0 where only such a change stopped it.
int LastCommitUndoError();
// True when that failure was not at the writers' own files but at the
// journal a CommitAll writes first (ReplacementJournalPath(), in the data
// folder: the instance's journal, or the name tried for it when it could
// not be made): the reason is the journal's, not the target folder's.
bool LastReplacingWriteInJournal();

// Whether the path is another user's file in a folder with the sticky bit
// that is not this user's either (as /tmp): only its owner may replace it
// there whatever its mode, and a second name of it could not be removed
// again, so a set refuses it.
bool IsOthersFileInSharedFolder(const std::string& path);

// The proof of the old file at a target that a writer may replace, as a
// set's journal and a start take it: where its time is whole seconds with
// the checksum of its bytes (elsewhere the time to the nanosecond proves
// it; unread, a start never takes it for the old one). nullopt where
// nothing is there.
std::optional<FileProof> ProofOfOldFile(const std::string& target);

// Writes a whole file in one go through a ReplacingFileWriter; root in
// another account's folder writes it as that account (home_account.h).
bool WriteFileReplacing(const std::string& target_path, std::string_view bytes,
                        unsigned file_mode = kPlainFileMode, RootsFile roots = RootsFile::kProtected);
// The same, replacing only the file the caller saw at the target when it
// decided to write there (ProofOfOldFile then; nullopt: the name only while
// it is free): a file another program saved there since stays (EEXIST).
bool WriteFileReplacingSeen(const std::string& target_path, std::string_view bytes,
                            const std::optional<FileProof>& seen);
