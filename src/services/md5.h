#pragma once
// The MD5 message digest (RFC 1321) of a file, as 32 upper-case hexadecimal
// digits; it verifies downloaded setups. The message length is counted in 64
// bits, so files of any size digest correctly.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct MD5State {
  std::array<std::uint32_t, 4> words{};  // A, B, C, D
  std::uint64_t byte_count = 0;          // message bytes taken in so far
  std::array<std::uint8_t, 64> block{};  // the block being filled
};

void MD5Init(MD5State& md5);
// Takes bytes in, transforming every block that fills up.
void MD5Update(MD5State& md5, const void* data, std::size_t size);
// The compression of one 64-byte block into the chaining words.
void MD5Transform(std::array<std::uint32_t, 4>& words, const std::uint8_t* block);
// Pads the message and appends its length in bits (modulo 2^64).
void MD5Final(MD5State& md5);
// The digest of a finished state: word A first, low byte first, upper case.
std::string MD5HexDigest(const MD5State& md5);

// Called with the percentage done (0-100) at most every half second.
using ChecksumProgress = std::function<void(int percent)>;

// The digest of the file's bytes; "" when the file cannot be read to its end.
std::string ComputeFileMD5(const std::string& path, const ChecksumProgress& progress = {});
