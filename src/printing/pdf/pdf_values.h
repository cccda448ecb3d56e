#pragma once
// The texts the PDF writer makes of numbers, strings and names, and its unit
// conversions. Every number in a document goes through FormatPdfNumber.
#include <cstdint>
#include <string>
#include <string_view>

// Lengths of the public operations are in one of these units.
enum PdfScaleMode : std::int32_t { kPdfPoints = 0, kPdfInches = 1, kPdfMillimetres = 2, kPdfCentimetres = 3 };

// Readers keep the integer part of a number in 32 bits, so nothing from
// 2^31 on is written.
inline constexpr float kPdfNumberLimit = 2147483648.0f;

// The pi that turns the writer's angles in degrees into radians, to seven
// digits in single precision.
inline constexpr float kPdfPi = 3.141592f;

// At most three decimals, no trailing zeros, "." as decimal point, "-" for a
// negative value even when it rounds to 0. Throws PdfError for NaN, an
// infinity or a magnitude of kPdfNumberLimit or more.
std::string FormatPdfNumber(float value);
// Throws PdfError unless FormatPdfNumber can write the value.
void RequireWritable(float value);

// "\" doubled, then "(" and ")" behind a backslash; nothing else changes.
std::string EscapePdfText(std::string_view text);

// A document-information string: printable ASCII stays a literal "( ... )"
// string; any other text (UTF-8) becomes a UTF-16BE hex string with a
// byte-order mark, which readers show whatever their code page.
std::string PdfInfoString(std::string_view utf8);

// Resource names are written after "/" unquoted: [A-Za-z0-9_]+.
bool IsPdfResourceName(std::string_view name);

// Conversions between a unit and points in 32-bit floats; a mode outside
// 0-3 gives 0.
float UnitsToPoints(float value, std::int32_t scale_mode);
float PointsToUnits(float value, std::int32_t scale_mode);
