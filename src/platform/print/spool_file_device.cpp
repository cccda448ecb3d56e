/*
 * Sends a spooled document to disk through a raw file descriptor and keeps the first error for the
 * caller. OpenForWriting begins a fresh file, writeData refuses more bytes once an error is set,
 * and Finish syncs, closes and returns the result. The destructor closes as well, but an error
 * from that close reaches nobody, so the owner calls Finish.
 */
#include "platform/print/spool_file_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/home_account.h"
#include "base/replacement/replacing_file_writer.h"

SpoolFileDevice::SpoolFileDevice(std::string path) : path_(std::move(path)) {}

SpoolFileDevice::~SpoolFileDevice() { CloseFile(); }

bool SpoolFileDevice::OpenForWriting() {
  // An earlier file closes before the error is cleared, so its close failure is not counted
  // against the new one.
  CloseFile();
  error_ = 0;
  // In another account's folder, root makes the file as that account.
  const ActingForPath acting(path_);
  fd_ = acting.Ok() ? ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kPlainFileMode) : -1;
  if (fd_ < 0) {
    error_ = acting.Ok() ? errno : EPERM;
    return false;
  }
  return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

int SpoolFileDevice::Finish() {
  if (fd_ >= 0 && error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
  CloseFile();
  return error_;
}

void SpoolFileDevice::CloseFile() {
  if (fd_ >= 0 && ::close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  if (isOpen()) QIODevice::close();
}

qint64 SpoolFileDevice::readData(char*, qint64) { return -1; }

qint64 SpoolFileDevice::writeData(const char* data, qint64 size) {
  if (fd_ < 0 || error_ != 0) return -1;
  qint64 done = 0;
  while (done < size) {
    const ssize_t wrote = ::write(fd_, data + done, static_cast<std::size_t>(size - done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      error_ = wrote < 0 ? errno : EIO;
      return -1;
    }
    // A write may take fewer bytes than asked; the loop goes on from there.
    done += wrote;
  }
  return done;
}
