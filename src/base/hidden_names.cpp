/*
 * Makes and recognises hidden temporary files named by a fixed prefix, random letters or digits
 * and the caller's suffix. Making one notes the name first, then creates the file, then notes it
 * as made, or as gone when creation failed. The maker and IsHiddenName share the same constants,
 * so a change to them also changes which existing files are recognised.
 */
#include "base/hidden_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <random>

#include "base/crash_points.h"
#include "base/path_helpers.h"
#include "base/replacement_journal.h"

namespace {

constexpr std::string_view kHiddenPrefix = ".tolvarenne-";
constexpr std::size_t kHiddenLetters = 6;
constexpr int kHiddenNameAttempts = 100;

}  // namespace

bool IsHiddenName(std::string_view name, std::string_view suffix) {
  // The exact length keeps prefix and suffix from overlapping and the substr in range: with ".tmp"
  // it is 12 + 6 + 4 = 22.
  if (name.size() != kHiddenPrefix.size() + kHiddenLetters + suffix.size()) return false;
  if (!name.starts_with(kHiddenPrefix) || !name.ends_with(suffix)) return false;
  for (char c : name.substr(kHiddenPrefix.size(), kHiddenLetters))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

bool IsHiddenNameBeside(const std::string& path, std::string_view suffix, const std::string& beside) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  return IsHiddenName(std::string_view(path).substr(slash + 1), suffix) &&
         FolderHolding(path) == FolderHolding(beside);
}

std::string RandomNameLetters(std::size_t count) {
  static constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  thread_local std::mt19937_64 generator;
  thread_local pid_t seeded_in = 0;
  // A forked child inherits the generator's state and would draw the same names as its parent; the
  // changed process id makes it seed anew.
  if (seeded_in != ::getpid()) {
    std::random_device device;
    generator.seed((static_cast<std::uint64_t>(device()) << 32) ^ device() ^ static_cast<std::uint64_t>(::getpid()));
    seeded_in = ::getpid();
  }
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string letters(count, '0');
  for (char& c : letters) c = kAlphabet[pick(generator)];
  return letters;
}

int MakeHiddenFileBeside(const std::string& beside, std::string_view suffix, std::string& path) {
  const std::string folder = AddBackslash(FolderHolding(beside));
  for (int attempt = 0; attempt < kHiddenNameAttempts; ++attempt) {
    path = folder + std::string(kHiddenPrefix) + RandomNameLetters(kHiddenLetters) + std::string(suffix);
    // Named before it is made: a kill between the two leaves a name the
    // next start knows.
    NoteTemporaryNamed(path);
    PassCrashPoint();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      PassCrashPoint();
      NoteTemporaryMade(path, fd);
      return fd;
    }
    // Kept aside because noting the name as gone may itself change errno.
    const int why = errno;
    NoteTemporaryGone(path);
    errno = why;
    // Another name helps only when this one was taken; other errors end the search at once.
    if (why != EEXIST) return -1;
  }
  return -1;
}
