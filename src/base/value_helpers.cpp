/*
 * Both functions build a new string piece by piece and leave their input untouched.
 */
#include "base/value_helpers.h"

#include "base/utf8_characters.h"

std::string ToTitleCase(std::string_view text) {
  std::string out;
  bool start = true;
  for (std::string_view c : SplitCharacters(text)) {
    out += start ? UpperCharacter(LowerCharacter(c)) : LowerCharacter(c);
    start = c == " " || c == "-" || c == "." || c == "'";
  }
  return out;
}

std::string ReplaceAll(std::string_view find, std::string_view replacement, std::string_view text) {
  if (find.empty()) return std::string(text);
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(find); at != std::string_view::npos; at = text.find(find, from)) {
    out.append(text, from, at - from);
    out += replacement;
    // Stepping past the whole match keeps matches from overlapping: "aa" in "aaa" is replaced
    // once, and the last append copies the third "a".
    from = at + find.size();
  }
  out.append(text, from);
  return out;
}
