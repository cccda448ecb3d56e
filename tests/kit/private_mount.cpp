/*
 * Moves the process into a mount namespace of its own before mounting anything, and reports each
 * failure as the failed step with the system's reason. PrivateMount shares one namespace per
 * process, while MountOver makes a new one at each call.
 */
#include "kit/private_mount.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace {

// Reads errno, so call it straight after the failing call.
std::string PrivateMountFailure(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

}  // namespace

std::string EnterOwnMountNamespace() {
  // Runs once; a failure is kept too, and later calls return it without another try.
  static const std::string entered = [] {
    if (::unshare(CLONE_NEWNS) != 0) return PrivateMountFailure("unshare(CLONE_NEWNS)");
    // Without this, mounts could spread back to the system through shared propagation.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return PrivateMountFailure("making / private");
    return std::string();
  }();
  return entered;
}

PrivateMount::~PrivateMount() {
  if (!folder_.empty()) ::umount2(folder_.c_str(), MNT_DETACH);
}

std::string PrivateMount::Mount(const std::filesystem::path& folder, std::size_t bytes) {
  if (std::string why = EnterOwnMountNamespace(); !why.empty()) return why;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
    return PrivateMountFailure("mounting a tmpfs");
  // Set only after success, so the destructor never unmounts what was not mounted here.
  folder_ = folder;
  return "";
}

std::string PrivateMount::RemountReadOnly() {
  if (folder_.empty()) return "nothing mounted";
  // A remount replaces the flags, so the first mount's have to be repeated.
  if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
    return PrivateMountFailure("remounting read-only");
  return "";
}

std::string MountOver(const std::filesystem::path& over, const std::filesystem::path& with) {
  // A forked child inherits the result kept by EnterOwnMountNamespace, which would skip its own
  // unshare.
  if (::unshare(CLONE_NEWNS) != 0) return PrivateMountFailure("unshare(CLONE_NEWNS)");
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return PrivateMountFailure("making / private");
  if (::mount(with.c_str(), over.c_str(), nullptr, MS_BIND, nullptr) != 0) return PrivateMountFailure("binding");
  return "";
}
