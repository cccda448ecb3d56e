#pragma once
// How a start settles what an ended instance's journal says it had under
// way: a set of files replaced together is finished when every new version
// is still there, else undone, and waits while its folder is away; a
// temporary file is removed when it is still there (a single file's commit
// stopped between its exchange of names and its proof is undone). A name
// the user sees is renamed or removed only when the file there is proven
// the one the set made or kept (file system, inode, size, modification time
// and, for what the program wrote, the checksum of its bytes:
// ProofHoldsAt); a hidden name only when it is of our own kind in its
// target's folder. What cannot be settled stays where it is and is named,
// with what the start put in place around it. Root started with another
// account's home settles what lies under it as that account
// (base/home_account.h).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/replacement/file_birth.h"
#include "base/replacement/journal_records.h"
#include "base/replacement/stopped_set.h"

enum class Settlement {
  kSettled,  // done, undone, or nothing of it left: the entry goes
  kWaiting,  // its folder is away, or another file system is there: the entry stays
  // It names a file no commit of ours names (not a hidden name of ours
  // beside its target, or one name for two files): nothing is done, and
  // its journal is damaged, whoever wrote it.
  kNotOurs,
};

struct SettlementNotes {
  // Files of sets that could not be made whole: a file the user changed
  // since, then the versions of ours beside it.
  std::vector<std::string> Left;
  // Of those sets, the files the start put in place: an old version put
  // back at its name, a new version that took its name; and the new files
  // it removed where the set had found none.
  std::vector<std::string> PutBack;
  std::vector<std::string> Finished;
  std::vector<std::string> Removed;
  // Hidden files of ours that could not be proven ours (a file system that
  // numbers its files at each mount) or could not be removed.
  std::vector<std::string> Unsettled;
  // Sets on a file system that numbers its files at each mount, which
  // nothing there proves: left as they are, as the start found them (but
  // for a file of the user's taken aside, which gets its free name back).
  std::vector<StoppedSet> Unproven;
  // What stays and is named (the records of those sets, and of the hidden
  // files above that are temporaries): carried into this instance's
  // journal, so that every later start names it again until it is gone.
  std::vector<JournalSet> SetsCarried;
  std::vector<JournalTemporary> TemporariesCarried;
  std::vector<JournalCopy> CopiesCarried;
  // Copy or written-proof records that name files no run of ours made:
  // nothing is done to them, and the journal is damaged, whoever wrote it;
  // the files they would have changed or removed.
  std::vector<std::string> NotOurs;
  bool NamesNotOurs = false;
};

// Copies of hidden files of ours made at names the user sees (see
// JournalCopy), in the order made, before the sets are settled. A copy
// still at its name while its source is there goes: its bytes, proven the
// source's first, are a copy stopped on the way or one whose source was
// not yet removed, and the source holds the version whole. A copy whose
// source is gone is that version now (and so is the file at the source's
// name where the copy was moved back there): the set's file it was made
// from, a new version or a kept old one, is proven by its inode from then
// on. Nothing is done where file numbers prove nothing. Only a copy of a
// hidden name of ours beside its target, made no earlier than the journal
// (`journal_born`, where birth times are kept), is ours: any other record
// acts on nothing and is named (SettlementNotes::NotOurs).
void SettleJournalCopies(const std::vector<JournalCopy>& copies, std::vector<JournalSet>& sets,
                         const std::optional<FileBirth>& journal_born, SettlementNotes& notes);

Settlement SettleJournalSet(const JournalSet& set, SettlementNotes& notes);
// A temporary of ours goes when still there. A single file's commit
// stopped between its exchange and its proof is undone by the proof of the
// temporary as written, which holds only of the temporary it was taken of
// (its file system and inode) and of a file made no earlier than the
// journal: any other acts on nothing and is named (NotOurs).
void SettleJournalTemporary(const JournalTemporary& temporary, const std::optional<FileBirth>& journal_born,
                            SettlementNotes& notes);

// The first file of the folder, under a name of the user's, that `is` picks.
std::string FirstFileInFolder(const std::string& folder, const std::function<bool(const std::string&)>& is);
