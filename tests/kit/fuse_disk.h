#pragma once
// A disk of a test's own through a user-space file system, as a memory
// stick or a Windows partition is mounted: an image file made by the disk's
// own mkfs tool and mounted by its FUSE driver (exFAT through exfat-fuse on
// a loop device, FAT through fusefat, NTFS through ntfs-3g) in a mount
// namespace of the test process's own, so that nothing outside the test
// sees it. It takes root, /dev/fuse, the driver and its mkfs tool (and a
// loop device for exFAT): where one is missing the disk says why not, for
// the test to skip with that reason.
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kit/test_files.h"

enum class FuseDiskKind { kExfat, kFat, kNtfs };

// What a shared partition in fstab gives every file: another user's, with
// the umask as its mode (umask 0: 0777, a change of mode refused).
struct FuseDiskOwner {
  uid_t User = 0;
  gid_t Group = 0;
  unsigned Umask = 0;
};

class FuseDisk {
 public:
  explicit FuseDisk(FuseDiskKind kind, std::optional<FuseDiskOwner> owner = std::nullopt);
  // Unmounts it: its driver ends, and the loop device and image go.
  ~FuseDisk();
  FuseDisk(const FuseDisk&) = delete;
  FuseDisk& operator=(const FuseDisk&) = delete;

  // "" once mounted; else why not (the test skips with it).
  const std::string& WhyNot() const { return why_not_; }
  // The disk's top folder.
  const std::filesystem::path& Root() const { return root_; }
  // The process of its driver; -1 when none serves it.
  pid_t Driver() const;
  // Unmounts the disk and mounts it again while another file system holds
  // the device number it had, as a stick plugged in again after another one
  // was: "", or why not.
  std::string RemountUnderAnotherDevice();

 private:
  std::string Mount();
  void Unmount();

  std::vector<std::string> mount_command_;
  TempFolder folder_;
  std::filesystem::path root_;
  std::string loop_device_;
  std::string why_not_;
  bool mounted_ = false;
};

// The disk's name in a test's trace ("exFAT through exfat-fuse").
std::string FuseDiskName(FuseDiskKind kind, const std::optional<FuseDiskOwner>& owner = std::nullopt);

// Stops the disk's driver (SIGSTOP) for its lifetime, as a driver or a
// network share's server that no longer answers: whoever asks the disk
// anything waits. It goes on (SIGCONT) when this ends, and at the latest
// after `limit`, so that a program held by the disk is let go then and its
// test fails rather than hang.
class StoppedDriver {
 public:
  StoppedDriver(const FuseDisk& disk, std::chrono::seconds limit);
  ~StoppedDriver();
  StoppedDriver(const StoppedDriver&) = delete;
  StoppedDriver& operator=(const StoppedDriver&) = delete;

  // "" once stopped; else why not.
  const std::string& WhyNot() const { return why_not_; }
  // Whether the limit let it go on before the test ended it.
  bool WentOnAtTheLimit();

 private:
  pid_t driver_ = -1;
  std::string why_not_;
  std::mutex lock_;
  std::condition_variable ended_;
  bool ending_ = false;
  bool went_on_ = false;
  std::thread limit_;
};
