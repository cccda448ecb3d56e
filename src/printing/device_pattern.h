#pragma once
// The wildcard patterns of the printer margin table: "?" any one character,
// "*" any run of characters (also none), "#" one digit, "[...]" one character
// of a list (ranges as "a-z"), "[!...]" one character not in it; every other
// character matches itself. The pattern must match the whole name.
#include <string>
#include <string_view>

// Whether the UTF-8 name matches the pattern, case counting. The cost grows
// with the product of both lengths at worst, whatever the stars: a pattern
// comes from a file the user may have got from anywhere. An unclosed "[" makes
// the pattern match nothing.
bool MatchesDevicePattern(std::string_view pattern, std::string_view name);

// The name in upper case, character by character (the letters of Windows-1252).
std::string UpperCaseName(std::string_view name);
