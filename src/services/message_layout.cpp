#include "services/message_layout.h"

#include <algorithm>
#include <string_view>

namespace {

// The number of lines between two entries of LineStarts, as the text
// between them has: the line feeds of entries max(first + 1, 2) .. last - 1.
std::int32_t LinesBetween(std::int32_t first, std::int32_t last) {
  return std::max<std::int32_t>(last - std::max(first + 1, 2), 0) + 1;
}

bool Fits(std::int32_t line_count, float line_height) {
  return static_cast<double>(line_count) * line_height <= kMaxMessageTextHeight;
}

// The end of the character starting at `at`: a doubled "&&" or a whole
// UTF-8 sequence (its continuation bytes).
std::size_t MessageCharacterEnd(const std::string& body, std::size_t at) {
  if (body[at] == '&' && at + 1 < body.size() && body[at + 1] == '&') return at + 2;
  std::size_t end = at + 1;
  while (end < body.size() && (static_cast<unsigned char>(body[end]) & 0xC0) == 0x80) ++end;
  return end;
}

// Appends one line of the body, broken where it is wider than max_width.
void BreakOneLine(std::string_view line, float max_width, const MessageTextWidth& width, std::string& out) {
  std::vector<std::size_t> bounds{0};  // where each character starts, and the end
  const std::string text(line);
  while (bounds.back() < text.size()) bounds.push_back(MessageCharacterEnd(text, bounds.back()));
  const std::size_t last = bounds.size() - 1;
  std::size_t start = 0;  // index into bounds
  const auto fits = [&](std::size_t end) {
    return width(ShownAmpersands(text.substr(bounds[start], bounds[end] - bounds[start]))) <= max_width;
  };
  while (!fits(last)) {
    // The most characters that fit, found by doubling steps and then
    // halving, so a very long line costs few measures.
    std::size_t good = start;
    std::size_t step = 1;
    while (good + step < last && fits(good + step)) {
      good += step;
      step *= 2;
    }
    std::size_t bad = std::min(good + step, last);
    while (bad - good > 1) {
      const std::size_t mid = good + (bad - good) / 2;
      (fits(mid) ? good : bad) = mid;
    }
    if (good == start) {
      good = start + 1;
      if (good == last) break;
    }
    // A space that fits, or the one right after what fits, takes the break.
    std::size_t space = bounds[good];
    while (space > bounds[start] && text[space] != ' ') --space;
    if (space > bounds[start]) {
      out.append(text, bounds[start], space - bounds[start]);
      start = static_cast<std::size_t>(std::lower_bound(bounds.begin(), bounds.end(), space + 1) - bounds.begin());
    } else {
      // A path without spaces breaks after its last '/' that fits.
      std::size_t end = good;
      while (end > start + 1 && text[bounds[end] - 1] != '/') --end;
      if (end == start + 1 || text[bounds[end] - 1] != '/') end = good;
      out.append(text, bounds[start], bounds[end] - bounds[start]);
      start = end;
    }
    out += '\n';
  }
  out.append(text, bounds[start], std::string::npos);
}

}  // namespace

std::string BreakLongLines(const std::string& body, float max_width, const MessageTextWidth& width) {
  std::string out;
  out.reserve(body.size());
  std::size_t begin = 0;
  for (;;) {
    const std::size_t feed = body.find('\n', begin);
    const std::string_view line = std::string_view(body).substr(begin, feed == std::string::npos ? feed : feed - begin);
    BreakOneLine(line, max_width, width, out);
    if (feed == std::string::npos) return out;
    out += '\n';
    begin = feed + 1;
  }
}

std::int32_t CountTextLines(const std::string& text) {
  return static_cast<std::int32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

std::string ShownAmpersands(const std::string& doubled) {
  std::string shown;
  shown.reserve(doubled.size());
  for (std::size_t i = 0; i < doubled.size(); ++i) {
    shown += doubled[i];
    if (doubled[i] == '&' && i + 1 < doubled.size() && doubled[i + 1] == '&') ++i;
  }
  return shown;
}

std::string DoubledAmpersands(const std::string& text) {
  std::string doubled;
  doubled.reserve(text.size());
  for (char c : text) {
    doubled += c;
    if (c == '&') doubled += '&';
  }
  return doubled;
}

MessageLines SplitMessageLines(const std::string& message_text, float line_height, float max_width,
                               const MessageTextWidth& width) {
  MessageLines lines;
  lines.MessageBody = DoubledAmpersands(message_text);
  if (width) lines.MessageBody = BreakLongLines(lines.MessageBody, max_width, width);
  lines.LineStarts = {0, 0};
  for (std::size_t i = 0; i < lines.MessageBody.size(); ++i)
    if (lines.MessageBody[i] == '\n') lines.LineStarts.push_back(static_cast<std::int32_t>(i + 1));
  lines.LineStarts.push_back(static_cast<std::int32_t>(lines.MessageBody.size() + 1));
  lines.LineStartCount = static_cast<std::int32_t>(lines.LineStarts.size() - 1);

  const std::int32_t line_count = lines.LineStartCount - 1;
  lines.ScrollBarVisible = !Fits(line_count, line_height);
  std::int32_t max = 1;
  while (!Fits(line_count - max + 1, line_height) && max < line_count) ++max;
  lines.ScrollMax = max;
  lines.FirstLine = 0;
  lines.LastLine = lines.LineStartCount;
  ShowMessageFromLine(lines, line_height);
  return lines;
}

void ShowMessageFromLine(MessageLines& lines, float line_height) {
  const std::int32_t lowest = std::max(lines.FirstLine + 1, 2);
  while (lines.LastLine > lowest && !Fits(LinesBetween(lines.FirstLine, lines.LastLine), line_height))
    --lines.LastLine;
  const std::int32_t s = lines.LineStarts[static_cast<std::size_t>(lines.FirstLine)];
  const std::int32_t e = lines.LineStarts[static_cast<std::size_t>(lines.LastLine)];
  lines.VisibleText = e - s - 1 > 0 ? lines.MessageBody.substr(static_cast<std::size_t>(s),
                                                               static_cast<std::size_t>(e - s - 1))
                                    : std::string();
}

void ScrollMessageTo(MessageLines& lines, std::int32_t value, float line_height) {
  lines.FirstLine = std::clamp<std::int32_t>(value, 0, lines.LineStartCount - 1);
  lines.LastLine = lines.LineStartCount;
  ShowMessageFromLine(lines, line_height);
}
