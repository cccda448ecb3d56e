#pragma once
// Renames that never replace a file: the name must be free, and a file that
// takes it meanwhile stays where it is.
#include <optional>
#include <string>

#include "base/replacement/file_identity.h"

// Renames `from` to `to` when nothing is at `to` (renameat2 with
// RENAME_NOREPLACE; where the file system does not take that flag, a hard
// link, and `from` taken out of its name and removed once proven a second
// name of the file at `to`: TakeOutAndRemove). False, errno saying why
// (EEXIST when the name is taken), and nothing moved, when it could not;
// never an ordinary rename, which would replace. A file another program
// saved at `from` meanwhile stays (see RenameOrCopyToFreeName for where).
bool RenameWithoutReplacing(const std::string& from, const std::string& to);

// The same, but where the file system has neither (some user-space file
// systems, a stick), a copy created at the name, which never replaces
// either (CopyToFreeName: `from` goes once the whole copy is there): for a
// file of ours taking a name the user sees (a writer putting its new file
// in place, an undo putting an old version back). `copy` receives the
// copy's identity where one was made (nullopt where the file itself took
// the name). A file another program saved at `from` meanwhile, after the
// link or the copy, stays: `left` (when given) receives where (the name
// itself, or a hidden name of ours where that was taken again); "" where
// none did.
bool RenameOrCopyToFreeName(const std::string& from, const std::string& to, std::optional<FileIdentity>& copy,
                            std::string* left = nullptr);
bool RenameToFreeName(const std::string& from, const std::string& to);

// The same, but where the file system has no RENAME_NOREPLACE, an ordinary
// rename once the name is seen free (nothing there, not even a link), never
// a link and a removal: only to a name nobody but this program gives (a
// hidden name of ours beside the file, a journal set aside under a name
// derived from its own), where what a rename could replace is at most a
// stray file of ours. `from` may be a name the user sees: whatever is there
// moves, in one step, for the caller to prove where it lands.
bool RenameToOwnFreeName(const std::string& from, const std::string& to);

// A second name for a file (link()), or the failure a test asks for in its
// place (RenameSeams::LinkError).
bool LinkName(const std::string& from, const std::string& to);

// Exchanges what the two names hold in one step (renameat2 with
// RENAME_EXCHANGE): nothing is removed, and no moment has either name
// free. False, errno saying why (ExchangeUnsupported where the file system
// cannot), and nothing moved, when it could not.
bool ExchangeNames(const std::string& first, const std::string& second);
bool ExchangeUnsupported(int error);

// For tests of file systems that lack them: renameat2 with RENAME_NOREPLACE
// fails with NoReplaceError (EINVAL), with RENAME_EXCHANGE with
// ExchangeError (EINVAL), and link() with LinkError (EPERM) where they are
// not 0; with RenameGivesTime, a file these renames move gets the time of
// the rename, in whole seconds, as FAT through FUSE gives it.
struct RenameSeams {
  int NoReplaceError = 0;
  int LinkError = 0;
  int ExchangeError = 0;
  bool RenameGivesTime = false;
};
RenameSeams& RenameTestSeams();
