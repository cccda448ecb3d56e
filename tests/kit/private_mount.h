#pragma once
// A small file system of a test's own: a tmpfs mounted over a folder in a
// mount namespace of this process's own, so that nothing outside the test
// sees it and it goes when the process ends, whatever happens to the test.
// Mounting takes root, as CI has; a test that needs it fails rather than
// skips without it.
#include <cstddef>
#include <filesystem>
#include <string>

class PrivateMount {
 public:
  PrivateMount() = default;
  ~PrivateMount();
  PrivateMount(const PrivateMount&) = delete;
  PrivateMount& operator=(const PrivateMount&) = delete;

  // Mounts an empty file system of `bytes` at the folder (made when
  // missing). "" on success, else why not.
  std::string Mount(const std::filesystem::path& folder, std::size_t bytes);
  // Makes it read-only, as a disk mounted so or a locked card. "" on
  // success, else why not.
  std::string RemountReadOnly();

 private:
  std::filesystem::path folder_;
};

// Once for the process: a mount namespace of its own, whose mounts never
// reach the system's (nor outlive the process and what it started). "" on
// success, else why not.
std::string EnterOwnMountNamespace();

// Puts `with` (a file or a folder) over `over` in a mount namespace of the
// calling process's own, made anew: for a child process that is to see a
// system file other than the system's. Takes root. "" on success, else why
// not.
std::string MountOver(const std::filesystem::path& over, const std::filesystem::path& with);
