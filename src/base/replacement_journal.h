#pragma once
// The journal of the sets of files replaced together (a design and the
// files beside it): before its first rename a commit writes down, and
// syncs, what it will do, so that a start after a crash finishes the set or
// undoes it and no old file stays hidden under our temporary name. One
// journal serves every instance of the program; it lives in the program's
// data folder (never beside the set, which may be on a stick that goes
// away), and a lock beside it keeps it whole while several instances write.
//
// The program names the journal at its start; without one, commits are
// still all or none, but not across a crash.
#include <optional>
#include <string>
#include <vector>

#include "base/file_identity.h"

// One file of a set being replaced.
struct JournalledFile {
  std::string Target;     // the name the new version takes
  std::string Temporary;  // the new version until its rename
  std::string Kept;       // the old version's second name; "" when there was no old file
  FileIdentity New;       // the new version
  std::optional<FileIdentity> Old;  // the old version, the file at Kept while the set is replaced
};
using JournalledCommit = std::vector<JournalledFile>;

// Names the journal's file ("" keeps none).
void SetReplacementJournal(std::string path);
// The journal's file as named; "" when none.
const std::string& ReplacementJournalPath();

// A commit written down in the journal, which stays locked against other
// instances until the commit forgets it or the hold ends. A hold that ends
// without Forget() leaves the entry, as a crash does.
class JournalHold {
 public:
  JournalHold() = default;
  ~JournalHold();
  JournalHold(const JournalHold&) = delete;
  JournalHold& operator=(const JournalHold&) = delete;

  // Writes the commit down and syncs it; true also when no journal is
  // named. False (errno set) when it could not be written: nothing of the
  // commit may be done then.
  bool Record(const JournalledCommit& commit);
  // Removes the entry: the commit is done or undone.
  void Forget();

 private:
  int lock_ = -1;
  std::vector<std::string> before_;  // the journal's entries before this commit's
};

// At the start, before any sweep of stale temporaries: finishes each
// commit that a crash interrupted when every new file is still there, else
// undoes it (a file with no old version goes again). A file the user
// changed since (it is not the one the commit left) is not touched; an
// entry whose folder is absent stays until the folder is back. Gives the
// files left as they were, which the user should be told of.
std::vector<std::string> RecoverInterruptedReplacements();

// The new versions that journalled commits still need (those of entries
// that wait, or of commits under way): the sweep leaves them.
FileIdentitySet JournalledNewVersions();
