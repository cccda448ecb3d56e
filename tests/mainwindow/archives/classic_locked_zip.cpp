/*
 * Builds a ZIP in memory and writes it out in one go. For each file the CRC of the plain content
 * supplies the check byte, a search finds leading bytes that suit the given passwords, and the
 * encrypted result follows its local header in one buffer. A matching directory entry grows in a
 * second buffer, which is appended after the last member and closed by the end record.
 */
#include "classic_locked_zip.h"

#include <zlib.h>

#include <array>
#include <cstdint>

#include "kit/byte_builder.h"

namespace {

// One step of the CRC-32 register with no inversion before or after, as
// the cipher keeps its keys.
std::uint32_t CrcStep(std::uint32_t crc, std::uint8_t byte) {
  // zlib inverts the register on entry and again on return; the two XORs cancel that.
  return static_cast<std::uint32_t>(::crc32(crc ^ 0xFFFFFFFFu, &byte, 1)) ^ 0xFFFFFFFFu;
}

class ClassicCipher {
 public:
  explicit ClassicCipher(std::string_view password) {
    for (const char c : password) Update(static_cast<std::uint8_t>(c));
  }
  // The key byte is taken before the keys advance, and they advance by the plain byte. Decrypt
  // does the same, so with equal passwords both sides stay in step.
  std::uint8_t Encrypt(std::uint8_t plain) {
    const std::uint8_t cipher = plain ^ KeyByte();
    Update(plain);
    return cipher;
  }
  std::uint8_t Decrypt(std::uint8_t cipher) {
    const std::uint8_t plain = cipher ^ KeyByte();
    Update(plain);
    return plain;
  }

 private:
  std::uint8_t KeyByte() const {
    // The mask to 16 bits keeps the product below within 32 bits.
    const std::uint32_t t = (keys_[2] | 2) & 0xFFFF;
    return static_cast<std::uint8_t>((t * (t ^ 1)) >> 8);
  }
  void Update(std::uint8_t plain) {
    keys_[0] = CrcStep(keys_[0], plain);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
    keys_[2] = CrcStep(keys_[2], static_cast<std::uint8_t>(keys_[1] >> 24));
  }
  std::array<std::uint32_t, 3> keys_ = {0x12345678u, 0x23456789u, 0x34567890u};
};

constexpr std::size_t kHeaderSize = 12;

// The member's bytes as stored: the 12 leading bytes and the content,
// encrypted. The leading bytes count up from zero until each passing
// password decrypts their last to the check byte, the CRC's high byte.
std::string LockedBytes(const std::string& content, std::uint32_t crc, std::string_view password,
                        const std::vector<std::string>& passing) {
  const auto check = static_cast<std::uint8_t>(crc >> 24);
  // Each further password passes by chance about once in 256 tries, so two take some 65,000 on
  // average. With `passing` empty the first try is taken.
  for (std::uint64_t count = 0;; ++count) {
    std::array<std::uint8_t, kHeaderSize> header{};
    // Low byte first: a count of 258 gives 2, 1, then zeros. Bytes 8 to 10 stay zero.
    for (std::size_t i = 0; i < 8; ++i) header[i] = static_cast<std::uint8_t>(count >> (8 * i));
    header[kHeaderSize - 1] = check;
    ClassicCipher cipher(password);
    for (std::uint8_t& byte : header) byte = cipher.Encrypt(byte);
    bool all_pass = true;
    for (const std::string& other : passing) {
      ClassicCipher wrong(other);
      std::uint8_t last = 0;
      // Only the last byte is compared, but the earlier ones must be decrypted too, since each
      // moves the keys on.
      for (const std::uint8_t byte : header) last = wrong.Decrypt(byte);
      all_pass = all_pass && last == check;
    }
    if (!all_pass) continue;
    std::string stored(header.begin(), header.end());
    // The cipher carries on from the header with its keys as they stand; a fresh one would give
    // bytes that do not decrypt.
    for (const char c : content) stored += static_cast<char>(cipher.Encrypt(static_cast<std::uint8_t>(c)));
    return stored;
  }
}

constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kEncrypted = 1;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kFirstDay = 0x21;  // 1 January 1980, as MS-DOS dates count

}  // namespace

std::string WriteClassicLockedZip(const std::string& path, const std::map<std::string, std::string>& files,
                                  std::string_view password, const std::vector<std::string>& passing) {
  ByteBuilder zip;
  ByteBuilder directory;
  for (const auto& [name, content] : files) {
    const auto crc = static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
    const std::string stored = LockedBytes(content, crc, password, passing);
    // Taken before the local header is appended, because the directory entry must point at that
    // header's first byte.
    const auto offset = static_cast<std::uint32_t>(zip.Size());
    const auto name_size = static_cast<std::uint16_t>(name.size());
    zip.U32(0x04034B50).U16(kVersion).U16(kEncrypted).U16(kStored).U16(0).U16(kFirstDay).U32(crc);
    // The stored size counts the 12 leading bytes: "rose" is 16 stored and 4 plain.
    zip.U32(static_cast<std::uint32_t>(stored.size())).U32(static_cast<std::uint32_t>(content.size()));
    zip.U16(name_size).U16(0).Bytes(name).Bytes(stored);
    directory.U32(0x02014B50).U16(kVersion).U16(kVersion).U16(kEncrypted).U16(kStored).U16(0).U16(kFirstDay);
    directory.U32(crc).U32(static_cast<std::uint32_t>(stored.size())).U32(static_cast<std::uint32_t>(content.size()));
    directory.U16(name_size).U16(0).U16(0).U16(0).U16(0).U32(0).U32(offset).Bytes(name);
  }
  const auto count = static_cast<std::uint16_t>(files.size());
  const auto directory_offset = static_cast<std::uint32_t>(zip.Size());
  zip.Bytes(directory.Data());
  zip.U32(0x06054B50).U16(0).U16(0).U16(count).U16(count);
  zip.U32(static_cast<std::uint32_t>(directory.Size())).U32(directory_offset).U16(0);
  return zip.WriteTo(path);
}
