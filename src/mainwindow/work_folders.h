#pragma once
// The work folders of the running instances. They live under one root that
// is private to the user (mode 0700, a real folder the user owns); each
// instance's folder is named by its process id and holds a lock file that
// the instance keeps locked for its whole run. The start-up removes only the
// folders whose lock is stale, so no instance ever deletes another's files,
// and removing never follows a symbolic link out of a folder.
#include <string>

// Creates the root when it is missing (mode 0700) and checks it: a real
// folder (not a link), owned by the user, open to nobody else. False when it
// is refused, and then it is left as it is; the caller makes a private root
// of its own instead. Root working for another account
// (base/home_account.h) makes and judges it as that account, whoever owns
// the folders on its way: one another account made first at the name is
// refused.
bool PrepareWorkRoot(const std::string& root);

// A private root of its own in the folder (mkdtemp, "Tolvarenne-XXXXXX"),
// made as PrepareWorkRoot makes one, for when the shared root is refused;
// "" when none could be made.
std::string MakePrivateWorkRoot(const std::string& folder);

// Removes the private root MakePrivateWorkRoot made for this run, once it
// is empty (the Quit, after the instance's folder): no run leaves one
// behind in the temporary folder. Nothing when none was made.
void RemovePrivateWorkRoot();

// The instance folder's sub-folder for the archive tool's extractions.
inline constexpr char kInstanceArchiveFolder[] = "Archive";

// Why this instance has no work folder: the folder the system could not
// make or open (the root, or the instance's folder in it) and its error;
// empty, 0, once the instance's folder is made. Its messages name them.
struct WorkFolderRefusal {
  std::string Folder;
  int Error = 0;
};
const WorkFolderRefusal& WorkFolderNotMade();

// The name of the lock file inside an instance folder.
inline constexpr char kInstanceLockFile[] = "instance.lock";

// Removes the folders of ended instances under the root: entries named by a
// process id, real folders owned by the user, whose lock file is not held
// (or, without a lock file, whose process no longer runs). Files and other
// names in the root stay. `own_id` is never removed.
void RemoveStaleInstanceFolders(const std::string& root, long own_id);

// Creates root/<id> (mode 0700) with its Archive folder and takes its lock
// for the rest of the run; returns the folder, or "" when it cannot be made
// or locked.
std::string CreateInstanceFolder(const std::string& root, long id);

// Lets the instance folder's lock go (Quit, after removing the folder).
void ReleaseInstanceLock();

// Removes a folder and everything in it without following symbolic links:
// a link is removed as a name, its target stays. A path that is itself a
// link is left alone. Failures are ignored.
void RemoveFolderTree(const std::string& path);
