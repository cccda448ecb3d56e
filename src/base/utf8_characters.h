#pragma once
// Character-wise work on UTF-8 texts, for the helpers that count, pad or
// change the case of characters: a character is one code point, which is one
// byte once the text is written in Windows-1252.
#include <string>
#include <string_view>
#include <vector>

// The characters of a text; a malformed byte stands alone.
std::vector<std::string_view> SplitCharacters(std::string_view utf8);

// Lower and upper case of one character for the letters of Windows-1252
// (ASCII, Latin-1 and the pairs Š/š, Œ/œ, Ž/ž, Ÿ/ÿ); others unchanged.
std::string LowerCharacter(std::string_view character);
std::string UpperCharacter(std::string_view character);

// The longest start of a text that takes at most max_bytes bytes and ends
// where a character ends: a file name cut to fit the system's limit keeps
// no half character.
std::string_view CutAtCharacter(std::string_view utf8, std::size_t max_bytes);
