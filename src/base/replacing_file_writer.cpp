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
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "base/file_helpers.h"
#include "base/path_helpers.h"
#include "base/replacement_journal.h"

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
thread_local bool t_failed_in_journal = false;

// Keeps what the system said of the file call that has just failed.
void NoteWriteError() {
  t_last_write_error = errno;
  t_failed_in_journal = false;
}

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
  std::optional<FileIdentitySet> journalled;  // read once, when a file could go
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsOurTemporaryName(entry->d_name)) continue;
    struct stat info {};
    if (::fstatat(descriptor, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_mtime >= before) continue;
    // A commit that waits for its folder still needs its new files.
    if (!journalled) journalled = JournalledNewVersions();
    if (journalled->Holds(FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)}))
      continue;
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

// Stops the next commits after this many renames, as a crash would: see
// StopCommitsAfterRenames.
int g_stop_commits_after_renames = -1;

// The old target's second name while its set is replaced: the temporary
// file's letters with the kept suffix, so that the name is known before the
// journal is written and free but for a stray file of ours.
bool NameKeptOldTarget(const std::string& temporary, std::string& kept) {
  kept = temporary.substr(0, temporary.size() - kTemporarySuffix.size()) + std::string(kKeptOldSuffix);
  struct stat info {};
  if (::lstat(kept.c_str(), &info) != 0) return true;
  const int fd = MakeTemporaryBeside(temporary, kKeptOldSuffix, kept);
  if (fd < 0) {
    NoteWriteError();
    return false;
  }
  ::close(fd);
  ::unlink(kept.c_str());
  return true;
}

// Gives the old target its second name: a hard link, so that the target
// never goes missing; where the file system has none, the target moves
// there until the new file takes its name. `moved` tells which.
bool KeepOldTarget(const std::string& target, const std::string& kept, bool& moved) {
  moved = false;
  if (::link(target.c_str(), kept.c_str()) == 0) return true;
  if (::rename(target.c_str(), kept.c_str()) == 0) {
    moved = true;
    return true;
  }
  NoteWriteError();
  return false;
}

}  // namespace

void StopCommitsAfterRenames(int renames) { g_stop_commits_after_renames = renames; }

bool CommitAll(std::span<ReplacingFileWriter* const> writers) {
  for (ReplacingFileWriter* writer : writers)
    if (!writer->Finish()) return false;
  // One rename is all or none by itself.
  if (writers.size() == 1 && g_stop_commits_after_renames < 0) return writers.front()->Commit();
  JournalledCommit plan;
  for (ReplacingFileWriter* writer : writers) {
    JournalledFile file{writer->TargetPath(), writer->TemporaryPath(), "", {}, IdentityOfName(writer->TargetPath())};
    const std::optional<FileIdentity> fresh = IdentityOfName(file.Temporary);
    if (!fresh) {
      NoteWriteError();
      return false;
    }
    file.New = *fresh;
    if (file.Old && !NameKeptOldTarget(file.Temporary, file.Kept)) return false;
    plan.push_back(std::move(file));
  }
  // Written down before the first rename, so that a start after a crash
  // finishes the set or undoes it.
  JournalHold journal;
  if (!journal.Record(plan)) {
    NoteWriteError();
    t_failed_in_journal = true;
    return false;
  }
  std::size_t renamed = 0;
  std::vector<bool> moved(writers.size(), false);
  std::size_t kept = 0;  // old targets given their second name
  bool ok = true;
  for (std::size_t i = 0; i < writers.size(); ++i) {
    if (static_cast<int>(renamed) == g_stop_commits_after_renames) break;
    ReplacingFileWriter& writer = *writers[i];
    // Before its old file is given the kept name: a folder or a read-only
    // file must not move.
    if (IsProtectedTarget(writer.target_)) {
      writer.protected_ = true;
      writer.Abandon();
      ok = false;
      break;
    }
    if (plan[i].Old) {
      bool was_moved = false;
      if (!KeepOldTarget(plan[i].Target, plan[i].Kept, was_moved)) {
        ok = false;
        break;
      }
      moved[i] = was_moved;
    }
    kept = i + 1;
    if (!writer.Commit()) {
      ok = false;
      break;
    }
    renamed = i + 1;
  }
  if (static_cast<int>(renamed) == g_stop_commits_after_renames) {
    // What a crash leaves: the journal's entry, the kept old targets and the
    // new files not yet renamed.
    for (ReplacingFileWriter* writer : writers) writer->temp_.clear();
    return false;
  }
  for (std::size_t i = kept; i-- > 0;) {
    const JournalledFile& file = plan[i];
    if (ok) {
      if (file.Old) ::unlink(file.Kept.c_str());
    } else if (i < renamed && !file.Old) {
      ::unlink(file.Target.c_str());
    } else if (file.Old && (i < renamed || moved[i])) {
      ::rename(file.Kept.c_str(), file.Target.c_str());
    } else if (file.Old) {
      ::unlink(file.Kept.c_str());
    }
  }
  // The renames reach the disk before their entry leaves the journal.
  std::set<std::string> folders;
  for (const JournalledFile& file : plan)
    if (folders.insert(FolderHolding(file.Target)).second) SyncFolderHolding(file.Target);
  journal.Forget();
  return ok;
}

int LastReplacingWriteError() { return t_last_write_error; }

void ClearReplacingWriteError() {
  t_last_write_error = 0;
  t_failed_in_journal = false;
}

bool LastReplacingWriteInJournal() { return t_failed_in_journal; }

bool WriteFileReplacing(const std::string& target_path, std::string_view bytes, unsigned file_mode) {
  ReplacingFileWriter writer(target_path, file_mode);
  return writer.IsOpen() && writer.Write(bytes) && writer.Commit();
}
