#pragma once
// This instance's journal of what it has under way in the user's folders:
// every hidden temporary file it makes there (noted as made, not synced),
// and every set of files it replaces together (a design and the files
// beside it), written down and synced before the set's first rename and
// marked ended after its last. A start after a crash reads the journals of
// ended instances (replacement_recovery.h): it removes their temporaries and
// finishes or undoes their sets, touching only what it can prove they made.
//
// Each instance has a journal of its own, "Tolvarenne-XXXXXX.jnl" in the
// program's data folder (never beside the set, which may be on a stick that
// goes away), made at its first need and locked (flock) for the instance's
// whole life, so that no instance ever waits on another and a start tells a
// live journal from an ended one without waiting. Its first record says who
// writes it (machine, host, boot, process and its start time), for another
// machine's journal and where locks say nothing. When nothing is under way
// it is cut back to that head; a clean exit removes it, unless it keeps
// what waits or what a start named.
//
// Without a data folder named, commits are still all or none, but not across
// a crash.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/replacement/file_identity.h"
#include "base/replacement/journal_records.h"

// Names the data folder that holds the journals ("" keeps none). Naming it
// again ends this instance's journal first (removed when nothing in it
// waits).
void SetReplacementJournalFolder(std::string folder);
std::string ReplacementJournalFolder();

// This instance's journal: its path once made; when it could not be made,
// the name last tried; "" before its first need.
std::string ReplacementJournalPath();

// The bytes of a journal open as fd: no more than a journal can hold (one
// byte more tells a file grown larger meanwhile, and gives false).
bool ReadJournalBytes(int fd, std::string& bytes);

// Whether the file name (no folder) is an instance's journal.
bool IsInstanceJournalName(std::string_view name);

// The name a journal that cannot be used is set aside under, the n-th
// tried (from 1); and whether a file name is an instance's journal set
// aside, which still keeps the files it knows from the sweep.
std::string SetAsideJournalName(std::string_view name, int attempt);
bool IsSetAsideJournalName(std::string_view name);
// The name of the journal set aside under the name; "" when it is none.
std::string JournalNameOfSetAside(std::string_view name);

// A hidden temporary file of ours about to be made at the path, the same
// made (fd open on it), and gone again (renamed to its target, or removed,
// or not made after all).
void NoteTemporaryNamed(const std::string& path);
void NoteTemporaryMade(const std::string& path, int fd);
// A file of ours (its inode and owner) about to be moved to the hidden name
// `path`, free now, to be removed there: noted as a temporary made there, so
// that a start after a kill removes it. Gone again as a temporary is.
void NoteTemporaryMovedIn(const std::string& path, std::uint64_t inode, std::uint32_t owner);
void NoteTemporaryGone(const std::string& path);
// The temporary's file as written, finished and synced, before a single
// file's commit exchanges it with the file at its target (not synced: it
// serves after a kill of the program, which keeps what was written).
void NoteTemporaryWritten(const std::string& path, const FileProof& written);

// A copy of a hidden file of ours about to be made at a name the user sees
// (see JournalCopy), and the same made, open as fd: noted, and synced
// before any byte goes in, so that the next start tells it from another
// program's file; under way until NoteTemporaryGone(target). False (errno
// set) when it could not be noted; true also where no journal is kept.
// `of_users_file`: the file rename command's copy or link of a file of the
// user's.
bool NoteCopyNamed(const std::string& source, const std::string& target, bool of_users_file = false);
bool NoteCopyMade(const std::string& source, const std::string& target, int fd, bool of_users_file = false);

using JournalledFile = JournalSetFile;

// A set of files replaced together, written down in the journal until it
// ends. A set dropped without End() ends too: the commit has put back
// whatever it had changed.
class JournalledSet {
 public:
  JournalledSet() = default;
  ~JournalledSet();
  JournalledSet(const JournalledSet&) = delete;
  JournalledSet& operator=(const JournalledSet&) = delete;

  // Writes the set down with one sync of the journal; true also when no
  // journal is kept. False (errno set) when it could not be written:
  // nothing of the set may be done then.
  bool Begin(std::vector<JournalledFile> files);
  // The set is done or undone (not synced: an entry whose set is done finds
  // nothing of ours at the next start).
  void End();
  // For tests: the entry stays as a crash leaves it.
  void LeaveAsACrashDoes() { left_ = true; }

 private:
  std::uint64_t id_ = 0;
  bool begun_ = false;
  bool left_ = false;
};

// Appends, and syncs, the sets of an ended instance that must wait (their
// folder is away) or that stay unsettled, and its temporaries and copies
// that stay, to this instance's journal, which then keeps them until it
// ends. False (errno set) when they could not be kept.
bool CarryIntoOwnJournal(const std::vector<JournalSet>& sets, const std::vector<JournalTemporary>& temporaries = {},
                         const std::vector<JournalCopy>& copies = {});

// Appends what the start has named to the user and that stays where it is,
// kept as the sets above are, so that the next start names it no more.
// False when they could not be kept (they are named again then).
bool KeepNamedInOwnJournal(const std::vector<JournalNamed>& named);

// Whether the data folder's file system keeps permissions, where its type
// does not tell: this instance's journal (made now if need be) is the
// probe. nullopt when it could not be made.
std::optional<bool> OwnJournalKeepsPermissions();

// For tests: the letters of the next journal names this instance tries, in
// order, in place of random ones.
void TryJournalNamesForTests(std::vector<std::string> letters);

// The files the journals in the data folder still need, this instance's
// and every other's, and those set aside, read without a lock: the new
// versions of sets under way or waiting, and the temporaries made. The
// sweep of stale temporaries leaves them.
class JournalledFiles {
 public:
  void Add(const FileSystemId& system, std::uint64_t inode) { files_.insert({system, inode}); }
  bool Holds(const FileSystemId& system, std::uint64_t inode) const { return files_.count({system, inode}) != 0; }

 private:
  std::set<std::pair<FileSystemId, std::uint64_t>> files_;
};
JournalledFiles FilesTheJournalsStillNeed();
