#pragma once
// Where tests find their files: a private temporary folder per test, the
// project's sources and the shared real-world samples.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

// A temporary folder removed when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The project's source folder.
std::filesystem::path SourceFolder();
// The folder the built program and its data files are in.
std::filesystem::path ProgramFolder();
// ../shared/data beside the project (or the folder TOLVARENNE_SHARED_DATA
// names), or empty when it is absent.
std::filesystem::path SharedDataFolder();

std::string ReadWholeFile(const std::filesystem::path& path);

// The mode bits of the file (permissions, set-id and sticky bits); 0 when
// nothing is there.
unsigned FileModeOf(const std::filesystem::path& path);

// Runs `body` with every file this process writes limited to `bytes`
// (RLIMIT_FSIZE), as a disk that fills up part-way through a file: a write
// past the limit fails (EFBIG) instead of ending the test. False, and
// `body` not run, when the limit cannot be set.
bool RunWithFileSizeLimit(std::size_t bytes, const std::function<void()>& body);
