#pragma once
// Fixed-width text fields and the number and date texts that the readers,
// writers, reports and messages share. Lengths count characters (one byte
// each once written in Windows-1252); fill arguments are character codes
// (48 "0", 32 blank, 0 NUL). Blanks are spaces only.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// The text without blanks at either end (a view into the text).
std::string_view TrimBlanks(std::string_view text);

// Trimmed of blanks, then padded on the right or cut to exactly `length`
// characters; the padding is NUL in mode 1, blanks otherwise.
std::string PadField(std::string_view text, int length, int mode);

// Right-aligned in a field of |length| characters, filled on the left with
// the fill character; a longer text keeps its rightmost characters. A
// negative length asks for upper-case hexadecimal: a negative 16-bit value
// as its four digits, a negative 32-bit one as its eight.
std::string FormatPadded(std::int16_t value, int length, int fill);
std::string FormatPadded(std::int32_t value, int length, int fill);
std::string FormatPadded(double value, int length, int fill);

// Trims blanks at both ends; with `empty_when_nul_first` a text that then
// starts with NUL gives ""; otherwise NULs at both ends are removed and the
// text is cut before its first remaining NUL.
std::string TrimNuls(std::string_view text, bool empty_when_nul_first);

// Exactly `length` characters: with `right_align` filled on the left and the
// rightmost kept, else filled on the right and the leftmost kept.
std::string PadText(std::string_view text, int length, int fill, bool right_align);

// The text without the blanks (spaces) at both ends.
std::string_view TrimBlanks(std::string_view text);

// Trims blanks at both ends, then every CR LF pair at the start and the end.
std::string TrimLineBreaks(std::string_view text);

// The lines of a text, split at its line feeds (one, "", for an empty text).
std::vector<std::string> LinesOf(std::string_view text);

std::string BoolToYesNo(bool value);

// Rounded half away from zero to `decimals` places, "." as decimal point, no
// grouping, trailing zeros dropped ("1.3", "0.13", "-0.13", "1").
std::string FormatRounded(float value, int decimals);

// At most `significant` significant digits as printf's "%.nG" gives them in
// the C locale ("4.07", "1E+20"): "." as decimal point whatever the C
// library's locale, which Qt sets from the environment.
std::string FormatSignificant(double value, int significant);

bool IsWholeNumber(double value);

// True when every character is a digit, a "." (at most one) or a "-" (first
// character only); true for "".
bool IsDecimalText(std::string_view text);

// Between « and » with `guillemets`, else between double quotes.
std::string QuoteText(std::string_view text, bool guillemets);

// The characters with one blank between each two.
std::string SpaceOutLetters(std::string_view text);

// The whole number in decimal without grouping.
std::string FormatCount(std::int64_t value);

// The last-modified time of a file as FormatDateTimeShort gives it; throws
// std::system_error when the file is missing.
std::string FormatFileDate(const std::string& path);

// Local time as "dd/mm/yy hh:nn:ss".
std::string FormatDateTimeShort(std::time_t when);

// 1 + 2 + ... + n, 0 for n <= 0; throws std::overflow_error beyond 32 bits.
std::int32_t SumToN(std::int32_t n);
