#pragma once
// The program's folders and file names, fixed at start-up: the folders
// beside the program, the data folder (the program folder itself when the
// portable marker lies there, else the user's data folder), the exports
// folder and the work root.
#include <string>
#include <string_view>

#include "base/home_account.h"

// The marker file that makes the program folder the data folder.
inline constexpr std::string_view kPortableMarker = "Tolvarenne.$$$";

// Where the start-up takes the folders from: the platform layer finds them.
struct FolderSources {
  std::string ProgramFolder;    // the executable's folder
  std::string UserDataRoot;     // the user's data folder (XDG), without "/Tolvarenne"
  std::string DocumentsFolder;  // the documents folder, else the home folder
  std::string HomeFolder;       // the user's home folder
  std::string WorkRoot;         // the private root of the instances' work folders
  std::string SevenZipProgram;  // the archive tool's path
  std::string ConfigFolder;     // the user's configuration folder (XDG), where the desktop's choices are
  std::string TemporaryFolder;  // the temporary folder (TMPDIR)
};

// The start folders whose owners say for whom root works (home_account.h):
// the home, the configuration folder, the data root (the program folder in
// portable use), the documents and the temporary folder.
StartFolders StartFoldersOf(const FolderSources& sources);

// Sets every folder and file name of MainState() but the instance's work
// folders (which the work root's preparation makes).
void BuildProgramFolders(const FolderSources& sources);

// Creates, ignoring failures, the program's folders in their order; the work
// root is prepared apart (work_folders.h).
void CreateProgramFolders();

// The folder of this instance's journal (replacement_journal.h): the data
// folder; but for root with a data folder in another account's folders
// (home_account.h) root's own data folder, made when missing, which root's
// own next start reads and the account's starts never meet. "" (no journal)
// when root has none of its own outside the account's folders.
std::string JournalFolder();

// Names the instance's work files once InstanceTempFolder is known.
void BuildWorkFileNames();
