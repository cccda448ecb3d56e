#pragma once
#include <cstdint>

// A rectangle as four signed 32-bit numbers.
struct LongRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
};
