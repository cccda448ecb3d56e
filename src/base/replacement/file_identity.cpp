#include "base/replacement/file_identity.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "base/home_account.h"
#include "base/path_helpers.h"

namespace {

std::optional<FileIdentity> IdentityFromStat(const std::string& path, bool follow_links) {
  struct stat info {};
  if (path.empty() || (follow_links ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0)
    return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::function<std::optional<FolderFileSystem>(const std::string&)>& FileSystemAnswerForTests() {
  static std::function<std::optional<FolderFileSystem>(const std::string&)> answer;
  return answer;
}

constexpr long kExfatMagic = 0x2011BAB0;
constexpr long kFuseMagic = 0x65735546;
constexpr long kNtfsMagic = 0x5346544E;   // the earlier kernel driver
constexpr long kNtfs3Magic = 0x7366746E;  // "ntfs"
constexpr long kSmbMagic = 0x517B;
constexpr long kCifsMagic = 0xFF534D42;
constexpr long kSmb2Magic = 0xFE534D42;

int g_mode_change_answer = 0;

// NTFS numbers every file on disk by its record in the volume's file
// table, where the top folder is record 5; its user-space driver gives
// those numbers. A user-space file system of its own numbering (exFAT, FAT)
// gives its top folder 1.
constexpr ino_t kNtfsTopFolderRecord = 5;

// The top folder of the file system holding `folder`: the last of its
// parents on the same device.
std::string TopOfFileSystem(const std::string& folder, dev_t device) {
  std::string top = folder;
  while (top.size() > 1) {
    const std::string parent = FolderHolding(top);
    struct stat info {};
    if (parent.empty() || parent == top || ::stat(parent.c_str(), &info) != 0 || info.st_dev != device) break;
    top = parent;
  }
  return top;
}

// The top folder of NTFS through its user-space driver, known by its record
// number; "" for any other file system. That driver gives each file the
// number it has on disk, so that it keeps it across mounts.
std::string TopOfNtfsThroughItsDriver(const std::string& folder, dev_t device) {
  const std::string top = TopOfFileSystem(folder, device);
  struct stat info {};
  if (::stat(top.c_str(), &info) != 0 || info.st_dev != device || info.st_ino != kNtfsTopFolderRecord) return "";
  return top;
}

bool KeepsNumbersOnDisk(const std::string& folder, dev_t device) {
  return !TopOfNtfsThroughItsDriver(folder, device).empty();
}

// The id of a file system whose system gives none (f_fsid 0, as every
// user-space one): NTFS through its driver by its top folder's creation
// time, written to the 100 ns when the volume was made and the same at
// every mount; any other by its device number, which the next mount may
// give another disk.
FileSystemId IdOfFileSystemWithoutOne(long type, const std::string& folder, dev_t device) {
  if (type == kFuseMagic) {
    const std::string top = TopOfNtfsThroughItsDriver(folder, device);
    std::uint64_t made = 0;
    if (!top.empty() && ::getxattr(top.c_str(), "system.ntfs_crtime", &made, sizeof made) == sizeof made &&
        made != 0)
      return {made, false};
  }
  return {static_cast<std::uint64_t>(device), true};
}

// File systems that number their files when they are mounted, not on disk.
bool NumbersFilesAtMount(long type, const std::string& folder, dev_t device) {
  if (type == kFuseMagic) return !KeepsNumbersOnDisk(folder, device);
  return type == MSDOS_SUPER_MAGIC || type == kExfatMagic;
}

}  // namespace

// FAT and exFAT keep no owner nor mode: every file shows the mount's. A
// user-space file system may be one of them (exFAT, NTFS without its
// permissions) or keep both (a folder of another machine), and so may
// kernel NTFS (its uid=, gid= and umask= options, or its own permissions)
// and an SMB share (the mount's file_mode and uid=, or the server's Unix
// modes): only a probe tells.
std::optional<bool> KeepsPermissionsOfType(long type) {
  if (type == MSDOS_SUPER_MAGIC || type == kExfatMagic) return false;
  if (type == kFuseMagic || type == kNtfsMagic || type == kNtfs3Magic || type == kSmbMagic ||
      type == kCifsMagic || type == kSmb2Magic)
    return std::nullopt;
  return true;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) { return IdentityFromStat(path, true); }

std::optional<FileIdentity> IdentityOfName(const std::string& path) { return IdentityFromStat(path, false); }

std::optional<FileIdentity> IdentityOfOpenFile(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool NameHoldsOpenFile(const std::string& path, int fd) {
  const std::optional<FileIdentity> opened = IdentityOfOpenFile(fd);
  return opened && IdentityOfName(path) == opened;
}

void FileIdentitySet::Add(const std::string& path) {
  if (const std::optional<FileIdentity> identity = IdentityOf(path)) files_.insert(*identity);
}

bool FileIdentitySet::Holds(const std::string& path) const {
  if (files_.empty()) return false;
  const std::optional<FileIdentity> identity = IdentityOf(path);
  return identity && Holds(*identity);
}

std::optional<FolderFileSystem> FileSystemOfFolder(const std::string& folder) {
  if (FileSystemAnswerForTests()) return FileSystemAnswerForTests()(folder);
  struct stat info {};
  struct statfs system {};
  if (folder.empty() || ::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      ::statfs(folder.c_str(), &system) != 0)
    return std::nullopt;
  FolderFileSystem found;
  std::uint32_t words[2];
  static_assert(sizeof words == sizeof system.f_fsid);
  std::memcpy(words, &system.f_fsid, sizeof words);
  found.Id.Value = static_cast<std::uint64_t>(words[0]) | static_cast<std::uint64_t>(words[1]) << 32;
  if (found.Id.Value == 0) found.Id = IdOfFileSystemWithoutOne(static_cast<long>(system.f_type), folder, info.st_dev);
  found.StableInodes = !NumbersFilesAtMount(static_cast<long>(system.f_type), folder, info.st_dev);
  found.KeepsPermissions = KeepsPermissionsOfType(static_cast<long>(system.f_type));
  return found;
}

bool MayBeRenumbered(const FolderFileSystem& now, const FileSystemId& then) {
  return now.Id != then && now.Id.FromDevice && then.FromDevice && !now.StableInodes;
}

bool FileKeepsPermissions(int fd) {
  constexpr mode_t kProbeMode = 0600;
  struct stat info {};
  // A file system that refuses the mode keeps none either.
  if (ChangeModeOfOpenFile(fd, kProbeMode) != 0 || ::fstat(fd, &info) != 0) return false;
  return (info.st_mode & 07777) == kProbeMode && info.st_uid == FileSystemUser();
}

int ChangeModeOfOpenFile(int fd, unsigned mode) {
  if (g_mode_change_answer != 0) return g_mode_change_answer;
  return ::fchmod(fd, static_cast<mode_t>(mode)) == 0 ? 0 : errno;
}

namespace {

// A change of a new file's mode or times that failed with `error`: no
// failure where the file system keeps no modes (by its type, or by the probe
// of that very file) and the change was refused or is not supported there.
int FailureWhereModesAreKept(int fd, int error, const std::string& folder) {
  if (error != EPERM && error != EACCES && error != ENOSYS && error != EOPNOTSUPP) return error;
  const std::optional<FolderFileSystem> system = FileSystemOfFolder(folder);
  if (!system) return error;
  const bool keeps = system->KeepsPermissions ? *system->KeepsPermissions : FileKeepsPermissions(fd);
  return keeps ? error : 0;
}

}  // namespace

int ChangeModeOfNewFile(int fd, unsigned mode, const std::string& folder) {
  return FailureWhereModesAreKept(fd, ChangeModeOfOpenFile(fd, mode), folder);
}

int ChangeTimesOfNewFile(int fd, const struct timespec times[2], const std::string& folder) {
  int error = g_mode_change_answer;
  if (error == 0 && ::futimens(fd, times) != 0) error = errno;
  return FailureWhereModesAreKept(fd, error, folder);
}

void AnswerModeChangesForTests(int error) { g_mode_change_answer = error; }

void AnswerFileSystemOfFolderForTests(std::function<std::optional<FolderFileSystem>(const std::string&)> answer) {
  FileSystemAnswerForTests() = std::move(answer);
}

std::uint32_t ExtendFileChecksum(std::uint32_t checksum, const void* data, std::size_t size) {
  uLong crc = checksum;
  const auto* bytes = static_cast<const Bytef*>(data);
  // zlib takes at most a uInt at a time.
  while (size > 0) {
    const std::size_t part = std::min<std::size_t>(size, std::numeric_limits<uInt>::max());
    crc = ::crc32(crc, bytes, static_cast<uInt>(part));
    bytes += part;
    size -= part;
  }
  return static_cast<std::uint32_t>(crc);
}

std::optional<FileProof> ProofOfName(const std::string& path) {
  struct stat info {};
  if (path.empty() || ::lstat(path.c_str(), &info) != 0) return std::nullopt;
  const std::optional<FolderFileSystem> system = FileSystemOfFolder(FolderHolding(path));
  if (!system) return std::nullopt;
  return FileProof{system->Id,
                   static_cast<std::uint64_t>(info.st_ino),
                   static_cast<std::int64_t>(info.st_size),
                   static_cast<std::int64_t>(info.st_mtim.tv_sec),
                   static_cast<std::uint32_t>(info.st_mtim.tv_nsec),
                   std::nullopt};
}

std::optional<std::uint32_t> ChecksumOfName(const std::string& path, const FileProof& proof) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::uint32_t> checksum;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_ino) == proof.Inode &&
      info.st_size == proof.Size) {
    std::uint32_t sum = 0;
    std::int64_t left = proof.Size;
    char buffer[64 * 1024];
    while (left > 0) {
      const ssize_t got = ::read(fd, buffer, static_cast<std::size_t>(std::min<std::int64_t>(left, sizeof buffer)));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      sum = ExtendFileChecksum(sum, buffer, static_cast<std::size_t>(got));
      left -= got;
    }
    if (left == 0) checksum = sum;
  }
  ::close(fd);
  return checksum;
}

bool ProofHoldsAfterOwnMove(const FileProof& proof, const std::string& path) {
  if (ProofHoldsAt(proof, path)) return true;
  if (!proof.Checksum) return false;
  const std::optional<FileProof> found = ProofOfName(path);
  return found && found->FileSystem == proof.FileSystem && found->Inode == proof.Inode && found->Size == proof.Size &&
         ChecksumOfName(path, proof) == proof.Checksum;
}

bool ProofHoldsAt(const FileProof& proof, const std::string& path) {
  std::optional<FileProof> found = ProofOfName(path);
  if (!found) return false;
  found->Checksum = proof.Checksum;
  if (*found != proof) return false;
  if (!proof.Checksum) return !HasWholeSecondTime(proof);
  return ChecksumOfName(path, proof) == proof.Checksum;
}
