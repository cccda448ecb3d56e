#pragma once
// Quiet tests and changes of files and folders: none of these passes an
// error on.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The path most recently tested by FileExists, whether it exists or not;
// callers test a path and then open this one.
std::string& LastOpenedPath();

// Stores the path in LastOpenedPath(); true when it names a file that can be
// opened for reading (a folder, an unreadable file or "" give false).
bool FileExists(const std::string& path);

// True for an absolute path of a folder whose entries can be listed.
bool FolderExists(const std::string& path);

// Why a file or folder cannot be opened: the system's error number (errno)
// when the file cannot be opened for reading (never blocking, as on a FIFO)
// or the folder's entries cannot be listed; 0 when it can.
int FileOpenError(const std::string& path);
int FolderOpenError(const std::string& path);

// True when anything is at the path, a dangling link included: a name that
// a rename onto it would take from someone. "" gives false.
bool SomethingAt(const std::string& path);

// Creates one folder; every failure (it exists, its parent is missing) is
// ignored.
void MakeFolderQuiet(const std::string& path);

// Writes all the bytes to the open file, going on after a short write or an
// interrupted one: false (errno saying why, EIO where the system wrote
// nothing and said nothing) when it could not.
bool WriteAllToFile(int fd, std::string_view bytes);

// Syncs the folder holding the path, so that a rename or removal in it
// reaches the disk: false when it could not be.
bool SyncFolderHolding(const std::string& path);

// Bits of EmptyFolder's flags.
enum EmptyFolderFlags : int {
  kEmptyFilesSubfolders = 1,  // first empty and remove the sub-folders named "*_files"
  kRemoveEmptiedFolder = 2,   // remove the folder itself at the end
};

// Makes the folder's files writable and deletes them (sub-folders stay unless
// their names end in "_files" and flag 1 is set). Symbolic links are removed,
// never followed, and a folder path that is itself a link is left alone, so
// nothing outside the folder is touched. The folders IsEmptyingRefused names
// are refused. Every failure is ignored.
void EmptyFolder(const std::string& path, int flags);

// True for the folders EmptyFolder refuses: the root, a top-level folder of
// the system (bin, boot, dev, etc, lib*, proc, run, sbin, sys, usr, var) and
// the home folder.
bool IsEmptyingRefused(const std::filesystem::path& folder);

// A list or combo box as FillListFromFolder fills it; the window layer
// implements it over its controls.
class ItemList {
 public:
  virtual ~ItemList() = default;
  virtual void Clear() = 0;
  // Adds an item and returns its index.
  virtual int AddItem(const std::string& text) = 0;
  virtual void SetItemData(int index, int data) = 0;
};

// Bits of FillListFromFolder's flags.
enum FillListFlags : int {
  kFillClearFirst = 1,
  kFillWithFolders = 2,
  kFillStripExtensions = 4,
  kFillSetItemData = 8,
};

// Adds prefix + name for every entry of the folder whose name matches the
// mask ("*.*" matches every name; letters match either case), in the order
// the file system lists them: files only, or files and folders with flag 2.
void FillListFromFolder(ItemList& list, const std::string& folder, std::string_view mask, int flags, int item_data,
                        std::string_view prefix);

// Where a path really leads: its symbolic links followed one at a time, so
// that a caller can judge the file at the end before it reads or replaces
// it (a rename over the link would replace the link itself).
struct LinkEnd {
  std::string Path;      // the last name reached: not a link, or nothing there
  bool Linked = false;   // at least one link was followed
  bool Exists = false;   // something is at Path; Info is its lstat
  struct stat Info {};
  int Error = 0;         // errno when the chain could not be followed (ELOOP, EACCES ...)
};

// Follows the links of `path`: a relative link from the folder that holds
// it, a chain to its end (at most 40 links, as the system allows).
LinkEnd FollowLinks(const std::string& path);

// True when `path` is a folder (links followed) owned by this user, or by
// `user`.
bool IsFolderOfThisUser(const std::string& path);
bool IsFolderOfUser(const std::string& path, std::uint32_t user);

// A user by name, or by number where the system knows no name for it.
std::string UserName(std::uint32_t user);
