#pragma once
// Case changes of ASCII letters only: extensions, masks and keys are ASCII,
// and the other bytes of a UTF-8 name must pass through unchanged.
#include <string>
#include <string_view>

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);

// Ascending without regard to case, as a sorted list box orders its items:
// character by character with ASCII letters folded to lower case.
bool LessWithoutCase(std::string_view a, std::string_view b);
