#include "base/replacing_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/path_helpers.h"

namespace {

// Our temporary files are hidden and carry the program's name, so that the
// sweep never takes a file of the user's (or of another program) for one:
// ".tolvarenne-XXXXXX.tmp" while a write is under way, and
// ".tolvarenne-XXXXXX.old" for the old target CommitAll keeps until every
// rename is done. Their length does not depend on the target's name, so a
// name of 255 bytes still gets one.
constexpr std::string_view kTemporaryPrefix = ".tolvarenne-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::string_view kKeptOldSuffix = ".old";
constexpr std::size_t kTemporaryLetters = 6;  // mkstemps' XXXXXX
constexpr std::time_t kStaleSeconds = 60 * 60;

// When this run began, as file times count.
const std::time_t kRunStart = std::time(nullptr);

thread_local int t_last_write_error = 0;

// Keeps what the system said of the file call that has just failed.
void NoteWriteError() { t_last_write_error = errno; }

// Only a write's temporary file is swept: a kept old target holds the user's
// previous file while another instance may still need it back.
bool IsOurTemporaryName(std::string_view name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryLetters + kTemporarySuffix.size()) return false;
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return false;
  const std::string_view letters = name.substr(kTemporaryPrefix.size(), kTemporaryLetters);
  return std::all_of(letters.begin(), letters.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// A fresh file of ours beside `target`, created 0600 (mkstemps); its path is
// left in `path`. -1 when it could not be made.
int MakeTemporaryBeside(const std::string& target, std::string_view suffix, std::string& path) {
  path = AddBackslash(FolderHolding(target)) + std::string(kTemporaryPrefix) + std::string(kTemporaryLetters, 'X') +
         std::string(suffix);
  return ::mkstemps(path.data(), static_cast<int>(suffix.size()));
}

}  // namespace

void SweepStaleTemporaries(const std::string& folder) {
  static std::mutex guard;
  static std::set<std::string> swept;
  {
    const std::lock_guard<std::mutex> lock(guard);
    if (!swept.insert(folder).second) return;
  }
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  DIR* listing = ::fdopendir(descriptor);
  if (listing == nullptr) {
    ::close(descriptor);
    return;
  }
  const std::time_t before = std::min(kRunStart, std::time(nullptr) - kStaleSeconds);
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsOurTemporaryName(entry->d_name)) continue;
    struct stat info {};
    if (::fstatat(descriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_mtime >= before) continue;
    ::unlinkat(descriptor, entry->d_name, 0);
  }
  ::closedir(listing);
}

int CreateTemporaryIn(const std::string& folder, std::string& path) {
  return MakeTemporaryBeside(AddBackslash(folder) + std::string(kTemporaryPrefix), kTemporarySuffix, path);
}

unsigned NarrowedByUmask(unsigned file_mode) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return file_mode & 0777 & ~static_cast<unsigned>(mask);
}

bool IsProtectedTarget(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;  // nothing there to protect
  if (S_ISDIR(info.st_mode)) return true;
  return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

ReplacingFileWriter::ReplacingFileWriter(std::string target_path, unsigned file_mode)
    : target_(std::move(target_path)) {
  if (IsProtectedTarget(target_)) {
    protected_ = true;
    return;
  }
  SweepStaleTemporaries(FolderHolding(target_));
  // In the target's own folder, so that the rename never crosses a file
  // system; created 0600, no wider than any mode asked for.
  std::string pattern;
  const int fd = MakeTemporaryBeside(target_, kTemporarySuffix, pattern);
  if (fd < 0) {
    NoteWriteError();
    return;
  }
  mode_t mode = static_cast<mode_t>(file_mode & 0777);
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    mode &= old.st_mode & 0777;
  } else {
    mode = static_cast<mode_t>(NarrowedByUmask(mode));
  }
  if (::fchmod(fd, mode) != 0) {
    NoteWriteError();
    ::close(fd);
    ::unlink(pattern.c_str());
    return;
  }
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    NoteWriteError();
    ::close(fd);
    ::unlink(pattern.c_str());
    return;
  }
  temp_ = pattern;
}

ReplacingFileWriter::~ReplacingFileWriter() { Abandon(); }

bool ReplacingFileWriter::Write(const void* data, std::size_t size) {
  if (!Good()) return false;
  if (size != 0 && std::fwrite(data, 1, size, file_) != size) {
    NoteWriteError();
    good_ = false;
  }
  size_ += size;
  return good_;
}

bool ReplacingFileWriter::Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

bool ReplacingFileWriter::Finish() {
  if (finished_) return true;
  if (!Good()) {
    Abandon();
    return false;
  }
  bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  if (!ok) NoteWriteError();
  if (std::fclose(file_) != 0) {
    if (ok) NoteWriteError();
    ok = false;
  }
  file_ = nullptr;
  if (!ok) {
    Abandon();
    return false;
  }
  finished_ = true;
  return true;
}

bool ReplacingFileWriter::Commit() {
  if (!Finish()) return false;
  finished_ = false;
  bool ok = true;
  if (IsProtectedTarget(target_)) {
    protected_ = true;
    ok = false;
  }
  if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) {
    NoteWriteError();
    ok = false;
  }
  if (!ok) ::unlink(temp_.c_str());
  temp_.clear();
  return ok;
}

void ReplacingFileWriter::Abandon() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
  good_ = false;
  finished_ = false;
}

namespace {

// A second name for the old target, so that it can come back after the
// target was replaced: a hard link, or a copy where the file system has
// none. "" when there is no old target; false when it could not be kept.
bool KeepOldTarget(const std::string& target, std::string& kept) {
  kept.clear();
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) return true;
  std::string name;
  const int fd = MakeTemporaryBeside(target, kKeptOldSuffix, name);
  if (fd < 0) {
    NoteWriteError();
    return false;
  }
  ::close(fd);
  ::unlink(name.c_str());
  if (::link(target.c_str(), name.c_str()) != 0) {
    std::error_code error;
    if (!std::filesystem::copy_file(target, name, error)) {
      t_last_write_error = error.value();
      ::unlink(name.c_str());
      return false;
    }
  }
  kept = name;
  return true;
}

}  // namespace

bool CommitAll(std::span<ReplacingFileWriter* const> writers) {
  for (ReplacingFileWriter* writer : writers)
    if (!writer->Finish()) return false;
  struct Done {
    std::string Target;
    std::string Kept;
  };
  std::vector<Done> done;
  bool ok = true;
  for (ReplacingFileWriter* writer : writers) {
    std::string kept;
    if (!KeepOldTarget(writer->TargetPath(), kept)) {
      writer->Abandon();
      ok = false;
      break;
    }
    const std::string target = writer->TargetPath();
    if (!writer->Commit()) {
      if (!kept.empty()) ::unlink(kept.c_str());
      ok = false;
      break;
    }
    done.push_back({target, kept});
  }
  for (auto it = done.rbegin(); it != done.rend(); ++it) {
    if (ok) {
      if (!it->Kept.empty()) ::unlink(it->Kept.c_str());
    } else if (it->Kept.empty()) {
      ::unlink(it->Target.c_str());
    } else {
      ::rename(it->Kept.c_str(), it->Target.c_str());
    }
  }
  return ok;
}

int LastReplacingWriteError() { return t_last_write_error; }

void ClearReplacingWriteError() { t_last_write_error = 0; }

bool WriteFileReplacing(const std::string& target_path, std::string_view bytes, unsigned file_mode) {
  ReplacingFileWriter writer(target_path, file_mode);
  return writer.IsOpen() && writer.Write(bytes) && writer.Commit();
}
