#pragma once
// A file's identity on this system: its device and inode. Two paths name the
// same file when their identities are equal, whatever links, hard links or
// spellings of the folder lie between them.
//
// Device and inode numbers are handed out again (a file deleted and another
// saved, a stick unplugged and another mounted at the same place), so they
// say which file a path names now, never that it is a file seen before: for
// that a file's proof (below) adds the file system's own id, the size and
// the modification time.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

struct timespec;

struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of what the path names, links followed; nullopt when nothing
// is there or the system does not say.
std::optional<FileIdentity> IdentityOf(const std::string& path);
// The identity of the name itself: a link is not followed, so a link and the
// file it leads to differ, as a rename over the name sees them.
std::optional<FileIdentity> IdentityOfName(const std::string& path);
// The identity of the file open as fd; nullopt when the system does not say.
std::optional<FileIdentity> IdentityOfOpenFile(int fd);
// Whether the name itself still names the file open as fd: another program
// may have removed or replaced it since it was opened.
bool NameHoldsOpenFile(const std::string& path, int fd);

// Files known by their identities; a look-up is a search, not a walk, so a
// run over thousands of files asks it about each of them cheaply.
class FileIdentitySet {
 public:
  // Adds the file the path names; nothing when it names none.
  void Add(const std::string& path);
  void Add(const FileIdentity& file) { files_.insert(file); }
  // True when the path names one of the files.
  bool Holds(const std::string& path) const;
  bool Holds(const FileIdentity& file) const { return files_.count(file) != 0; }
  bool Empty() const { return files_.empty(); }
  void Clear() { files_.clear(); }

 private:
  std::set<FileIdentity> files_;
};

// The file system a folder lies on, by the id the system gives the file
// system itself (statfs's f_fsid: ext4 takes it from the id written when the
// file system was made, so a stick plugged in again under another device
// number keeps it, and another stick mounted at the same place has its own);
// where that id is zero, NTFS through its user-space driver by its top
// folder's creation time, any other by the device number (FromDevice).
struct FileSystemId {
  std::uint64_t Value = 0;
  bool FromDevice = false;
  friend auto operator<=>(const FileSystemId&, const FileSystemId&) = default;
};

struct FolderFileSystem {
  FileSystemId Id;
  // False where the system numbers the files anew at each mount (FAT,
  // exFAT, a user-space file system but NTFS through its driver, which
  // gives the numbers the disk keeps): an inode number seen there proves
  // nothing after the program ends.
  bool StableInodes = true;
  // Whether a file's mode bits and owner are its own: false where the
  // system shows the same made-up ones for every file (FAT, exFAT: the
  // mount's options), which say nothing of other users; nullopt for a
  // user-space file system, which may do either (FileKeepsPermissions
  // tells).
  std::optional<bool> KeepsPermissions = true;
};

// The file system of the folder; nullopt when no folder is there.
std::optional<FolderFileSystem> FileSystemOfFolder(const std::string& folder);

// Whether the file system found now may be the one recorded as `then`,
// mounted again under another device number: both known by their device
// numbers only, and numbering their files at each mount, so that nothing
// found there is acted on by its numbers anyway. A name of ours found there
// (made for one file alone) tells that it is that disk.
bool MayBeRenumbered(const FolderFileSystem& now, const FileSystemId& then);

// Whether a file system of this type (statfs's f_type) keeps each file's
// mode and owner: not FAT nor exFAT; nullopt where only a probe tells: a
// user-space file system, and kernel NTFS and SMB/CIFS shares, which show
// the mount's owner and modes for every file or keep their own, as mounted.
std::optional<bool> KeepsPermissionsOfType(long type);

// The probe of a file system that may not keep permissions: a file of ours,
// open as fd, given mode 0600, keeps that mode and shows us as its owner.
// (The file keeps mode 0600 where it does.)
bool FileKeepsPermissions(int fd);

// Gives a file of ours, open as fd, the mode (fchmod): 0, or the errno that
// says why not.
int ChangeModeOfOpenFile(int fd, unsigned mode);

// The same for a new file of ours in `folder`, where a change refused or
// not supported is no failure if the file system keeps no modes (by its
// type, or by the probe of that very file): every file there shows the
// mount's owner and mode, and so does this one. 0, or the errno of a real
// failure.
int ChangeModeOfNewFile(int fd, unsigned mode, const std::string& folder);

// Gives a new file of ours, open as fd, these access and modification
// times (futimens), under the same rule: a disk that keeps no modes shows
// the mount's owner for every file, and may refuse another user the change
// (EPERM, EACCES); the file then keeps the time it has. 0, or the errno of
// a real failure.
int ChangeTimesOfNewFile(int fd, const struct timespec times[2], const std::string& folder);

// For tests: every ChangeModeOfOpenFile, and every change of a new file's
// times, fails with this errno in place of the system's answer (EPERM as
// where the mount shows another owner, ENOSYS as a file system without
// modes); 0 gives the system back.
void AnswerModeChangesForTests(int error);

// For tests: answers FileSystemOfFolder in place of the system (a stick
// unplugged and another mounted at the same place); an empty function gives
// the system back.
void AnswerFileSystemOfFolderForTests(std::function<std::optional<FolderFileSystem>(const std::string&)> answer);

// What proves that the file at a name is one seen before: its file system,
// inode, size and modification time to the nanosecond, all equal, and for
// a version the program wrote a checksum of its bytes. A file edited in
// place keeps its inode but not its time; a file saved after another was
// deleted may get the freed inode, never its time. Where the file system
// keeps whole seconds only (ext2, ext3, ext4 with small inodes) the
// nanoseconds are always 0 and an edit of the same length within the second
// keeps the time too: there only the checksum tells, and a proof without
// one proves nothing. (A copy with the same inode, size, time and bytes
// cannot be told from the file it copies.)
struct FileProof {
  FileSystemId FileSystem;
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
  std::int64_t ModifiedSeconds = 0;
  std::uint32_t ModifiedNanoseconds = 0;
  std::optional<std::uint32_t> Checksum;  // CRC-32 of the bytes, where known
  friend auto operator<=>(const FileProof&, const FileProof&) = default;
};

// The checksum of a proof extended by the bytes that follow (0 for none).
std::uint32_t ExtendFileChecksum(std::uint32_t checksum, const void* data, std::size_t size);

// Whether the proof's time is whole seconds: its file system keeps no
// finer time, or the file was given such a time.
inline bool HasWholeSecondTime(const FileProof& proof) { return proof.ModifiedNanoseconds == 0; }

// The proof of what the name itself is (a link is not followed), without a
// checksum; nullopt when nothing is there.
std::optional<FileProof> ProofOfName(const std::string& path);

// The checksum of the plain file at the name (a link is not followed)
// when it is still the file the proof names (file system, inode and size);
// nullopt when it is not, or cannot be read.
std::optional<std::uint32_t> ChecksumOfName(const std::string& path, const FileProof& proof);

// Whether the file at the name is the one the proof was taken of: every
// field equal, its bytes matching the checksum where the proof has one;
// without one, only a time finer than whole seconds proves it.
bool ProofHoldsAt(const FileProof& proof, const std::string& path);

// The same for a file this program has itself just moved to the name (or
// copied there, where the disk would not take the copy's time): some disks
// give a renamed file the time of the rename (FAT through FUSE), so where
// the proof has a checksum, the same file system, file number, size and
// bytes prove it whatever its time. A file another program changed or
// saved there still fails it.
bool ProofHoldsAfterOwnMove(const FileProof& proof, const std::string& path);
