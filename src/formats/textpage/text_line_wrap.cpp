/*
 * Wraps greedily: each pass splits the last output line at the latest blank that fits and leaves
 * the remainder as the new last line. With a limit of 5 and a width of 1 per character, "aa bb cc"
 * becomes "aa bb" and "cc".
 */
#include "formats/textpage/text_line_wrap.h"

namespace {

// Breaks `text` at its last blank whose left part fits; false when none does.
bool BreakAtLastFittingBlank(const std::string& text, float limit, const TextMeasure& measure, std::string& left,
                             std::string& right) {
  for (std::size_t blank = text.rfind(' '); blank != std::string::npos; blank = text.rfind(' ', blank - 1)) {
    std::string candidate = text.substr(0, blank);
    if (measure(candidate) <= limit) {
      left = std::move(candidate);
      right = text.substr(blank + 1);
      return true;
    }
    // At blank 0, blank - 1 would wrap to npos and restart the search from the end, looping
    // forever.
    if (blank == 0) break;
  }
  return false;
}

}  // namespace

std::vector<std::string> WrapTextLine(std::string_view line, float limit, const TextMeasure& measure) {
  std::vector<std::string> lines{std::string(line)};
  if (measure(lines.back()) <= limit) return lines;
  std::string left;
  std::string right;
  while (BreakAtLastFittingBlank(lines.back(), limit, measure, left, right)) {
    lines.back() = std::move(left);
    lines.push_back(std::move(right));
    const std::string& rest = lines.back();
    if (rest.find(' ') == std::string::npos || measure(rest) <= limit) break;
  }
  return lines;
}
