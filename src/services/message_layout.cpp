#include "services/message_layout.h"

#include <algorithm>

namespace {

// The number of lines between two entries of LineStarts, as the text
// between them has: the line feeds of entries max(first + 1, 2) .. last - 1.
std::int32_t LinesBetween(std::int32_t first, std::int32_t last) {
  return std::max<std::int32_t>(last - std::max(first + 1, 2), 0) + 1;
}

bool Fits(std::int32_t line_count, float line_height) {
  return static_cast<double>(line_count) * line_height <= kMaxMessageTextHeight;
}

}  // namespace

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

MessageLines SplitMessageLines(const std::string& message_text, float line_height) {
  MessageLines lines;
  for (char c : message_text) {
    lines.MessageBody += c;
    if (c == '&') lines.MessageBody += '&';
  }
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
