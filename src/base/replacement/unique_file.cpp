#include "base/replacement/unique_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "base/home_account.h"

namespace {

constexpr int kAttempts = 100;
constexpr int kRandomCharacters = 10;

std::string RandomCharacters() {
  static constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string text(kRandomCharacters, '0');
  for (char& c : text) c = kAlphabet[pick(generator)];
  return text;
}

}  // namespace

UniqueFile::UniqueFile(const std::string& folder, std::string_view prefix, std::string_view suffix) {
  if (folder.empty()) {
    error_ = ENOENT;
    return;
  }
  const std::string base = folder.back() == '/' ? folder : folder + '/';
  // In another account's folder, root makes it as that account.
  const ActingForPath acting(folder);
  if (!acting.Ok()) {
    error_ = EPERM;
    return;
  }
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string path = base;
    path.append(prefix).append(RandomCharacters()).append(suffix);
    // O_EXCL refuses any existing name, a link included; O_NOFOLLOW says so
    // once more for the reader of this code.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      path_ = std::move(path);
      return;
    }
    error_ = errno;
    if (error_ != EEXIST) return;
  }
}

UniqueFile::~UniqueFile() {
  if (path_.empty() || kept_) return;
  const ActingForPath acting(path_);
  if (acting.Ok()) ::unlink(path_.c_str());
}
