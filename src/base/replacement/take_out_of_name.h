#pragma once
// Nothing of ours is removed from a name the user sees while it is there:
// another program may save at the name at any moment, and a removal by the
// name alone would drop its file. The file first leaves the name for a
// hidden name of ours, by a rename that never replaces or by an exchange
// of the two names; what came out is proven there, and only then removed.
// What came out and is not ours (a file saved at the name between the proof
// and the move) goes back to its name by a step that never replaces, or,
// where the name was taken again meanwhile, stays under the hidden name for
// the caller to name. Every removal of a version of ours from a name the
// user sees (a failed set's undo, a failed copy, the old name a rename by a
// link or a copy leaves, the start's settling of a stopped set or copy)
// goes this way.
//
// Defined here, in the header: a source file more would shift the batches
// the core compiles in.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

#include "base/replacement/crash_points.h"
#include "base/replacement/file_identity.h"
#include "base/replacement/hidden_names.h"
#include "base/replacement/rename_without_replacing.h"
#include "base/replacement/replacement_journal.h"

enum class TakenOut {
  kRemoved,     // out of the name, proven ours there, and removed
  kNotMoved,    // nothing moved: the name holds no file of ours, or the move failed (errno)
  kGivenBack,   // what came out was not ours: it has its name back
  kLeftHidden,  // what came out stays under the hidden name: not ours, with its
                // name taken again meanwhile, or ours but not removable
};

// Whether the file at `path` is the one to remove: at the name before the
// move (`moved` false), or at the hidden name after it, moved there by us
// (where a disk may have given it the time of the move).
using FileToRemove = std::function<bool(const std::string& path, bool moved)>;

// Takes what is at `name` out to `hidden`, a hidden name of ours beside it,
// and removes it there once `ours` proves it:
// - `hidden` free: the file goes there by a rename that never replaces;
// - `hidden` holding the version that is to take the name (an old version
//   put back, a new one finishing its set): the two names are exchanged,
//   so that the name is never free, and what came out is given back by
//   another exchange; where the system cannot exchange names nothing is
//   done (kNotMoved, errno saying so);
// - "": a fresh hidden name, noted in this instance's journal with the
//   file's inode just before the file goes there, so that a start after a
//   kill removes it; a file left there stays noted, and a later start names
//   it.
// `left` receives the hidden name where what came out stays (kLeftHidden).
inline TakenOut TakeOutAndRemove(const std::string& name, const std::string& hidden, const FileToRemove& ours,
                          std::string* left = nullptr) {
  const bool fresh = hidden.empty();
  const std::string out = fresh ? FreshHiddenNameBeside(name, kHiddenTemporarySuffix) : hidden;
  struct stat at_name {};
  if (::lstat(name.c_str(), &at_name) != 0) return TakenOut::kNotMoved;
  if (!ours(name, false)) {
    errno = EEXIST;
    return TakenOut::kNotMoved;
  }
  // The version that takes the name in the same step, where one waits.
  const std::optional<FileIdentity> in_its_place = fresh ? std::nullopt : IdentityOfName(out);
  if (fresh) NoteTemporaryMovedIn(out, static_cast<std::uint64_t>(at_name.st_ino), static_cast<std::uint32_t>(at_name.st_uid));
  PassCrashPoint();
  if (in_its_place ? !ExchangeNames(out, name) : !RenameToOwnFreeName(name, out)) {
    const int why = errno;
    if (fresh) NoteTemporaryGone(out);
    errno = why;
    return TakenOut::kNotMoved;
  }
  PassCrashPoint();
  TakenOut result = TakenOut::kLeftHidden;
  if (ours(out, true)) {
    if (::unlink(out.c_str()) == 0) result = TakenOut::kRemoved;
  } else if (in_its_place) {
    // Exchanged back only while the name still holds the version put there:
    // a file saved over it meanwhile keeps the name.
    if (IdentityOfName(name) == in_its_place && ExchangeNames(out, name)) result = TakenOut::kGivenBack;
  } else if (RenameToFreeName(out, name)) {
    result = TakenOut::kGivenBack;
  }
  // A file left under a fresh name stays noted: a later start names it.
  if (fresh && result != TakenOut::kLeftHidden) NoteTemporaryGone(out);
  if (result == TakenOut::kLeftHidden && left != nullptr) *left = out;
  return result;
}
