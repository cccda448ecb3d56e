#include "model/copyright_line.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "base/value_helpers.h"
#include "model/pattern_model.h"

namespace {

constexpr std::string_view kCopyrightSign = "\u00A9";

bool IsFourDigits(std::string_view s) {
  return s.size() == 4 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string CopyrightLine(std::string_view author, std::string_view copyright) {
  std::string s(copyright.empty() ? author : copyright);
  if (IsFourDigits(s)) s += " " + std::string(author);
  if (s.empty()) return s;

  if (ToUpperAscii(s).starts_with("OPYRIGHT")) s = "C" + s;
  s = ReplaceAll("&", "&&", s);
  s = ReplaceAll("(c)", kCopyrightSign, s);
  s = ReplaceAll("(C)", kCopyrightSign, s);
  // Stays empty when a sign is present, so none is added twice.
  const std::string prefix = s.find(kCopyrightSign) == std::string::npos ? "\u00A9 " : "";
  const std::size_t word = ToUpperAscii(s).find("COPYRIGHT");
  if (word == std::string::npos) {
    s = "Copyright " + prefix + s;
  } else if (word == 0 && !prefix.empty()) {
    // Case-sensitive: "COPYRIGHT 2005" stays as it is.
    s = ReplaceAll("Copyright ", "Copyright " + prefix, s);
  }
  s = ReplaceAll(kCopyrightSign, "\u00A9 ", s);
  s = ReplaceAll("\u00A9  ", "\u00A9 ", s);
  s = ReplaceAll("\u00A9 Copyright", "Copyright \u00A9", s);
  return s;
}

std::string CopyrightLine(const PatternModel& pattern) {
  const std::string& author = pattern.PatternAuthor.empty() ? pattern.LibraryAuthor : pattern.PatternAuthor;
  const std::string& copyright =
      pattern.PatternCopyright.empty() ? pattern.LibraryCopyright : pattern.PatternCopyright;
  return CopyrightLine(author, copyright);
}

void TakeLibraryTexts(PatternModel& pattern) {
  if (pattern.PatternAuthor.empty()) pattern.PatternAuthor = pattern.LibraryAuthor;
  if (pattern.PatternCopyright.empty()) pattern.PatternCopyright = pattern.LibraryCopyright;
}
