#pragma once
// The cell codes of the I.L.SOFT item stream: which quarters of a cell a
// code writes with the first colour (A) or the second (B), and which of the
// two it marks as used. Several codes fill the cell with B when A is 0.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace ilsoft {

// Where a quarter's colour comes from.
enum class QuarterSource : std::uint8_t { kKeep, kA, kB };

// Bits of a form's Uses: the ColourUseKind of a placed cell.
inline constexpr std::uint8_t kUsesA = 1;
inline constexpr std::uint8_t kUsesB = 2;

// Quarters in StitchCell order: top-left, top-right, bottom-left,
// bottom-right.
struct CellForm {
  std::array<QuarterSource, 4> Quarters;
  std::uint8_t Uses;
};

struct CellCodeRule {
  std::uint16_t Code;
  CellForm Form;            // A not 0, or every A for codes without a second form
  CellForm FormWhenAIsZero;
};

namespace cell_code_detail {
constexpr QuarterSource K = QuarterSource::kKeep;
constexpr QuarterSource A = QuarterSource::kA;
constexpr QuarterSource B = QuarterSource::kB;
constexpr CellForm Form(QuarterSource tl, QuarterSource tr, QuarterSource bl, QuarterSource br,
                        std::uint8_t uses) {
  return CellForm{{tl, tr, bl, br}, uses};
}
constexpr CellCodeRule Rule(std::uint16_t code, CellForm form) { return {code, form, form}; }
constexpr CellCodeRule Rule(std::uint16_t code, CellForm form, CellForm when_a_is_zero) {
  return {code, form, when_a_is_zero};
}
constexpr std::uint8_t AB = kUsesA | kUsesB;
}  // namespace cell_code_detail

// Sorted by code; a code not listed writes nothing and uses no colour.
inline constexpr auto kCellCodes = [] {
  using namespace cell_code_detail;
  const CellForm full_a = Form(A, A, A, A, kUsesA);
  const CellForm full_b = Form(B, B, B, B, kUsesB);
  return std::array{
      Rule(1, full_a, full_b),
      Rule(2, Form(K, K, A, K, kUsesA), Form(K, B, K, K, kUsesB)),
      Rule(3, Form(K, A, A, K, kUsesA), Form(B, K, K, B, kUsesB)),
      Rule(4, Form(A, A, K, A, kUsesA)),
      Rule(17, full_a, full_b),
      Rule(18, Form(K, K, K, A, kUsesA)),
      Rule(20, Form(K, A, A, A, kUsesA)),
      Rule(36, Form(A, K, A, K, kUsesA)),
      Rule(52, Form(K, K, A, A, kUsesA)),
      Rule(256, full_a, full_b),
      Rule(512, Form(K, K, A, K, kUsesA)),
      Rule(516, Form(B, A, B, B, AB)),
      Rule(768, Form(K, A, A, K, kUsesA)),
      Rule(1024, Form(A, K, A, A, kUsesA)),
      Rule(1026, Form(B, A, B, B, AB)),
      Rule(4098, Form(B, K, K, K, kUsesB)),
      Rule(4100, Form(A, A, A, K, kUsesA)),
      Rule(4352, full_a, full_b),
      Rule(4608, Form(K, K, K, A, kUsesA)),
      Rule(4610, Form(A, K, K, B, AB)),
      Rule(4612, Form(A, A, A, B, AB)),
      Rule(5120, Form(K, A, A, A, kUsesA)),
      Rule(5122, Form(B, A, A, A, AB)),
      Rule(5124, Form(B, A, A, A, AB)),
      Rule(8196, Form(K, B, K, B, kUsesB)),
      Rule(9216, Form(A, K, A, K, kUsesA)),
      Rule(12292, Form(B, B, K, K, kUsesB)),
      Rule(13312, Form(K, K, A, A, kUsesA)),
      Rule(13316, Form(B, B, A, A, AB)),
      Rule(64768, Form(A, B, A, A, AB)),
      Rule(65280, Form(A, A, B, A, AB)),
      Rule(65282, Form(K, A, B, K, AB)),
      Rule(65283, Form(B, A, A, B, AB)),
      Rule(65284, Form(A, B, A, A, AB)),
  };
}();

static_assert(std::is_sorted(kCellCodes.begin(), kCellCodes.end(),
                             [](const CellCodeRule& a, const CellCodeRule& b) { return a.Code < b.Code; }));

// For every 16-bit code, 1 + its place in kCellCodes, or 0: the decoder
// looks a code up once per cell.
inline constexpr auto kCellCodeIndex = [] {
  std::array<std::uint8_t, 65536> index{};
  for (std::size_t i = 0; i < kCellCodes.size(); ++i) index[kCellCodes[i].Code] = static_cast<std::uint8_t>(i + 1);
  return index;
}();

// The rule of a code, nullptr for a code the table lacks.
constexpr const CellCodeRule* FindCellCode(std::uint16_t code) {
  const std::uint8_t at = kCellCodeIndex[code];
  return at == 0 ? nullptr : &kCellCodes[at - 1];
}

// A form as masks over the four quarter bytes of a cell read as one
// little-endian 32-bit value (top-left in the low byte): the quarters kept,
// and those that take A and B. The decoder writes a cell with them in a few
// operations whatever the code.
struct QuarterMasks {
  std::uint32_t Keep = 0xFFFFFFFF;
  std::uint32_t A = 0;
  std::uint32_t B = 0;
  std::uint8_t Uses = 0;
};

constexpr QuarterMasks MasksOf(const CellForm& form) {
  QuarterMasks masks{0, 0, 0, form.Uses};
  for (std::size_t q = 0; q < 4; ++q) {
    const std::uint32_t byte = std::uint32_t{0xFF} << (8 * q);
    switch (form.Quarters[q]) {
      case QuarterSource::kKeep:
        masks.Keep |= byte;
        break;
      case QuarterSource::kA:
        masks.A |= byte;
        break;
      case QuarterSource::kB:
        masks.B |= byte;
        break;
    }
  }
  return masks;
}

// By the place in kCellCodeIndex (0: a code the table lacks, which writes
// nothing) and by A: [0] for A not 0, [1] for A = 0.
inline constexpr auto kCellCodeMasks = [] {
  std::array<std::array<QuarterMasks, 2>, kCellCodes.size() + 1> masks{};
  for (std::size_t i = 0; i < kCellCodes.size(); ++i)
    masks[i + 1] = {MasksOf(kCellCodes[i].Form), MasksOf(kCellCodes[i].FormWhenAIsZero)};
  return masks;
}();

}  // namespace ilsoft
