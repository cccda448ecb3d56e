#pragma once
// The cell kinds of DigiStitch grids: which of a cell's four colour slots
// fills each quarter (top-left, top-right, bottom-left, bottom-right).
#include <array>
#include <cstdint>

struct DigiStitchCellKind {
  std::uint8_t Kind = 0;
  // The slot (0..3) each quarter takes its colour from; -1 leaves it empty.
  std::array<std::int8_t, 4> SlotOfQuarter{-1, -1, -1, -1};
};

inline constexpr std::array<DigiStitchCellKind, 19> kDigiStitchCellKinds{{
    {1, {0, 0, 0, 0}},      // full cross
    {2, {0, -1, -1, 0}},    // half crosses
    {4, {-1, 1, 1, -1}},
    {16, {0, -1, -1, -1}},  // quarters
    {64, {-1, 1, -1, -1}},
    {32, {-1, -1, 2, -1}},
    {128, {-1, -1, -1, 3}},
    {20, {0, 0, 0, -1}},  // three-quarter crosses of one colour
    {66, {0, 0, -1, 0}},
    {34, {0, -1, 0, 0}},
    {132, {-1, 1, 1, 1}},
    {96, {-1, 1, 2, -1}},  // quarters of several colours, each from its own slot
    {112, {0, 1, 2, -1}},
    {144, {0, -1, -1, 3}},
    {176, {0, -1, 2, 3}},
    {208, {0, 1, -1, 3}},
    {240, {0, 1, 2, 3}},
    {98, {0, 1, 2, 0}},   // half cross of s0 with quarters of s1 and s2
    {148, {0, 1, 1, 3}},  // half cross of s1 with quarters of s0 and s3
}};

// Every kind byte's quarters; a kind not listed (0 included) sets none.
inline constexpr std::array<DigiStitchCellKind, 256> kDigiStitchKindByByte = [] {
  std::array<DigiStitchCellKind, 256> table{};
  for (const DigiStitchCellKind& kind : kDigiStitchCellKinds) table[kind.Kind] = kind;
  return table;
}();
