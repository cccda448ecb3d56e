#include "formats/pcstitch/pcstitch_notes.h"

#include <string>

#include "base/text_codec.h"
#include "base/text_fields.h"
#include "base/value_helpers.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The value of the leading hexadecimal digits of at most two characters; 0
// when there are none.
char HexByte(std::string_view digits) {
  int value = 0;
  for (std::size_t i = 0; i < digits.size() && i < 2; ++i) {
    const int digit = HexDigitValue(digits[i]);
    if (digit < 0) break;
    value = value * 16 + digit;
  }
  return static_cast<char>(value);
}

}  // namespace

std::string StripPCStitchRtf(std::string_view notes) {
  if (!notes.starts_with("{\\rtf")) return std::string(notes);
  // The walk goes over the file's own bytes, so that \'hh stands for one
  // byte whatever it is.
  const std::string s = EncodeWindows1252(notes);
  const std::size_t n = s.size();
  std::string out;
  std::size_t i = 0;  // 1-based position of the last character taken
  long depth = 0;
  while (i < n) {
    // Closing braces, line breaks and whatever lies in nested groups.
    char c = 0;
    do {
      if (++i > n) return DecodeWindows1252(out);
      c = s[i - 1];
      if (c == '{') ++depth;
      if (c == '}') --depth;
    } while (c == '}' || depth >= 2 || c == '\r' || c == '\n');

    if (c == '\\' && i < n && s[i] == '\'') {
      out += HexByte(std::string_view(s).substr(i + 1, 2));
      i += 3;
      continue;
    }
    if (c == '\\') {
      // A control word ends at a blank (taken with it), a CR, a "{" (read
      // again) or the end of the notes.
      std::string word;
      while (++i <= n) {
        c = s[i - 1];
        if (c == ' ' || c == '\r' || c == '{') break;
        word += c;
      }
      if (word.ends_with("par")) {
        out += "\r\n";
      } else if (word == "tab") {
        out += ' ';
      }
      if (i <= n && c == '{') --i;
      continue;
    }
    if (c != '{') out += c;
  }
  return DecodeWindows1252(out);
}

std::string FormatPCStitchNoteText(int k, std::string_view text) {
  const std::string without_marks = ReplaceAll("Note:", "", text);
  std::string lines;
  lines.reserve(without_marks.size());
  for (std::size_t i = 0; i < without_marks.size(); ++i) {
    if (without_marks[i] == '\n' && (i == 0 || without_marks[i - 1] != '\r')) lines += '\r';
    lines += without_marks[i];
  }
  return GetText(text_key::kTextBoxHeading, std::to_string(k)) + "\r\n" + TrimLineBreaks(lines);
}
