#pragma once
// Numbers of WinStitch files narrowed to the model's fields: each is checked
// before it is narrowed, and a value the field cannot take throws
// FieldError, which fails the read.
#include <cstdint>

namespace winstitch {

// Rounded, halves to even.
std::int16_t RoundedInt16(double value);
std::int32_t RoundedInt32(double value);

// Cells (with halves) to half cells.
std::int16_t HalfCells(double cells);

// A palette index 0..255.
std::uint8_t PaletteIndex(std::int64_t index);

}  // namespace winstitch
