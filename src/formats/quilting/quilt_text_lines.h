#pragma once
// What the line-oriented quilting readers share: the line patterns they test
// with, case-blind keyword tests, blank trimming and the joining of note
// lines.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// True when the whole text matches the pattern: "#" stands for one decimal
// digit, "*" for any run of characters (none included), every other
// character for itself. Linear in the text for the patterns used here.
bool MatchesLinePattern(std::string_view text, std::string_view pattern);

// Reads the whole text as values.size() fields of the form [-]digits.ddd
// with exactly `decimals` digits after the point (at most 15 digits in all),
// separated by single blanks: the usual form of the inch lines, which
// matches "*.###" field by field. False for any other text, which then goes
// the general way; the values are those NumberAtStart gives the fields.
bool ReadFixedDecimalFields(std::string_view text, int decimals, std::span<double> values);

// Case-blind tests against an upper-case keyword (ASCII letters only);
// inline, as each line meets several of them.
inline bool StartsWithKeyword(std::string_view text, std::string_view keyword) {
  if (text.size() < keyword.size()) return false;
  for (std::size_t i = 0; i < keyword.size(); ++i) {
    const char c = text[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != keyword[i]) return false;
  }
  return true;
}
inline bool EqualsKeyword(std::string_view text, std::string_view keyword) {
  return text.size() == keyword.size() && StartsWithKeyword(text, keyword);
}

// Without the blanks (spaces) at the start or the end.
std::string_view TrimLeadingBlanks(std::string_view text);
std::string_view TrimTrailingBlanks(std::string_view text);

// Appends a note line the way sentences run on: after CR LF when the notes
// end with ".", else after one blank.
void AppendRunningNote(std::string& notes, std::string_view line);

// Appends CR LF and the line.
void AppendNoteLine(std::string& notes, std::string_view line);
