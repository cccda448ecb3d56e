/*
 * Formats an image file and mounts it through a user-space driver, leaving the reason as text when
 * a tool or a requirement fails. The constructor keeps the whole mount command, so that a remount
 * can run it again, with another loop device where one is used. The driver's process is found by
 * the mount point among its arguments, and unmounting looks for it first. Stopping the driver
 * starts a thread that continues it at a time limit or at the end of the object's life, whichever
 * comes first.
 */
#include "kit/fuse_disk.h"

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <cstdint>
#include <thread>
#include <vector>

#include "kit/private_mount.h"
#include "kit/run_program.h"

namespace fs = std::filesystem;

namespace {

constexpr long kFuseMagic = 0x65735546;
constexpr std::uintmax_t kImageBytes = 32u << 20;

// The program's path where it is installed (root's tools lie in the sbin
// folders, which a test's PATH may lack); "" where it is not.
std::string Installed(const std::string& program) {
  std::string folders = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";
  if (const char* path = std::getenv("PATH")) folders = std::string(path) + ":" + folders;
  for (std::size_t start = 0; start <= folders.size();) {
    // After the last colon find gives npos, which min turns into the string's end; start then
    // passes the size and the loop ends. Empty entries, as in "/bin::/sbin", are skipped.
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const fs::path candidate = fs::path(folders.substr(start, end - start)) / program;
    if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return "";
}

// Runs the tool; "" when it succeeded, else what it said.
std::string RunTool(const std::vector<std::string>& arguments) {
  const ProgramResult result = RunProgram(arguments);
  if (result.Status == 0) return "";
  return arguments[0] + " failed (" + std::to_string(result.Status) + "): " + result.Errors + result.Output;
}

bool IsFuseMountedAt(const fs::path& folder) {
  struct statfs system {};
  return ::statfs(folder.c_str(), &system) == 0 && static_cast<long>(system.f_type) == kFuseMagic;
}

struct Tools {
  const char* Mkfs;
  std::vector<std::string> MkfsOptions;
  const char* Driver;
  const char* Package;
};

Tools ToolsOf(FuseDiskKind kind) {
  switch (kind) {
    case FuseDiskKind::kExfat: return {"mkfs.exfat", {}, "mount.exfat-fuse", "exfat-fuse and exfatprogs"};
    case FuseDiskKind::kFat: return {"mkfs.fat", {}, "fusefat", "fusefat and dosfstools"};
    case FuseDiskKind::kNtfs: return {"mkntfs", {"-F", "-f", "-q"}, "ntfs-3g", "ntfs-3g"};
  }
  return {};
}

}  // namespace

std::string FuseDiskName(FuseDiskKind kind, const std::optional<FuseDiskOwner>& owner) {
  std::string name = kind == FuseDiskKind::kExfat ? "exFAT through exfat-fuse"
                     : kind == FuseDiskKind::kFat ? "FAT through fusefat"
                                                  : "NTFS through ntfs-3g";
  if (owner) name += ", mounted for user " + std::to_string(owner->User) + " with umask " + std::to_string(owner->Umask);
  return name;
}

// Checks what the disk needs before it makes anything: a missing piece leaves its reason in
// why_not_ and mounted_ false, so the destructor has nothing to unmount.
FuseDisk::FuseDisk(FuseDiskKind kind, std::optional<FuseDiskOwner> owner) {
  const Tools tools = ToolsOf(kind);
  const std::string mkfs = Installed(tools.Mkfs);
  const std::string driver = Installed(tools.Driver);
  if (::geteuid() != 0) {
    why_not_ = "mounting a disk image takes root";
  } else if (::access("/dev/fuse", R_OK | W_OK) != 0) {
    why_not_ = "/dev/fuse is missing: user-space file systems cannot be mounted here";
  } else if (mkfs.empty() || driver.empty()) {
    why_not_ = std::string(tools.Mkfs) + " or " + tools.Driver + " is missing (Debian packages " + tools.Package + ")";
  } else if (kind == FuseDiskKind::kExfat && (Installed("losetup").empty() || !fs::exists("/dev/loop-control"))) {
    why_not_ = "exfat-fuse mounts only a block device, and there are no loop devices here";
  }
  if (!why_not_.empty()) return;
  if (std::string why = EnterOwnMountNamespace(); !why.empty()) {
    why_not_ = why;
    return;
  }
  const fs::path image = folder_.Path() / "disk.img";
  root_ = folder_.Path() / "disk";
  fs::create_directory(root_);
  std::ofstream(image, std::ios::binary).close();
  std::error_code error;
  fs::resize_file(image, kImageBytes, error);
  if (error) {
    why_not_ = "the image file could not be made: " + error.message();
    return;
  }
  std::vector<std::string> make{mkfs};
  make.insert(make.end(), tools.MkfsOptions.begin(), tools.MkfsOptions.end());
  make.push_back(image.string());
  if (why_not_ = RunTool(make); !why_not_.empty()) return;

  std::string source = image.string();
  if (kind == FuseDiskKind::kExfat) {
    const ProgramResult loop = RunProgram({Installed("losetup"), "--find", "--show", image.string()});
    if (loop.Status != 0) {
      why_not_ = "no loop device for the exFAT image: " + loop.Errors;
      return;
    }
    // losetup prints the device's path and a line end, which is cut off. Stored at once, the
    // device is detached by the destructor even when the mount fails.
    loop_device_ = loop.Output.substr(0, loop.Output.find('\n'));
    source = loop_device_;
  }
  mount_command_ = {driver};
  if (kind == FuseDiskKind::kFat) mount_command_.insert(mount_command_.end(), {"-o", "rw+"});
  if (owner) {
    mount_command_.insert(mount_command_.end(), {"-o", "uid=" + std::to_string(owner->User) + ",gid=" +
                                                           std::to_string(owner->Group) +
                                                           ",umask=" + std::to_string(owner->Umask)});
  }
  // The source and then the mount point must come last: a remount replaces the entry before the
  // last, and Driver() looks for the mount point as an argument.
  mount_command_.insert(mount_command_.end(), {source, root_.string()});
  why_not_ = Mount();
}

std::string FuseDisk::Mount() {
  if (std::string why = RunTool(mount_command_); !why.empty()) return why;
  // The driver has gone to the background with the mount made; a generous
  // wait for it all the same.
  for (int tries = 0; tries < 600 && !IsFuseMountedAt(root_); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (!IsFuseMountedAt(root_)) return mount_command_.front() + " did not mount the image";
  mounted_ = true;
  return "";
}

void FuseDisk::Unmount() {
  // Asked for first, since Driver() answers -1 once mounted_ is false.
  const pid_t driver = Driver();
  if (mounted_) {
    // Busy for a moment while a child that used it ends.
    for (int tries = 0; tries < 100 && ::umount2(root_.c_str(), 0) != 0 && errno == EBUSY; ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // After about 5 seconds of EBUSY, or at another error, the mount is detached lazily: it leaves
    // the tree now and ends when its last user does.
    if (IsFuseMountedAt(root_)) ::umount2(root_.c_str(), MNT_DETACH);
    mounted_ = false;
  }
  // Unmounted, the driver ends by itself; one that does not is ended.
  if (driver > 0) {
    for (int tries = 0; tries < 100 && ::kill(driver, 0) == 0; ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // SIGCONT also tests whether the process still exists: SIGKILL follows only when it could be
    // sent.
    if (::kill(driver, SIGCONT) == 0) ::kill(driver, SIGKILL);
  }
}

namespace {

// Mounts small file systems in `folder` until one holds the device number
// `had`, or one comes after it: numbers are given lowest first, so another
// mount of the machine holds it then. Whether one did; `holders` are the
// mounts made.
bool HoldNumber(dev_t had, const fs::path& folder, std::vector<fs::path>& holders) {
  for (int n = 0; n < 64; ++n) {
    const fs::path holder = folder / ("holder-" + std::to_string(holders.size()));
    fs::create_directories(holder);
    if (::mount("holder", holder.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
    // Listed before the stat, so that the caller can unmount it even when this function then
    // fails.
    holders.push_back(holder);
    struct stat info {};
    if (::stat(holder.c_str(), &info) != 0) return false;
    // With 0:50 wanted, a holder at 0:50 has it itself; one at 0:51 shows that 50 was already
    // taken.
    if (info.st_dev == had || (major(info.st_dev) == major(had) && minor(info.st_dev) > minor(had))) return true;
  }
  return false;
}

}  // namespace

// For a disk without a loop device, each attempt frees the number, has another mount hold it,
// mounts the disk and only then lets the holders go: released sooner, they could give the disk its
// old number again.
std::string FuseDisk::RemountUnderAnotherDevice() {
  struct stat had {};
  if (!mounted_ || ::stat(root_.c_str(), &had) != 0) return "the disk is not mounted";
  // Other mounts of the machine (another test's disks) take and free numbers
  // meanwhile: one freed just then may give the disk its number back.
  for (int attempt = 0; attempt < 5; ++attempt) {
    Unmount();
    std::vector<fs::path> holders;
    const auto release = [&holders] {
      for (const fs::path& holder : holders) ::umount2(holder.c_str(), MNT_DETACH);
    };
    if (!loop_device_.empty()) {
      // A block device's disk is numbered by its device: the image goes on
      // another loop device, taken while the first still holds it.
      const ProgramResult loop =
          RunProgram({Installed("losetup"), "--find", "--show", (folder_.Path() / "disk.img").string()});
      if (loop.Status != 0) return "no second loop device for the image: " + loop.Errors;
      RunProgram({Installed("losetup"), "--detach", loop_device_});
      loop_device_ = loop.Output.substr(0, loop.Output.find('\n'));
      // The source stands just before the mount point: in {driver, source, root} that is index 3 -
      // 2 = 1.
      mount_command_[mount_command_.size() - 2] = loop_device_;
    } else if (!HoldNumber(had.st_dev, folder_.Path() / ("holders-" + std::to_string(attempt)), holders)) {
      release();
      return "no file system mounted meanwhile took the disk's device number";
    }
    const std::string why = Mount();
    release();
    if (!why.empty()) return why;
    struct stat now {};
    if (::stat(root_.c_str(), &now) != 0) return "the disk is not mounted again";
    if (now.st_dev != had.st_dev) return "";
  }
  return "the disk came back under the number it had, each of 5 times";
}

pid_t FuseDisk::Driver() const {
  if (!mounted_) return -1;
  // The driver names the mount point among its arguments.
  std::error_code error;
  // A process may end during the scan; its file then yields no arguments and the search goes on. A
  // /proc that cannot be opened gives an empty loop and -1.
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream command_line(entry.path() / "cmdline", std::ios::binary);
    std::string argument;
    // Arguments in cmdline end with a zero byte, so whole arguments are compared, and a path that
    // only begins with the mount point does not match.
    while (std::getline(command_line, argument, '\0')) {
      if (argument == root_.string()) return static_cast<pid_t>(std::stol(name));
    }
  }
  return -1;
}

FuseDisk::~FuseDisk() {
  // Comes before the detach, since the mount uses the loop device. The folder member is destroyed
  // after this body, so it outlives the unmount.
  Unmount();
  if (!loop_device_.empty()) RunProgram({Installed("losetup"), "--detach", loop_device_});
}

StoppedDriver::StoppedDriver(const FuseDisk& disk, std::chrono::seconds limit) : driver_(disk.Driver()) {
  // A -1 must not reach kill, which would then signal every process this one may signal.
  if (driver_ <= 0) {
    why_not_ = "the disk's driver was not found";
    return;
  }
  if (::kill(driver_, SIGSTOP) != 0) {
    why_not_ = std::string("the disk's driver could not be stopped: ") + std::strerror(errno);
    return;
  }
  limit_ = std::thread([this, limit] {
    std::unique_lock<std::mutex> hold(lock_);
    // The predicate covers a wake without cause and an end that came before the wait. Only a
    // timeout with ending_ still false sets went_on_; the driver is continued either way.
    if (!ended_.wait_for(hold, limit, [this] { return ending_; })) went_on_ = true;
    ::kill(driver_, SIGCONT);
  });
}

StoppedDriver::~StoppedDriver() {
  if (!limit_.joinable()) return;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    ending_ = true;
  }
  ended_.notify_all();
  // The join makes sure that SIGCONT was sent and that the thread is done with the lock and the
  // condition before they are destroyed.
  limit_.join();
}

bool StoppedDriver::WentOnAtTheLimit() {
  const std::lock_guard<std::mutex> hold(lock_);
  return went_on_;
}
