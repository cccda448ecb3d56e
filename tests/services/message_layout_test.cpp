#include "services/message_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/about_animation.h"

namespace {

constexpr float kLineHeight = 195;  // 30 lines fit in 6000 twips

std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
  return text;
}

TEST(MessageLines, LineStartsOfAShortText) {
  const MessageLines lines = SplitMessageLines("Black & White\nsecond", kLineHeight);
  EXPECT_EQ(lines.MessageBody, "Black && White\nsecond");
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
  ASSERT_GT(text.size(), 70000u);
  MessageLines lines = SplitMessageLines(text, kLineHeight);
  EXPECT_EQ(lines.LineStarts.back(), static_cast<std::int32_t>(text.size() + 1));
  ScrollMessageTo(lines, lines.ScrollMax, kLineHeight);
  EXPECT_EQ(CountTextLines(lines.VisibleText), 30);
  EXPECT_EQ(lines.VisibleText.substr(lines.VisibleText.size() - 200), std::string(200, 'x'));
}

TEST(MessageLines, ALineTallerThanTheAreaStillShows) {
  MessageLines lines = SplitMessageLines("one\ntwo", 7000);
  EXPECT_EQ(lines.VisibleText, "one");
  ScrollMessageTo(lines, lines.ScrollMax, 7000);
  EXPECT_EQ(lines.VisibleText, "two");
}

TEST(AboutAnimation, FrameOrderAndTimes) {
  std::vector<int> frames;
  std::vector<int> times;
  int frame = 1;
  for (int step = 0; step < 18; ++step) {
    frame = NextAnimationFrame(frame);
    frames.push_back(frame);
    times.push_back(AnimationFrameInterval(frame));
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 1, 2}));
  EXPECT_EQ(times, (std::vector<int>{50, 50, 700, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
                                     1000, 50}));
  EXPECT_EQ(AnimationStripLeft(1), 0);
  EXPECT_EQ(AnimationStripLeft(17), -16 * 1245);
}

}  // namespace
