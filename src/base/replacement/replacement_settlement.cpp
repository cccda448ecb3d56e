#include "base/replacement/replacement_settlement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>

#include "base/file_helpers.h"
#include "base/home_account.h"
#include "base/path_helpers.h"
#include "base/replacement/hidden_names.h"
#include "base/replacement/rename_without_replacing.h"
#include "base/replacement/take_out_of_name.h"

namespace {

bool ProvenAt(const std::string& path, const std::optional<FileProof>& proof) {
  return proof && !path.empty() && ProofHoldsAt(*proof, path);
}

// Whether the entry names only what a commit of ours names: hidden names of
// our kind in the folder of their target, each made for one file alone
// (created exclusively, so no two files of a set share one). Anything else
// is not ours to act on, whoever wrote it.
bool NamesOnlyOurFiles(const JournalSet& set) {
  std::set<std::string> hidden;
  for (const JournalSetFile& file : set.Files) {
    if (file.Target.empty() || file.Target.front() != '/') return false;
    if (!IsHiddenNameBeside(file.Temporary, kHiddenTemporarySuffix, file.Target)) return false;
    if (!file.Kept.empty() && !IsHiddenNameBeside(file.Kept, kHiddenKeptSuffix, file.Target)) return false;
    if (!hidden.insert(file.Temporary).second || (!file.Kept.empty() && !hidden.insert(file.Kept).second)) return false;
  }
  return true;
}

// Where the set's folders are now: all there, on the file system each file
// was written on (nullopt while any is away), and whether that file system
// keeps its file numbers across mounts. A disk known by its device number
// only, found under another one, is the set's where a hidden name of the
// set's is there: its numbers prove nothing, and the set is only named.
std::optional<bool> SetFoldersPresent(const JournalSet& set) {
  bool stable = true;
  bool renumbered = false;
  for (const JournalSetFile& file : set.Files) {
    const std::optional<FolderFileSystem> system = FileSystemOfFolder(FolderHolding(file.Target));
    if (!system) return std::nullopt;
    if (system->Id != file.New.FileSystem) {
      if (!MayBeRenumbered(*system, file.New.FileSystem)) return std::nullopt;
      renumbered = true;
    }
    stable = stable && system->StableInodes;
  }
  if (renumbered && std::none_of(set.Files.begin(), set.Files.end(), [](const JournalSetFile& file) {
        return SomethingAt(file.Temporary) || SomethingAt(file.Kept);
      }))
    return std::nullopt;
  return stable;
}

// What the target holds where file numbers prove nothing: the version
// whose size and time it shows, and its bytes where the journal has their
// checksum. It is only named so, never acted on.
VersionHeld VersionShownAt(const JournalSetFile& file) {
  const std::optional<FileProof> found = ProofOfName(file.Target);
  if (!found) return VersionHeld::kNone;
  const auto shows = [&](const std::optional<FileProof>& version) {
    if (!version || found->Size != version->Size || found->ModifiedSeconds != version->ModifiedSeconds ||
        found->ModifiedNanoseconds != version->ModifiedNanoseconds)
      return false;
    return !version->Checksum || ChecksumOfName(file.Target, *found) == version->Checksum;
  };
  if (shows(file.New)) return VersionHeld::kNew;
  if (shows(file.Old)) return VersionHeld::kEarlier;
  return VersionHeld::kChangedSince;
}

// The versions of a file that stay: each of its names where something is.
// A hidden name that is only a second name of the file at the target (the
// kept link of an old file the user has since edited in place) holds no
// other version: it goes, and the file stays under the user's name.
void NameVersionsLeft(const JournalSetFile& file, SettlementNotes& notes) {
  const std::optional<FileIdentity> target = IdentityOfName(file.Target);
  if (target) notes.Left.push_back(file.Target);
  for (const std::string* hidden : {&file.Temporary, &file.Kept}) {
    if (!SomethingAt(*hidden)) continue;
    if (target && IdentityOfName(*hidden) == target && ::unlink(hidden->c_str()) == 0) continue;
    notes.Left.push_back(*hidden);
  }
}

void RemoveProven(const std::string& path, SettlementNotes& notes) {
  if (::unlink(path.c_str()) != 0) notes.Unsettled.push_back(path);
}

// Frees a hidden name of the set's for a version that leaves the target:
// free already, or only a second name of the file at the target (the old
// file's link the commit made, or the new one's a rename by link and
// removal left), which goes.
bool FreeHiddenName(const std::string& hidden, const std::string& target) {
  if (!SomethingAt(hidden)) return true;
  const std::optional<FileIdentity> at = IdentityOfName(target);
  return at && IdentityOfName(hidden) == at && ::unlink(hidden.c_str()) == 0;
}

// The version of the set's at the target (proven `version` there) leaves
// the name and goes, taken out before it is removed (TakeOutAndRemove), and
// the version under `in_its_place` (a hidden name of the set's; "" for
// none) takes the name: in the same step where the system exchanges names,
// else once the version is out, the name free, by a rename that never
// replaces. False where either did not happen; what stays is named.
bool ReplaceVersionAtTarget(const JournalSetFile& file, const FileProof& version, const std::string& in_its_place) {
  // Moved out by us, on a disk that may give it the time of the move.
  const FileToRemove ours = [&](const std::string& at, bool moved) {
    return moved ? ProofHoldsAfterOwnMove(version, at) : ProofHoldsAt(version, at);
  };
  if (!in_its_place.empty()) {
    const TakenOut out = TakeOutAndRemove(file.Target, in_its_place, ours);
    if (out != TakenOut::kNotMoved || !ExchangeUnsupported(errno)) return out == TakenOut::kRemoved;
  }
  // Out to the set's other hidden name.
  const std::string& out_to = in_its_place == file.Temporary ? file.Kept : file.Temporary;
  if (out_to.empty() || !FreeHiddenName(out_to, file.Target) ||
      TakeOutAndRemove(file.Target, out_to, ours) != TakenOut::kRemoved)
    return false;
  return in_its_place.empty() || RenameToFreeName(in_its_place, file.Target);
}

// A file another program saved at the target that a move of ours took
// aside (the commit's move of the old file to its kept name, an undo's of
// the new one to the temporary's), under a hidden name of the set's while
// the target is free: neither version of the set's. It is later than
// either, and gets its name back by a rename that never replaces; every
// version stays beside it, named. True where there was such a file.
bool GiveBackFileTakenAside(const JournalSetFile& file, SettlementNotes& notes) {
  // (A version of ours a move put there may show the time of the move.)
  const auto of_the_set = [&](const std::string& at) {
    return ProofHoldsAfterOwnMove(file.New, at) || (file.Old && ProofHoldsAfterOwnMove(*file.Old, at));
  };
  for (const std::string* aside : {&file.Temporary, &file.Kept}) {
    if (!SomethingAt(*aside) || of_the_set(*aside)) continue;
    RenameToFreeName(*aside, file.Target);
    NameVersionsLeft(file, notes);
    return true;
  }
  return false;
}

// The new version takes the target's name: over a target proven to be the
// old version (which is also at the kept name once the commit gave it one),
// or where none is; the kept old version goes.
void FinishFileForward(const JournalSetFile& file, SettlementNotes& notes) {
  if (!ProvenAt(file.Target, file.New)) {
    const bool target_old = ProvenAt(file.Target, file.Old);
    if (!target_old && SomethingAt(file.Target)) {
      NameVersionsLeft(file, notes);  // the user's file since
      return;
    }
    if (!target_old && GiveBackFileTakenAside(file, notes)) return;
    const bool placed = target_old ? ReplaceVersionAtTarget(file, *file.Old, file.Temporary)
                                   : RenameToFreeName(file.Temporary, file.Target);
    if (!placed) {
      NameVersionsLeft(file, notes);
      return;
    }
    notes.Finished.push_back(file.Target);
  }
  // A rename made as a link and a removal may have been stopped between the
  // two: the temporary name is then a second name of the new version; an
  // exchange stopped before its removal leaves the old version there.
  if (ProvenAt(file.Temporary, file.New) || ProvenAt(file.Temporary, file.Old)) RemoveProven(file.Temporary, notes);
  if (ProvenAt(file.Kept, file.Old)) RemoveProven(file.Kept, notes);
  else if (SomethingAt(file.Kept)) notes.Left.push_back(file.Kept);
}

// The old version takes its name back (a target that had none goes again);
// the new version goes.
void RollFileBack(const JournalSetFile& file, SettlementNotes& notes) {
  const bool kept_old = ProvenAt(file.Kept, file.Old);
  if (ProvenAt(file.Target, file.New)) {
    if (file.Old && !kept_old) {
      NameVersionsLeft(file, notes);  // no old version to put back
      return;
    }
    if (!ReplaceVersionAtTarget(file, file.New, file.Old ? file.Kept : std::string())) {
      NameVersionsLeft(file, notes);
      return;
    }
    if (file.Old) notes.PutBack.push_back(file.Target);
    else notes.Removed.push_back(file.Target);
  } else if (ProvenAt(file.Target, file.Old)) {
    // A second name of the same file; or the new version an undo's exchange
    // had taken out of the name, stopped before its removal.
    if (kept_old || ProvenAt(file.Kept, file.New)) RemoveProven(file.Kept, notes);
    else if (SomethingAt(file.Kept)) notes.Left.push_back(file.Kept);
  } else if (!SomethingAt(file.Target)) {
    if (GiveBackFileTakenAside(file, notes)) return;
    if (kept_old) {
      if (!RenameToFreeName(file.Kept, file.Target)) {
        NameVersionsLeft(file, notes);
        return;
      }
      notes.PutBack.push_back(file.Target);
    } else if (SomethingAt(file.Kept)) {
      notes.Left.push_back(file.Kept);
    }
  } else {
    NameVersionsLeft(file, notes);  // the user's file since: every version stays
    return;
  }
  // The old version under it once the commit's exchange took it out of the
  // name is a second name of the file put back.
  if (ProvenAt(file.Temporary, file.New) || (ProvenAt(file.Temporary, file.Old) && ProvenAt(file.Target, file.Old)))
    RemoveProven(file.Temporary, notes);
  else if (SomethingAt(file.Temporary)) notes.Left.push_back(file.Temporary);
}

// A commit stopped between its exchange of a new version with the file at
// its name and the proof of what came out: where that is not the old
// version the set planned to replace, another program's file saved there
// meanwhile, it gets its name back, and the new version its hidden name.
void PutBackFileExchangedOut(const JournalSetFile& file) {
  const ActingForPath acting(file.Target);
  if (!acting.Ok()) return;
  if (!ProvenAt(file.Target, file.New) || !SomethingAt(file.Temporary) || ProvenAt(file.Temporary, file.New) ||
      ProvenAt(file.Temporary, file.Old))
    return;
  ExchangeNames(file.Temporary, file.Target);
}

// Root started with another account's home settles a file under it as that
// account (base/home_account.h): the system refuses there what the account
// may not do. Where the switch itself is refused nothing is done, and what
// the file's names hold stays, named.
void SettleFileAsItsAccount(const JournalSetFile& file, SettlementNotes& notes,
                            void (*settle)(const JournalSetFile&, SettlementNotes&)) {
  const ActingForPath acting(file.Target);
  if (acting.Ok()) {
    settle(file, notes);
    return;
  }
  for (const std::string* name : {&file.Target, &file.Temporary, &file.Kept})
    if (SomethingAt(*name)) notes.Left.push_back(*name);
}

// Whether the bytes of the plain file at `start` are the first bytes of
// the one at `whole`.
bool BytesBeginFileAt(const std::string& start, const std::string& whole) {
  const int a = ::open(start.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  const int b = ::open(whole.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  bool same = a >= 0 && b >= 0;
  char first[65536];
  char second[sizeof first];
  while (same) {
    const ssize_t n = ::read(a, first, sizeof first);
    if (n <= 0) {
      same = n == 0;
      break;
    }
    std::size_t got = 0;
    while (same && got < static_cast<std::size_t>(n)) {
      const ssize_t m = ::read(b, second + got, static_cast<std::size_t>(n) - got);
      if (m <= 0) same = false;
      else got += static_cast<std::size_t>(m);
    }
    same = same && std::memcmp(first, second, got) == 0;
  }
  if (a >= 0) ::close(a);
  if (b >= 0) ::close(b);
  return same;
}

// Whether the name holds the copy the record notes: the same file system
// and inode, a plain file of the copy's owner.
bool HoldsCopy(const JournalCopy& copy, const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != copy.Owner ||
      static_cast<std::uint64_t>(info.st_ino) != copy.Inode)
    return false;
  const std::optional<FileProof> found = ProofOfName(path);
  return found && found->FileSystem == copy.FileSystem;
}

// A copy record names what a copy of ours names: its source a hidden name
// of ours in the folder of its target, a full path; the rename command's,
// a file of the user's and a new name beside it, neither a name of ours.
bool IsCopyOfOurs(const JournalCopy& copy) {
  if (copy.Target.empty() || copy.Target.front() != '/') return false;
  if (copy.OfUsersFile)
    return copy.Source.front() == '/' && FolderHolding(copy.Source) == FolderHolding(copy.Target) &&
           copy.Source != copy.Target && !IsAtOurHiddenName(copy.Source) && !IsAtOurHiddenName(copy.Target);
  return IsHiddenNameBeside(copy.Source, kHiddenTemporarySuffix, copy.Target) ||
         IsHiddenNameBeside(copy.Source, kHiddenKeptSuffix, copy.Target);
}

// Whether the two names hold one file.
bool SameFileAt(const std::string& a, const std::string& b) {
  const std::optional<FileIdentity> at_a = IdentityOfName(a);
  return at_a && IdentityOfName(b) == at_a;
}

// A record that names a file no run of ours made: its journal is damaged,
// and the file it would have changed is named (where it is a full path).
void NameNotOurs(const std::string& file, SettlementNotes& notes) {
  notes.NamesNotOurs = true;
  if (file.empty() || file.front() != '/') return;
  if (std::find(notes.NotOurs.begin(), notes.NotOurs.end(), file) == notes.NotOurs.end()) notes.NotOurs.push_back(file);
}

}  // namespace

void SettleJournalCopies(const std::vector<JournalCopy>& copies, std::vector<JournalSet>& sets,
                         const std::optional<FileBirth>& journal_born, SettlementNotes& notes) {
  for (const JournalCopy& copy : copies) {
    // A copy of ours is of a hidden name of ours beside its target: a
    // record of any other acts on nothing.
    if (!IsCopyOfOurs(copy)) {
      NameNotOurs(copy.Target, notes);
      continue;
    }
    const std::optional<FolderFileSystem> system = FileSystemOfFolder(FolderHolding(copy.Target));
    if (!system || (system->Id != copy.FileSystem && !MayBeRenumbered(*system, copy.FileSystem))) continue;
    if (!system->StableInodes) {
      // A rename's copy beside the file it copies, unproven: named, now and
      // at every later start while both are there.
      if (copy.OfUsersFile && SomethingAt(copy.Target) && SomethingAt(copy.Source)) {
        notes.Unsettled.push_back(copy.Target);
        notes.CopiesCarried.push_back(copy);
      }
      continue;
    }
    // Under another account's home, what goes goes as that account.
    const ActingForPath acting(copy.Target);
    if (!acting.Ok()) continue;
    if (copy.OfUsersFile) {
      // The rename command's: the file is at its new name once the old one
      // is free. A link stopped before the old name went is only a second
      // name of the file, which goes again.
      if (!SomethingAt(copy.Source)) continue;
      const auto second_name = [&](const std::string& at, bool) { return SameFileAt(at, copy.Source); };
      if (second_name(copy.Target, false)) {
        TakeOutAndRemove(copy.Target, "", second_name);
        continue;
      }
    }
    // What the record notes is a file its instance made, not older than
    // its journal: an older one is not the copy, whatever its numbers.
    const auto made_since = [&](const std::string& at) {
      // (A rename's link is the user's file itself, as old as it is.)
      if (MayBeMadeSince(at, journal_born) || (copy.OfUsersFile && SameFileAt(at, copy.Source))) return true;
      NameNotOurs(copy.Target, notes);
      return false;
    };
    if (!copy.Made) {
      // Killed between its creation and its note: an empty file of ours
      // with no access for anyone, as no other program makes one. Taken out
      // of the name before it goes, as every copy that goes.
      const auto empty_of_ours = [&](const std::string& at, bool) {
        struct stat info {};
        return ::lstat(at.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == copy.Owner &&
               info.st_size == 0 && (info.st_mode & 07777) == 0;
      };
      if (empty_of_ours(copy.Target, false) && made_since(copy.Target)) TakeOutAndRemove(copy.Target, "", empty_of_ours);
      continue;
    }
    const bool at_target = HoldsCopy(copy, copy.Target);
    if (!at_target && !HoldsCopy(copy, copy.Source)) continue;
    if (!made_since(at_target ? copy.Target : copy.Source)) continue;
    if (at_target && SomethingAt(copy.Source)) {
      TakeOutAndRemove(copy.Target, "", [&](const std::string& at, bool) {
        return HoldsCopy(copy, at) && BytesBeginFileAt(at, copy.Source);
      });
      continue;
    }
    for (JournalSet& set : sets) {
      for (JournalSetFile& file : set.Files) {
        if (file.Target != copy.Target) continue;
        if (file.Temporary == copy.Source) file.New.Inode = copy.Inode;
        if (file.Kept == copy.Source && file.Old) file.Old->Inode = copy.Inode;
      }
    }
  }
}

Settlement SettleJournalSet(const JournalSet& set, SettlementNotes& notes) {
  if (!NamesOnlyOurFiles(set)) return Settlement::kNotOurs;
  const std::optional<bool> stable = SetFoldersPresent(set);
  if (!stable) return Settlement::kWaiting;
  // No hidden version left and a file at every target: done before its end
  // was written (a stop of the system), or settled already. No hidden
  // version and no file of the set at its names (a folder the user emptied,
  // or another folder given its name): nothing of the set is there. Either
  // way what the user changed since is theirs, and not named.
  const bool anything_hidden = std::any_of(set.Files.begin(), set.Files.end(), [](const JournalSetFile& file) {
    return SomethingAt(file.Temporary) || SomethingAt(file.Kept);
  });
  if (!anything_hidden) {
    const bool every_target_there = std::all_of(set.Files.begin(), set.Files.end(),
                                                [](const JournalSetFile& file) { return SomethingAt(file.Target); });
    // (A version a move of ours put at its name on a disk that gave it the
    // time of the move shows by its bytes: not proven to be acted on, but
    // the set is there, and is named.)
    const bool any_target_ours = std::any_of(set.Files.begin(), set.Files.end(), [](const JournalSetFile& file) {
      return ProofHoldsAfterOwnMove(file.New, file.Target) ||
             (file.Old && ProofHoldsAfterOwnMove(*file.Old, file.Target));
    });
    if (every_target_there || !any_target_ours) return Settlement::kSettled;
  }
  if (!*stable) {
    // File numbers given at each mount prove nothing: nothing of ours is
    // removed or replaced, and the set is named as it was found, each
    // hidden version with the file it is a version of, at every start until
    // it is gone. Only what the kept name holds, the user's file the commit
    // took aside, gets its name back where that is free, by a step that
    // never replaces.
    StoppedSet found;
    for (const JournalSetFile& file : set.Files) {
      if (!SomethingAt(file.Target) && SomethingAt(file.Kept)) {
        const ActingForPath acting(file.Target);
        if (acting.Ok()) RenameToFreeName(file.Kept, file.Target);
      }
      found.push_back({file.Target, VersionShownAt(file), SomethingAt(file.Kept) ? file.Kept : "",
                       SomethingAt(file.Temporary) ? file.Temporary : ""});
    }
    notes.Unproven.push_back(std::move(found));
    notes.SetsCarried.push_back(set);
    return Settlement::kSettled;
  }
  for (const JournalSetFile& file : set.Files) PutBackFileExchangedOut(file);
  const bool every_new_there = std::all_of(set.Files.begin(), set.Files.end(), [](const JournalSetFile& file) {
    return ProvenAt(file.Target, file.New) || ProvenAt(file.Temporary, file.New);
  });
  SettlementNotes of_set;
  for (const JournalSetFile& file : set.Files)
    SettleFileAsItsAccount(file, of_set, every_new_there ? FinishFileForward : RollFileBack);
  notes.Unsettled.insert(notes.Unsettled.end(), of_set.Unsettled.begin(), of_set.Unsettled.end());
  // A set not made whole is told with what was put in place around what
  // stays, so that the user sees which of its files hold which version.
  if (of_set.Left.empty()) return Settlement::kSettled;
  notes.Left.insert(notes.Left.end(), of_set.Left.begin(), of_set.Left.end());
  notes.PutBack.insert(notes.PutBack.end(), of_set.PutBack.begin(), of_set.PutBack.end());
  notes.Finished.insert(notes.Finished.end(), of_set.Finished.begin(), of_set.Finished.end());
  notes.Removed.insert(notes.Removed.end(), of_set.Removed.begin(), of_set.Removed.end());
  return Settlement::kSettled;
}

void SettleJournalTemporary(const JournalTemporary& temporary, const std::optional<FileBirth>& journal_born,
                            SettlementNotes& notes) {
  const std::size_t slash = temporary.Path.rfind('/');
  if (slash == std::string::npos || temporary.Path.front() != '/') return;
  const std::string name = temporary.Path.substr(slash + 1);
  if (!IsOurHiddenName(name)) return;
  // The proof as written is taken of the temporary just made: a proof of
  // another file is no record of ours, and acts on nothing.
  const auto holds_written = [&](const std::string& path) { return ProofHoldsAt(*temporary.Written, path); };
  if (temporary.Written && temporary.Made &&
      (temporary.Written->FileSystem != temporary.FileSystem || temporary.Written->Inode != temporary.Inode)) {
    NameNotOurs(FirstFileInFolder(FolderHolding(temporary.Path), holds_written), notes);
    return;
  }
  // A temporary whose folder is away does not wait for it (nothing of the
  // user's hangs on it, and a folder deleted would keep it for ever): the
  // sweep of stale temporaries takes it once that folder is written again.
  const std::optional<FolderFileSystem> system = FileSystemOfFolder(FolderHolding(temporary.Path));
  if (!system || (system->Id != temporary.FileSystem && !MayBeRenumbered(*system, temporary.FileSystem))) return;
  struct stat info {};
  if (::lstat(temporary.Path.c_str(), &info) != 0) return;
  // What stays is named now and at every later start.
  const auto leave = [&] {
    notes.Unsettled.push_back(temporary.Path);
    notes.TemporariesCarried.push_back(temporary);
  };
  if (!system->StableInodes) return leave();
  // Another file under the name (of another instance, or no file) is not
  // this one. Killed between naming and making it, the file is known by its
  // emptiness: nothing was written into it yet.
  const bool ours = S_ISREG(info.st_mode) && info.st_uid == temporary.Owner &&
                    (temporary.Made ? static_cast<std::uint64_t>(info.st_ino) == temporary.Inode : info.st_size == 0);
  if (!ours && (!temporary.Made || !S_ISREG(info.st_mode))) return;
  const ActingForPath acting(temporary.Path);
  if (!acting.Ok()) return leave();
  if (ours) {
    if (::unlink(temporary.Path.c_str()) != 0) leave();
    return;
  }
  // A single file's commit stopped between its exchange of the new file
  // with the one at its name and the proof of what came out: the new file
  // is at the name, and the file there before (the old one, or another
  // program's saved meanwhile) under the temporary's. The write is undone:
  // that file gets its name back, and the new one goes.
  // The new file is known by its proof as written (file system, inode,
  // size, time and checksum), never by its inode alone: a file edited
  // where it is since keeps the inode. Without that note nothing moves.
  const auto holds_new = [&](const std::string& path) {
    return temporary.Written && temporary.Written->Inode == temporary.Inode &&
           ProofHoldsAt(*temporary.Written, path);
  };
  const std::string target =
      temporary.Written ? FirstFileInFolder(FolderHolding(temporary.Path), holds_new) : std::string();
  // A file older than the journal is none its instance made.
  if (!target.empty() && !MayBeMadeSince(target, journal_born)) {
    NameNotOurs(target, notes);
    return;
  }
  // The new file leaves the name in the exchange that gives the other its
  // name back, and goes once proven (TakeOutAndRemove).
  if (!target.empty() &&
      TakeOutAndRemove(target, temporary.Path, [&](const std::string& at, bool) { return holds_new(at); }) ==
          TakenOut::kRemoved)
    return;
  // Not proven: the file under the temporary's name stays, named.
  leave();
}

std::string FirstFileInFolder(const std::string& folder, const std::function<bool(const std::string&)>& is) {
  std::string picked;
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return picked;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || IsOurHiddenName(name)) continue;
    const std::string path = AddBackslash(folder) + std::string(name);
    if (is(path)) {
      picked = path;
      break;
    }
  }
  ::closedir(listing);
  return picked;
}
