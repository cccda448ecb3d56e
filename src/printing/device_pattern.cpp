#include "printing/device_pattern.h"

#include <cstddef>
#include <vector>

#include "base/utf8_characters.h"

namespace {

using Characters = std::vector<std::string_view>;

bool IsDigit(std::string_view c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

// Compares characters by their UTF-8 bytes: lexicographic byte order is code
// point order, which is what a range means.
bool InRange(std::string_view c, std::string_view low, std::string_view high) {
  return low <= c && c <= high;
}

// The list starting at pattern[open] ("["); sets `close` to its "]". False when
// the list is not closed.
bool FindListEnd(const Characters& pattern, std::size_t open, std::size_t& close) {
  std::size_t i = open + 1;
  if (i < pattern.size() && pattern[i] == "!") ++i;
  for (; i < pattern.size(); ++i) {
    if (pattern[i] == "]") {
      close = i;
      return true;
    }
  }
  return false;
}

bool ListMatches(const Characters& pattern, std::size_t open, std::size_t close, std::string_view c) {
  std::size_t i = open + 1;
  const bool negated = i < close && pattern[i] == "!";
  if (negated) ++i;
  bool found = false;
  while (i < close) {
    if (i + 2 < close && pattern[i + 1] == "-") {
      if (InRange(c, pattern[i], pattern[i + 2])) found = true;
      i += 3;
    } else {
      if (pattern[i] == c) found = true;
      ++i;
    }
  }
  return found != negated;
}

// One pattern element: its first and past-the-end character in the pattern.
struct Element {
  std::size_t first = 0;
  std::size_t end = 0;
  bool star = false;
};

}  // namespace

bool MatchesDevicePattern(std::string_view pattern_text, std::string_view name_text) {
  const Characters pattern = SplitCharacters(pattern_text);
  const Characters name = SplitCharacters(name_text);

  std::vector<Element> elements;
  for (std::size_t i = 0; i < pattern.size();) {
    Element e{i, i + 1, pattern[i] == "*"};
    if (pattern[i] == "[") {
      std::size_t close = 0;
      if (!FindListEnd(pattern, i, close)) return false;
      e.end = close + 1;
    }
    elements.push_back(e);
    i = e.end;
  }

  auto matches_one = [&](const Element& e, std::string_view c) {
    const std::string_view p = pattern[e.first];
    if (p == "?") return true;
    if (p == "#") return IsDigit(c);
    if (p == "[") return ListMatches(pattern, e.first, e.end - 1, c);
    return p == c;
  };

  // Classic star matching with one resume point: on a mismatch only the last
  // star takes one more character. Every step either advances the name or
  // moves the resume point, so the cost is bounded by the product of lengths.
  std::size_t p = 0, n = 0;
  std::size_t star_p = elements.size(), star_n = 0;
  while (n < name.size()) {
    if (p < elements.size() && elements[p].star) {
      star_p = p++;
      star_n = n;
    } else if (p < elements.size() && matches_one(elements[p], name[n])) {
      ++p;
      ++n;
    } else if (star_p < elements.size()) {
      p = star_p + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < elements.size() && elements[p].star) ++p;
  return p == elements.size();
}

std::string UpperCaseName(std::string_view name) {
  std::string upper;
  upper.reserve(name.size());
  for (std::string_view c : SplitCharacters(name)) upper += UpperCharacter(c);
  return upper;
}
