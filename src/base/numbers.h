#pragma once
// The program's one rounding rule and its one reading of numbers in texts.
#include <cstdint>
#include <string_view>

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
std::int64_t RoundHalfEven(double value);

// The decimal number at the start of a text, 0 when there is none: leading
// blanks and tabs are skipped, then an optional sign, digits, an optional
// fraction and an optional exponent ("12abc" -> 12, " -3.5e2x" -> -350,
// "x1" -> 0). "&H" and "&O" introduce hexadecimal and octal integers.
double NumberAtStart(std::string_view text);

// NumberAtStart rounded halves to even; 0 when it lies beyond 64 bits.
std::int64_t IntegerAtStart(std::string_view text);
