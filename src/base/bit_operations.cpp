#include "base/bit_operations.h"

#include <stdexcept>

namespace {

void CheckCount(int count) {
  if (count < 0 || count > 31) throw std::overflow_error("shift count outside 0..31");
}

}  // namespace

std::uint32_t ShiftLeftLong(std::uint32_t value, int count) {
  CheckCount(count);
  return value << count;
}

std::uint32_t ShiftRightLong(std::uint32_t value, int count) {
  CheckCount(count);
  return value >> count;
}

std::uint32_t RotateLeftLong(std::uint32_t value, int count) {
  if (count < 1 || count > 31) throw std::overflow_error("rotation count outside 1..31");
  return (value >> (32 - count)) | (value << count);
}

std::uint32_t AddUnsignedLong(std::uint32_t a, std::uint32_t b) { return a + b; }
