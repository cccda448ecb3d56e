#include "services/md5.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::array<std::uint32_t, 64> kSines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391};

constexpr std::array<int, 16> kShifts = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

constexpr auto kProgressInterval = std::chrono::milliseconds(500);
constexpr std::size_t kReadChunk = 64 * 1024;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

void MD5Init(MD5State& md5) {
  md5.words = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  md5.byte_count = 0;
  md5.block.fill(0);
}

void MD5Transform(std::array<std::uint32_t, 4>& words, const std::uint8_t* block) {
  std::uint32_t x[16];
  for (int i = 0; i < 16; ++i)
    x[i] = std::uint32_t{block[4 * i]} | std::uint32_t{block[4 * i + 1]} << 8 |
           std::uint32_t{block[4 * i + 2]} << 16 | std::uint32_t{block[4 * i + 3]} << 24;
  std::uint32_t a = words[0], b = words[1], c = words[2], d = words[3];
  for (int i = 0; i < 64; ++i) {
    std::uint32_t f;
    int g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    const std::uint32_t next = b + RotateLeft(a + f + kSines[i] + x[g], kShifts[(i / 16) * 4 + i % 4]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  words[0] += a;
  words[1] += b;
  words[2] += c;
  words[3] += d;
}

void MD5Update(MD5State& md5, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::size_t filled = md5.byte_count % 64;
  md5.byte_count += size;
  if (filled != 0) {
    const std::size_t take = std::min(size, 64 - filled);
    std::memcpy(md5.block.data() + filled, bytes, take);
    bytes += take;
    size -= take;
    filled += take;
    if (filled < 64) return;
    MD5Transform(md5.words, md5.block.data());
  }
  for (; size >= 64; bytes += 64, size -= 64) MD5Transform(md5.words, bytes);
  std::memcpy(md5.block.data(), bytes, size);
}

void MD5Final(MD5State& md5) {
  const std::uint64_t bits = md5.byte_count * 8;
  const std::size_t filled = md5.byte_count % 64;
  const std::size_t pad = filled < 56 ? 56 - filled : 120 - filled;
  std::uint8_t tail[72] = {0x80};
  for (int i = 0; i < 8; ++i) tail[pad + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  const std::uint64_t count = md5.byte_count;
  MD5Update(md5, tail, pad + 8);
  md5.byte_count = count;
}

std::string MD5HexDigest(const MD5State& md5) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(32);
  for (std::uint32_t word : md5.words)
    for (int i = 0; i < 4; ++i) {
      const unsigned byte = (word >> (8 * i)) & 0xFF;
      out += kDigits[byte >> 4];
      out += kDigits[byte & 15];
    }
  return out;
}

std::string ComputeFileMD5(const std::string& path, const ChecksumProgress& progress) {
  using Clock = std::chrono::steady_clock;
  auto clock = Clock::now();
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return "";
  std::uint64_t length = 0;
  if (std::fseek(file.get(), 0, SEEK_END) == 0) {
    const long end = std::ftell(file.get());
    if (end > 0) length = static_cast<std::uint64_t>(end);
  }
  std::rewind(file.get());

  MD5State md5;
  MD5Init(md5);
  std::vector<std::uint8_t> chunk(kReadChunk);
  for (;;) {
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
    if (got > 0) MD5Update(md5, chunk.data(), got);
    if (got < chunk.size()) break;
    if (progress && Clock::now() - clock > kProgressInterval) {
      const std::uint64_t next = md5.byte_count + 1;
      progress(length == 0 ? 100 : static_cast<int>(std::min<std::uint64_t>(next * 100 / length, 100)));
      clock = Clock::now();
    }
  }
  if (std::ferror(file.get())) return "";
  MD5Final(md5);
  return MD5HexDigest(md5);
}
