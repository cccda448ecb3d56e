#include "formats/quilting/quilt_text_lines.h"

#include <cstddef>
#include <cstdint>

namespace {

bool IsLineDigit(char c) { return c >= '0' && c <= '9'; }

bool CharMatches(char c, char wanted) { return wanted == '#' ? IsLineDigit(c) : c == wanted; }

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

bool ReadFixedDecimalFields(std::string_view text, int decimals, std::span<double> values) {
  static constexpr double kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (decimals < 1 || decimals > 6) return false;
  std::size_t i = 0;
  for (std::size_t field = 0; field < values.size(); ++field) {
    if (field > 0) {
      if (i >= text.size() || text[i] != ' ') return false;
      ++i;
    }
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    // An integer of at most 15 digits divided by an exact power of ten is
    // the nearest double to the decimal, as NumberAtStart reads it.
    std::uint64_t digits = 0;
    int count = 0;
    for (; i < text.size() && IsLineDigit(text[i]); ++i, ++count) digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (i >= text.size() || text[i] != '.') return false;
    ++i;
    for (int d = 0; d < decimals; ++d, ++i, ++count) {
      if (i >= text.size() || !IsLineDigit(text[i])) return false;
      digits = digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    if (count > 15) return false;
    const double value = static_cast<double>(digits) / kPowersOfTen[decimals];
    values[field] = negative ? -value : value;
  }
  return i == text.size();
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
