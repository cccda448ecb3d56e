#pragma once
// Calendar dates as day numbers, and numeric versions as the dotted text
// shown to the user.
#include <cstdint>
#include <string>

// The Julian day number of a Gregorian date (2000-01-01 is 2451545); only the
// order of day numbers matters to callers.
std::int32_t DateToDayNumber(int year, int month, int day);

// Two decimal digits each for minor and patch: 10700 is "1.07.00", 100102
// "10.01.02"; a number of other than 5 or 6 digits gives "".
std::string FormatVersionNumber(std::int32_t version);
