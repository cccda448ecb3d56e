#pragma once
// Random letters and digits for the names the program gives its own files
// (hidden temporaries, kept old versions, journals), so that no other file
// has them.
#include <cstddef>
#include <string>

// `count` letters and digits; each process draws its own, a forked copy too.
std::string RandomNameLetters(std::size_t count);
