/*
 * Compares a file's opening bytes with a wildcard pattern and reads the version digit from them.
 */
#include "formats/pcstitch/pcstitch_head.h"

bool MatchesPCStitchHead(std::string_view bytes, std::string_view pattern) {
  // A "?" never stands for a missing byte, so unequal lengths fail at once.
  if (bytes.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (pattern[i] != '?' && pattern[i] != bytes[i]) return false;
  }
  return true;
}

int PCStitchHeadVersion(std::string_view head) {
  if (head.size() < 10) return 0;
  const char c = head[9];
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}
