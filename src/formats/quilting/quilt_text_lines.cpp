#include "formats/quilting/quilt_text_lines.h"

#include <cstddef>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool CharMatches(char c, char wanted) { return wanted == '#' ? IsDigit(c) : c == wanted; }

}  // namespace

bool MatchesLinePattern(std::string_view text, std::string_view pattern) {
  // Greedy matching that goes back only to the last "*": a later "*" can
  // always absorb what an earlier one would have, so this finds a match
  // whenever one exists, without trying every split.
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t t = 0;
  std::size_t p = 0;
  std::size_t star = kNone;
  std::size_t resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && CharMatches(text[t], pattern[p])) {
      ++t;
      ++p;
    } else if (star != kNone) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool StartsWithKeyword(std::string_view text, std::string_view keyword) {
  if (text.size() < keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i)
    if (UpperAscii(text[i]) != keyword[i]) return false;
  return true;
}

bool EqualsKeyword(std::string_view text, std::string_view keyword) {
  return text.size() == keyword.size() && StartsWithKeyword(text, keyword);
}

std::string_view TrimLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

void AppendRunningNote(std::string& notes, std::string_view line) {
  notes += !notes.empty() && notes.back() == '.' ? "\r\n" : " ";
  notes += line;
}

void AppendNoteLine(std::string& notes, std::string_view line) {
  notes += "\r\n";
  notes += line;
}
