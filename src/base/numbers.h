#pragma once
// The program's one rounding rule and its one reading of numbers in texts.
#include <cmath>
#include <cstdint>
#include <string_view>

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Inline, as readers round every coordinate: rint rounds in the default
// mode, halves to even, and compiles to a few instructions.
inline std::int64_t RoundHalfEven(double value) { return static_cast<std::int64_t>(std::rint(value)); }

// The decimal number at the start of a text, 0 when there is none: leading
// blanks and tabs are skipped, then an optional sign, digits, an optional
// fraction and an optional exponent ("12abc" -> 12, " -3.5e2x" -> -350,
// "x1" -> 0). "&H" and "&O" introduce hexadecimal and octal integers.
double NumberAtStart(std::string_view text);

// NumberAtStart rounded halves to even; 0 when it lies beyond 64 bits.
std::int64_t IntegerAtStart(std::string_view text);

// Rounded halves to even into a 16-bit number, as files store it; throws
// std::overflow_error when the result does not fit (or is not a number).
std::int16_t RoundToInt16(double value);
