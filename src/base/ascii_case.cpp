/*
 * Copies text with ASCII letters mapped to one case, and compares two texts through the same
 * folding without building copies.
 */
#include "base/ascii_case.h"

#include <algorithm>

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool LessWithoutCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
    // Compared as unsigned, so that UTF-8 bytes from 0x80 up sort after ASCII even where char is
    // signed.
    return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
  });
}
