#include "services/password_protection.h"

#include <fcntl.h>
#include <sodium.h>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>
#include <vector>

#include "base/home_account.h"
#include "base/replacement/replacing_file_writer.h"
#include "model/main_state.h"

namespace {

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key when it goes out of scope.
struct KeyHolder {
  Key bytes{};
  ~KeyHolder() { sodium_memzero(bytes.data(), bytes.size()); }
};

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

enum class KeyFile { kUsable, kMissing, kRefused };

// Only a regular file of this user (the home's account, for root started
// with another account's home), of a key's size, that nobody else can
// read or write holds a key; a link is never followed. Where the user's own
// key is open to others, it is made owner-only first: refusing it would
// lose every password sealed under it.
KeyFile ReadKey(const std::string& path, Key& key) {
  const ActingForPath acting(path);
  if (!acting.Ok()) return KeyFile::kRefused;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ENOENT ? KeyFile::kMissing : KeyFile::kRefused;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == FileSystemUser() &&
            info.st_size == static_cast<off_t>(key.size());
  if (ok && (info.st_mode & 077) != 0) {
    // A file system that keeps no modes leaves it open: refused.
    ok = ::fchmod(fd, info.st_mode & 0600) == 0 && ::fstat(fd, &info) == 0 && (info.st_mode & 077) == 0;
  }
  if (ok) ok = ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  ::close(fd);
  return ok ? KeyFile::kUsable : KeyFile::kRefused;
}

// A new key where none exists: written whole to a temporary file, which then
// takes the key's name only while that name is free (a link, or a rename
// that replaces nothing on a file system without links). So an existing key
// is never replaced, and a crash leaves no half key.
bool MakeKey(const std::string& path, Key& key) {
  // Root started with another account's home makes the account's key.
  const ActingForPath acting(path);
  if (!acting.Ok()) return false;
  // Owner-only from the moment the file exists.
  ReplacingFileWriter writer(path, 0600);
  if (!writer.IsOpen()) return false;
  randombytes_buf(key.data(), key.size());
  if (!writer.Write(key.data(), key.size()) || !writer.Finish()) return false;
  const char* temporary = writer.TemporaryPath().c_str();
  bool placed = ::link(temporary, path.c_str()) == 0;
  if (!placed && errno != EEXIST) {
    placed = ::renameat2(AT_FDCWD, temporary, AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0;
  }
  writer.Abandon();  // the temporary name goes; the key keeps its own
  return placed;
}

// The sealed bytes of a value of the protected form's shape.
bool DecodeSealed(std::string_view value, std::vector<unsigned char>& sealed) {
  if (value.empty()) return false;  // no buffer to decode into
  sealed.resize(value.size());
  std::size_t length = 0;
  if (sodium_base642bin(sealed.data(), sealed.size(), value.data(), value.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    return false;
  sealed.resize(length);
  return true;
}

std::optional<std::string> OpenSealed(const std::vector<unsigned char>& sealed, const Key& key) {
  const unsigned char* nonce = sealed.data();
  const std::size_t box_length = sealed.size() - crypto_secretbox_NONCEBYTES;
  std::string password(box_length - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(password.data()),
                                 nonce + crypto_secretbox_NONCEBYTES, box_length, nonce, key.data()) != 0)
    return std::nullopt;
  return password;
}

}  // namespace

std::string PasswordKeyPath() {
  const std::string& folder = MainState().DataFolder;
  if (folder.empty()) return {};
  return folder + "/Tolvarenne.key";
}

std::string ProtectPassword(std::string_view password) {
  const std::string path = PasswordKeyPath();
  KeyHolder key;
  if (!SodiumReady() || path.empty()) return {};
  KeyFile state = ReadKey(path, key.bytes);
  // Another instance may have made the key meanwhile: then its key is used.
  if (state == KeyFile::kMissing) state = MakeKey(path, key.bytes) ? KeyFile::kUsable : ReadKey(path, key.bytes);
  if (state != KeyFile::kUsable) return {};

  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                    password.size());
  unsigned char* nonce = sealed.data();
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(password.data()), password.size(), nonce,
                        key.bytes.data());

  std::string text(sodium_base64_ENCODED_LEN(sealed.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), sealed.data(), sealed.size(), sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminating NUL
  return text;
}

std::optional<std::string> UnprotectPassword(std::string_view value) {
  const std::string path = PasswordKeyPath();
  std::vector<unsigned char> sealed;
  if (!SodiumReady() || path.empty() || !DecodeSealed(value, sealed)) return std::nullopt;
  KeyHolder key;
  if (ReadKey(path, key.bytes) != KeyFile::kUsable) return std::nullopt;
  return OpenSealed(sealed, key.bytes);
}

StoredPassword ReadStoredPassword(std::string_view value) {
  const std::string path = PasswordKeyPath();
  std::vector<unsigned char> sealed;
  if (!SodiumReady() || path.empty() || !DecodeSealed(value, sealed)) return {std::string(value)};
  KeyHolder key;
  switch (ReadKey(path, key.bytes)) {
    case KeyFile::kRefused: return {std::string(), PasswordUnread::kKeyRefused};
    case KeyFile::kMissing: return {std::string(), PasswordUnread::kKeyDoesNotOpen};
    case KeyFile::kUsable: break;
  }
  std::optional<std::string> password = OpenSealed(sealed, key.bytes);
  if (!password) return {std::string(), PasswordUnread::kKeyDoesNotOpen};
  return {std::move(*password)};
}

bool PasswordKeyRefused() {
  const std::string path = PasswordKeyPath();
  KeyHolder key;
  return !path.empty() && ReadKey(path, key.bytes) == KeyFile::kRefused;
}
