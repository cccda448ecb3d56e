#pragma once
// Shifts, rotation and addition on 32-bit patterns, exact for every bit
// pattern. Values that file formats and digests store as signed 32-bit
// numbers are passed as their unsigned patterns.
#include <array>
#include <cstdint>

// Entry n is 2^(n+1) - 1 (1, 3, 7, ..., 0x7FFFFFFF).
inline constexpr std::array<std::uint32_t, 31> ShiftMasks = [] {
  std::array<std::uint32_t, 31> masks{};
  for (std::size_t n = 0; n < masks.size(); ++n) masks[n] = (std::uint32_t{2} << n) - 1;
  return masks;
}();

// Entry n is 2^n (1, 2, 4, ..., 0x40000000).
inline constexpr std::array<std::uint32_t, 31> PowersOfTwo = [] {
  std::array<std::uint32_t, 31> powers{};
  for (std::size_t n = 0; n < powers.size(); ++n) powers[n] = std::uint32_t{1} << n;
  return powers;
}();

// Throws std::overflow_error: a count outside the range of an operation.
[[noreturn]] void FailBitCount(const char* what);

// Zeros enter; bits that leave are lost. A count outside 0..31 throws
// std::overflow_error. Inline, as are the others: readers call them once per
// word of large files.
inline std::uint32_t ShiftLeftLong(std::uint32_t value, int count) {
  if (count < 0 || count > 31) [[unlikely]]
    FailBitCount("shift count outside 0..31");
  return value << count;
}
inline std::uint32_t ShiftRightLong(std::uint32_t value, int count) {
  if (count < 0 || count > 31) [[unlikely]]
    FailBitCount("shift count outside 0..31");
  return value >> count;
}

// Rotation by 1..31 bits; any other count throws std::overflow_error.
inline std::uint32_t RotateLeftLong(std::uint32_t value, int count) {
  if (count < 1 || count > 31) [[unlikely]]
    FailBitCount("rotation count outside 1..31");
  return (value >> (32 - count)) | (value << count);
}

// (a + b) modulo 2^32.
inline std::uint32_t AddUnsignedLong(std::uint32_t a, std::uint32_t b) { return a + b; }
