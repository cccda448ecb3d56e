#include "services/password_protection.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "base/replacing_file_writer.h"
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

// Reads the key only from a regular file of this user that nobody else can
// read or write; a key others could have seen protects nothing.
bool ReadKey(const std::string& path, Key& key) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            (info.st_mode & 077) == 0 && info.st_size == static_cast<off_t>(key.size());
  if (ok) ok = ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  ::close(fd);
  return ok;
}

bool MakeKey(const std::string& path, Key& key) {
  // Owner-only from the moment the file exists.
  ReplacingFileWriter writer(path, 0600);
  if (!writer.IsOpen()) return false;
  randombytes_buf(key.data(), key.size());
  return writer.Write(key.data(), key.size()) && writer.Commit();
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
  if (!ReadKey(path, key.bytes) && !MakeKey(path, key.bytes)) return {};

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
  if (!SodiumReady() || path.empty() || value.empty()) return std::nullopt;

  std::vector<unsigned char> sealed(value.size());
  std::size_t length = 0;
  if (sodium_base642bin(sealed.data(), sealed.size(), value.data(), value.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    return std::nullopt;

  KeyHolder key;
  if (!ReadKey(path, key.bytes)) return std::nullopt;
  const unsigned char* nonce = sealed.data();
  const std::size_t box_length = length - crypto_secretbox_NONCEBYTES;
  std::string password(box_length - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(password.data()),
                                 nonce + crypto_secretbox_NONCEBYTES, box_length, nonce, key.bytes.data()) != 0)
    return std::nullopt;
  return password;
}
