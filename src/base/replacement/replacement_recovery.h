#pragma once
// At the start, before any write sweeps a folder: the journals of instances
// that ended without ending them (a crash, a kill) are settled. Their sets
// of files are finished or undone and their temporaries removed, touching
// only what is proven theirs (replacement_settlement.h); what must wait for
// its folder (a stick not plugged in, a folder renamed or deleted) is
// carried into this instance's journal before the ended one goes, told once
// by the first start that finds its folder not there and then waiting
// silently. Nothing waits on another instance: a
// journal whose lock is held, or whose head names a live instance or
// another host, is left as it is.
//
// A journal that cannot be one of ours (not a plain file, another user's,
// writable by others, larger than a journal can be) is set aside unread,
// and a damaged one after its readable entries are settled: renamed to a
// name of its own, never removed, and told once. The journal an earlier
// version kept ("Tolvarenne.jnl", whose entries name files by device and
// inode alone, which prove nothing) is acted on in nothing: the hidden files
// of ours it names that are still there are told.
#include <string>
#include <vector>

enum class JournalTrouble {
  kNotPlainFile,
  kAnotherUsers,
  kWritableByOthers,
  kTooLarge,
  kDamaged,
};

struct SetAsideJournal {
  std::string Path;
  JournalTrouble Trouble = JournalTrouble::kDamaged;
  std::string SetAsideAs;  // "" when it could not be renamed
  int Error = 0;           // why not (errno)
};

// A folder that a stopped set waits for and that is not there, or holds
// another file system (renamed, deleted, restored from a snapshot, a stick
// away): the files of the set in it, which hidden versions beside them
// may hold in the other version.
struct AwaySetFolder {
  std::string Folder;
  std::vector<std::string> Files;
};

struct RecoveryReport {
  // Files of sets that could not be made whole (message -92), and what
  // the start put in place around them.
  std::vector<std::string> Left;
  std::vector<std::string> PutBack;
  std::vector<std::string> Finished;
  // Folders whose sets wait, told this once.
  std::vector<AwaySetFolder> Away;
  // Hidden files of ours that could not be proven ours or removed.
  std::vector<std::string> Unsettled;
  std::vector<SetAsideJournal> SetAside;
};

RecoveryReport RecoverInterruptedReplacements();
