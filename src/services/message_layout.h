#pragma once
// How the message dialog splits a message into lines and picks the lines it
// shows: a text taller than 6000 twips shows through a scroll bar, each
// position showing as many whole lines as fit. A text is as tall as its
// lines times the height of one line. Positions are 32-bit, so a message of
// any length shows and scrolls.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr float kMaxMessageTextHeight = 6000;  // twips

struct MessageLines {
  // The text with every "&" doubled, as labels show it literally.
  std::string MessageBody;
  // Entries 0 and 1 are 0; entry k >= 2 is the 1-based position of the
  // (k-1)-th line feed; the last entry, LineStartCount, is the length + 1.
  std::vector<std::int32_t> LineStarts;
  std::int32_t LineStartCount = 1;
  // The lines shown: after position LineStarts[FirstLine] up to the line
  // feed at LineStarts[LastLine].
  std::int32_t FirstLine = 0;
  std::int32_t LastLine = 0;
  bool ScrollBarVisible = false;
  std::int32_t ScrollMax = 1;  // the first line from which the rest fits
  std::string VisibleText;     // a part of MessageBody
};

// The width of a piece of text as the dialog shows it, in twips.
using MessageTextWidth = std::function<float(const std::string&)>;

// Breaks each line of a message body (its "&" doubled) that is wider than
// max_width, so that a long file name cannot push the text off the screen:
// at the last space that fits, which the break replaces, else after the
// last '/' that fits (a path), else after the last whole character that
// fits. A UTF-8 sequence and a doubled "&&" are
// one character; a line keeps one character at least. Lines that fit stay
// as they are. `width` is given the text as shown ("&&" as "&").
std::string BreakLongLines(const std::string& body, float max_width, const MessageTextWidth& width);

// Builds the body, the line starts, the scroll range and the first text
// shown, for lines of line_height twips. With a `width`, lines wider than
// max_width are broken first.
MessageLines SplitMessageLines(const std::string& message_text, float line_height, float max_width = 0,
                               const MessageTextWidth& width = {});

// Shows the lines from FirstLine on: LastLine drops until they fit (one
// line at least).
void ShowMessageFromLine(MessageLines& lines, float line_height);

// The scroll bar moved to `value`: the lines from there on.
void ScrollMessageTo(MessageLines& lines, std::int32_t value, float line_height);

// The number of lines of a text (line feeds + 1).
std::int32_t CountTextLines(const std::string& text);

// A text with "&&" shown as "&": what a label with literal ampersands shows.
std::string ShownAmpersands(const std::string& doubled);
// The text with every "&" doubled, as a label shows it literally.
std::string DoubledAmpersands(const std::string& text);
