#pragma once
// Random letters and digits for the names the program gives its own files
// (hidden temporaries, kept old versions, journals), so that no other file
// has them.
#include <cstddef>
#include <string>
#include <string_view>

// `count` letters and digits; each process draws its own, a forked copy too.
std::string RandomNameLetters(std::size_t count);

// Whether the name is `prefix`, `count` letters or digits, then `suffix`:
// a name drawn with those letters.
bool IsNameWithRandomLetters(std::string_view name, std::string_view prefix, std::size_t count,
                             std::string_view suffix);
