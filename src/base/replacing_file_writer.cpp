#include "base/replacing_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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
  // mkstemp in the target's own folder, so that the rename never crosses a
  // file system. It creates the file 0600, no wider than any mode asked for.
  std::string pattern = target_ + ".tmp-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::fchmod(fd, static_cast<mode_t>(file_mode & 0777) & ~mask) != 0) {
    ::close(fd);
    ::unlink(pattern.c_str());
    return;
  }
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    ::close(fd);
    ::unlink(pattern.c_str());
    return;
  }
  temp_ = pattern;
}

ReplacingFileWriter::~ReplacingFileWriter() { Abandon(); }

bool ReplacingFileWriter::Write(const void* data, std::size_t size) {
  if (!Good()) return false;
  if (size != 0 && std::fwrite(data, 1, size, file_) != size) good_ = false;
  size_ += size;
  return good_;
}

bool ReplacingFileWriter::Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }

bool ReplacingFileWriter::Commit() {
  if (!Good()) {
    Abandon();
    return false;
  }
  bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (ok && IsProtectedTarget(target_)) {
    protected_ = true;
    ok = false;
  }
  if (ok) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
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
}

bool WriteFileReplacing(const std::string& target_path, std::string_view bytes, unsigned file_mode) {
  ReplacingFileWriter writer(target_path, file_mode);
  return writer.IsOpen() && writer.Write(bytes) && writer.Commit();
}
