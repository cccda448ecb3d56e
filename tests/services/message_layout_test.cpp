/*
 * Checks how a message text becomes lines on screen and how it scrolls, and then the frame order
 * and timing of an animation. SplitMessageLines turns a text into a MessageLines value holding the
 * body, its line positions, the scroll range and the part now visible; ScrollMessageTo then
 * changes that same value for a new position. Both calls get the same line height in each test,
 * since it decides how many lines fit. When a width and a measuring function are passed too, long
 * lines are broken before they are counted. The tests share no state and can run in any order.
 */
#include "services/message_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/about_animation.h"

namespace {

// 30 * 195 = 5850 fits, while a 31st line would need 6045.
constexpr float kLineHeight = 195;  // 30 lines fit in 6000 twips

// No feed follows the last line, so the result for a smaller count is an exact prefix of the
// result for a larger one.
std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
  return text;
}

TEST(MessageLines, LineStartsOfAShortText) {
  const MessageLines lines = SplitMessageLines("Black & White\nsecond", kLineHeight);
  EXPECT_EQ(lines.MessageBody, "Black && White\nsecond");
  // After the leading 0, the entries are 1-based feed positions, closed by the body's length plus
  // one: "Black && White" has 14 characters, so its feed is at 15, and the 21-character body ends
  // the list with 22. The doubled ampersand counts as two.
  EXPECT_EQ(lines.LineStarts, (std::vector<std::int32_t>{0, 0, 15, 22}));
  EXPECT_EQ(lines.LineStartCount, 3);
  EXPECT_FALSE(lines.ScrollBarVisible);
  EXPECT_EQ(lines.VisibleText, "Black && White\nsecond");
  EXPECT_EQ(ShownAmpersands(lines.VisibleText), "Black & White\nsecond");
}

TEST(MessageLines, ATallTextScrollsAndEachPositionFits) {
  MessageLines lines = SplitMessageLines(NumberedLines(40), kLineHeight);
  EXPECT_TRUE(lines.ScrollBarVisible);
  EXPECT_EQ(lines.ScrollMax, 11);
  EXPECT_EQ(CountTextLines(lines.VisibleText), 30);
  EXPECT_EQ(lines.VisibleText.substr(0, 7), "line 1\n");
  for (int value = 1; value <= lines.ScrollMax; ++value) {
    ScrollMessageTo(lines, value, kLineHeight);
    EXPECT_LE(CountTextLines(lines.VisibleText) * kLineHeight, 6000) << value;
  }
  ScrollMessageTo(lines, lines.ScrollMax, kLineHeight);
  EXPECT_EQ(lines.VisibleText, NumberedLines(40).substr(NumberedLines(10).size() + 1));
  ScrollMessageTo(lines, 5, kLineHeight);
  EXPECT_EQ(CountTextLines(lines.VisibleText), 30);
  EXPECT_EQ(lines.VisibleText.substr(0, 7), "line 5\n");
  EXPECT_EQ(lines.VisibleText.substr(lines.VisibleText.size() - 7), "line 34");
}

TEST(MessageLines, AMessageBeyondSixteenBitPositionsScrollsToItsEnd) {
  const std::string text = NumberedLines(9000) + "\n" + std::string(200, 'x');
  // Keeps the text well past 65535, the largest unsigned 16-bit value, so a position stored that
  // narrowly would wrap.
  ASSERT_GT(text.size(), 70000u);
  MessageLines lines = SplitMessageLines(text, kLineHeight);
  EXPECT_EQ(lines.LineStarts.back(), static_cast<std::int32_t>(text.size() + 1));
  ScrollMessageTo(lines, lines.ScrollMax, kLineHeight);
  EXPECT_EQ(CountTextLines(lines.VisibleText), 30);
  EXPECT_EQ(lines.VisibleText.substr(lines.VisibleText.size() - 200), std::string(200, 'x'));
}

TEST(MessageLines, ALineTallerThanTheAreaStillShows) {
  // A 7000-twip line exceeds the 6000 available, so zero lines fit by division, yet one must still
  // be shown.
  MessageLines lines = SplitMessageLines("one\ntwo", 7000);
  EXPECT_EQ(lines.VisibleText, "one");
  ScrollMessageTo(lines, lines.ScrollMax, 7000);
  EXPECT_EQ(lines.VisibleText, "two");
}

