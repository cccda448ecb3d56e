#pragma once
// At the start, before any write sweeps a folder: the journals of instances
// that ended without ending them (a crash, a kill) are settled. Their sets
// of files are finished or undone and their temporaries removed, touching
// only what is proven theirs (replacement_settlement.h); what must wait for
// its folder (a stick not plugged in, a folder renamed or deleted) is
// carried into this instance's journal before the ended one goes, told once
// by the first start that finds its folder not there and then waiting
// silently. A set its file system cannot prove (file numbers given at each
// mount) and a temporary that cannot be removed are carried the same way,
// and named at every start until they are gone. Nothing waits on another instance, and nothing touches a
// journal whose lock is held, whoever starts: it is a live instance's. A
// journal another machine wrote (a folder on a stick used there too) is
// that machine's to settle, and another user's is that user's: each is
// left where it is, and named once when an export of it was stopped (or,
// where this account may not read it in a data folder of its own, once
// with its owner).
//
// A journal that cannot be one of ours (not a plain file, writable by
// others, larger than a journal can be) is set aside unread, and a damaged
// one after its readable entries are settled: renamed to a name of its
// own, never removed, and told with the files its unread sets name, at
// every start until the user removes it (one that cannot be renamed is
// tried again at each, and told until it is settled or set aside). A
// record naming a file no run of ours makes is damage too: nothing is done
// to what it names, which is told as an unread set's files are. A
// set's record cut short where the set's renames were done (a hidden old
// version of ours lies beside its files) is damage, not a crash: its
// temporaries, the only new versions left, stay. Owners and modes count
// only where the file system keeps them: on a stick that shows the same
// ones for every file, a journal is the user's unless its head says
// otherwise. A journal
// left to a start elsewhere is named once: this instance's journal notes
// it, and a later start names it again only once it has changed.
//
// The journal an earlier version kept ("Tolvarenne.jnl", whose entries name
// files by device and inode alone, which prove nothing) is acted on in
// nothing: the hidden files of ours it names that are still there are told.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/replacement/stopped_set.h"

enum class JournalTrouble {
  kNotPlainFile,
  kAnotherUsers,  // never set aside: left where it is
  kWritableByOthers,
  kTooLarge,
  kDamaged,
};

struct SetAsideJournal {
  std::string Path;
  JournalTrouble Trouble = JournalTrouble::kDamaged;
  std::string SetAsideAs;  // "" when it could not be renamed
  int Error = 0;           // why not (errno)
  // The files of the sets under way it names, where it could be read but
  // not trusted (others may write it): nothing is done to them.
  std::vector<std::string> Files;
  // Of a set whose record was lost after its renames, what its files hold
  // and which hidden name holds which file's other version, wherever its
  // earlier records and the files show it: named so, never acted on.
  StoppedSet Shown;
};

// A folder that a stopped set waits for and that is not there, or holds
// another file system (renamed, deleted, restored from a snapshot, a stick
// away): the files of the set in it, which hidden versions beside them
// may hold in the other version.
struct AwaySetFolder {
  std::string Folder;
  std::vector<std::string> Files;
};

// The journal of a stopped export that only a start elsewhere can settle,
// left where it is: another machine's (its host name), or another user's
// (the user). Another user's that this account may not read, in a data
// folder of its own, is named too: it may hold an export stopped in this
// user's folders, or be the journal of that user's live instance.
struct JournalOfOthers {
  std::string Path;
  std::string Host;                   // "" where it is this machine's
  std::optional<std::uint32_t> User;  // where it is another user's
  std::vector<std::string> Files;     // the files of its sets under way
  bool Unread = false;                // it could not be read: Files is empty
};

struct RecoveryReport {
  // Files of sets that could not be made whole (message -92), and what
  // the start put in place around them, or removed (a new file where the
  // set had found none).
  std::vector<std::string> Left;
  std::vector<std::string> PutBack;
  std::vector<std::string> Finished;
  std::vector<std::string> Removed;
  // Sets that nothing on their file system proves the export's, left as
  // they were found.
  std::vector<StoppedSet> Unproven;
  // Folders whose sets wait, told this once.
  std::vector<AwaySetFolder> Away;
  // Hidden files of ours that could not be proven ours or removed.
  std::vector<std::string> Unsettled;
  std::vector<SetAsideJournal> SetAside;
  std::vector<JournalOfOthers> LeftToOthers;
};

RecoveryReport RecoverInterruptedReplacements();