// 100 twips a character as shown: "&&" shows as one "&", a UTF-8
// sequence as one character.
float HundredTwipsACharacter(const std::string& shown) {
  float width = 0;
  // UTF-8 continuation bytes have the top bits 10 and add no width. Ampersands are counted singly
  // here, so a pair must already be reduced to one before measuring.
  for (char c : shown)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) width += 100;
  return width;
}

TEST(MessageLines, ALineWiderThanTheScreenBreaksAtASpaceElseAfterAWholeCharacter) {
  struct Case {
    const char* name;
    std::string body;
    float max_width;
    std::string broken;
  };
  // A space at a break is dropped, but a slash stays at the end of its line. With 600 twips,
  // "/aa/bb" fits from the path, so the break falls after "/aa/".
  const Case cases[] = {
      {"a short text stays as it is", "Black && White\nsecond", 2000, "Black && White\nsecond"},
      {"at the last space that fits", "the file exists already", 1000, "the file\nexists\nalready"},
      {"at the space right after what fits", "abcd efgh", 400, "abcd\nefgh"},
      {"lines that fit keep their feeds", "one\ntwo words here", 500, "one\ntwo\nwords\nhere"},
      {"one long word of multi-byte characters", "\xE7\xB9\x8D\xE7\xB9\x8D\xC3\xA9\xF0\x9F\x98\x80\xE7\xB9\x8D", 200,
       "\xE7\xB9\x8D\xE7\xB9\x8D\n\xC3\xA9\xF0\x9F\x98\x80\n\xE7\xB9\x8D"},
      {"never between a doubled ampersand", "a&&b&&c", 200, "a&&\nb&&\nc"},
      {"a long name and then words", "aaaaaaa.xsd is", 500, "aaaaa\naa.xs\nd is"},
      {"a path after its last slash that fits", "/aa/bbbb/cc", 600, "/aa/\nbbbb/\ncc"},
      {"a slash at the start of a line is no break", "/abcdefgh", 400, "/abc\ndefg\nh"},
      {"a character wider than the screen keeps its line", "\xE7\xB9\x8D\nab", 50, "\xE7\xB9\x8D\na\nb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BreakLongLines(c.body, c.max_width, HundredTwipsACharacter), c.broken) << c.name;
  }
}

TEST(MessageLines, ABrokenTextCountsItsLinesAndScrollsWhenTooTall) {
  const MessageLines short_text = SplitMessageLines("Done.", kLineHeight, 20000, HundredTwipsACharacter);
  EXPECT_EQ(short_text.MessageBody, "Done.");
  EXPECT_EQ(short_text.LineStartCount, 2);

  const MessageLines broken = SplitMessageLines("R&D " + std::string(100, 'x'), kLineHeight, 500, HundredTwipsACharacter);
  EXPECT_EQ(broken.MessageBody.substr(0, 6), "R&&D\nx");
  // The count is one more than the number of lines: "R&&D" plus 100 / 5 = 20 rows of x gives 21.
  EXPECT_EQ(broken.LineStartCount - 1, 21);
  EXPECT_FALSE(broken.ScrollBarVisible);

  MessageLines tall = SplitMessageLines(std::string(400, 'x'), kLineHeight, 500, HundredTwipsACharacter);
  EXPECT_TRUE(tall.ScrollBarVisible);
  EXPECT_EQ(CountTextLines(tall.VisibleText), 30);
  ScrollMessageTo(tall, tall.ScrollMax, kLineHeight);
  EXPECT_EQ(tall.VisibleText.substr(tall.VisibleText.size() - 6), "\nxxxxx");
}

TEST(AboutAnimation, FrameOrderAndTimes) {
  std::vector<int> frames;
  std::vector<int> times;
  int frame = 1;
  for (int step = 0; step < 18; ++step) {
    frame = NextAnimationFrame(frame);
    frames.push_back(frame);
    // The interval is asked for the frame just entered, so the first time belongs to frame 2 and
    // the 1000 to frame 1, after the wrap from 17.
    times.push_back(AnimationFrameInterval(frame));
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 1, 2}));
  EXPECT_EQ(times, (std::vector<int>{50, 50, 700, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
                                     1000, 50}));
  EXPECT_EQ(AnimationStripLeft(1), 0);
  EXPECT_EQ(AnimationStripLeft(17), -16 * 1245);
}

}  // namespace
