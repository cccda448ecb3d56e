/*
 * Pins the colour functions to tables of expected values: channel conversion, contrast, tints,
 * colour modes, blending, averaging and packing. A Color holds red in its lowest byte, then green,
 * then blue. Several functions leave the channels they worked with in the shared state behind
 * ColorScratch, so some tests also check what remains there and depend on the order of their
 * calls.
 */
#include <gtest/gtest.h>

#include <array>

#include "model/color_arithmetic.h"

namespace {

constexpr Color kRed = MakeColor(255, 0, 0);
constexpr Color kGreen = MakeColor(0, 255, 0);
constexpr Color kBlue = MakeColor(0, 0, 255);
constexpr Color Grey(int v) { return MakeColor(v, v, v); }

struct ChannelCase {
  Color color;
  // The position in the array is the channel number passed to ColorChannel. The last value is the
  // level of the black or white that stands out on the colour: 0 on light colours, 255 on dark
  // ones.
  std::array<int, 5> channels;  // Y, Cb, Cr, luminance, contrast level
};

TEST(ColorArithmeticTest, ChannelsRoundHalvesToEvenAndClamp) {
  const ChannelCase cases[] = {
      {kWhite, {255, 128, 128, 255, 0}},
      {kBlack, {0, 128, 128, 0, 255}},
      {kRed, {76, 85, 255, 57, 255}},  // Cr 255.5 rounds to 256, clamped
      {kGreen, {150, 44, 21, 180, 0}},
      {kBlue, {29, 255, 107, 18, 255}},  // Cb 255.5 likewise
      {MakeColor(255, 255, 0), {226, 0, 149, 237, 0}},  // Cb exactly 0.5 rounds to 0
      {MakeColor(128, 64, 32), {79, 101, 163, 76, 255}},
  };
  for (const ChannelCase& c : cases) {
    for (int channel = 0; channel < 5; ++channel) {
      EXPECT_EQ(ColorChannel(channel, RedOf(c.color), GreenOf(c.color), BlueOf(c.color)), c.channels[channel])
          << std::hex << c.color << " channel " << channel;
    }
  }
  // Channel numbers outside 0 to 4 give 0.
  EXPECT_EQ(ColorChannel(5, 10, 20, 30), 0);
  EXPECT_EQ(ColorChannel(-1, 10, 20, 30), 0);
}

TEST(ColorArithmeticTest, SplitColorIgnoresTheTopByte) {
  SplitColor(static_cast<Color>(0xAB123456));
  EXPECT_EQ(ColorScratch().ColorRed, 0x56);
  EXPECT_EQ(ColorScratch().ColorGreen, 0x34);
  EXPECT_EQ(ColorScratch().ColorBlue, 0x12);
}

TEST(ColorArithmeticTest, YCbCrToRgbFloorsAndClamps) {
  struct Case {
    int y, cb, cr;
    Color expected;
  } cases[] = {
      {255, 128, 128, kWhite},
      {0, 128, 128, kBlack},
      {255, 255, 255, MakeColor(255, 120, 255)},
      {0, 0, 0, MakeColor(0, 135, 0)},
      {128, 0, 255, MakeColor(255, 81, 0)},
      {100, 200, 50, MakeColor(0, 130, 227)},
  };
  // The row (100, 200, 50) shows both rules: red comes to about -9.4 and is clamped to 0, while
  // blue comes to about 227.6 and is cut to 227.
  for (const Case& c : cases) EXPECT_EQ(YCbCrToRGB(c.y, c.cb, c.cr), c.expected) << c.y << "," << c.cb << "," << c.cr;
}

TEST(ColorArithmeticTest, RoundTripThroughYCbCrMayLoseOneStep) {
  struct Case {
    Color in, out;
  } cases[] = {
      {kWhite, kWhite}, {kBlack, kBlack}, {kRed, MakeColor(254, 0, 0)}, {kGreen, MakeColor(0, 255, 1)},
      {kBlue, MakeColor(0, 0, 254)}, {MakeColor(128, 64, 32), MakeColor(128, 63, 31)}, {MakeColor(1, 2, 3), MakeColor(0, 2, 3)},
  };
  // Red shows the loss: its channels are 76, 85 and 255, and 76 + 1.402 * 127 is about 254.05,
  // which is cut to 254.
  for (const Case& c : cases) {
    const int r = RedOf(c.in), g = GreenOf(c.in), b = BlueOf(c.in);
    EXPECT_EQ(YCbCrToRGB(ColorChannel(0, r, g, b), ColorChannel(1, r, g, b), ColorChannel(2, r, g, b)), c.out)
        << std::hex << c.in;
  }
}

TEST(ColorArithmeticTest, ContrastChoosesByLuminance) {
  struct Case {
    Color color, expected;
  } cases[] = {{Grey(127), kWhite}, {Grey(128), kBlack}, {kRed, kWhite}, {kGreen, kBlack}, {kBlack, kWhite}, {kWhite, kBlack}};
  for (const Case& c : cases) EXPECT_EQ(ContrastBlackOrWhite(c.color), c.expected) << std::hex << c.color;
  // The result is not needed; the call is made for the channels it leaves behind.
  ContrastBlackOrWhite(MakeColor(1, 2, 3));
  EXPECT_EQ(ColorScratch().ColorRed, 1);
  EXPECT_EQ(ColorScratch().ColorBlue, 3);
}

// The guidelines' ratio: black on white 21, a colour on itself 1, the
// order of the two colours of no weight, green far lighter than blue.
TEST(ColorArithmeticTest, ContrastRatioByRelativeLuminance) {
  EXPECT_NEAR(ContrastRatio(kBlack, kWhite), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(Grey(99), Grey(99)), 1.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(Grey(118), kWhite), 4.54, 0.01);  // the usual mid grey
  EXPECT_DOUBLE_EQ(ContrastRatio(kRed, kWhite), ContrastRatio(kWhite, kRed));
  EXPECT_GT(ContrastRatio(MakeColor(0, 0, 255), kBlack), 2.0);
  // Blue on black has a ratio of about 2.44 and green on black about 15.3, so green clears the
  // bound of 3.5 times blue's ratio, about 8.6.
  EXPECT_GT(ContrastRatio(MakeColor(0, 255, 0), kBlack), 7 * ContrastRatio(MakeColor(0, 0, 255), kBlack) / 2);
}

TEST(ColorArithmeticTest, InvertKeepsTheLow24Bits) {
  EXPECT_EQ(InvertColor(kWhite), kBlack);
  EXPECT_EQ(InvertColor(kRed), MakeColor(0, 255, 255));
  // The top byte is dropped after inverting, which leaves plain white. kNoColor is -1, with all
  // bits set, and so becomes black.
  EXPECT_EQ(InvertColor(static_cast<Color>(0xFF000000)), kWhite);
  EXPECT_EQ(InvertColor(kNoColor), kBlack);
}

TEST(ColorArithmeticTest, TintTable) {
  // Modes 16 to 18 give greys even for coloured input, and 19 gives the same as 3. Mode 5 stands
  // for the numbers without a tint, which give black.
  const std::array<std::int16_t, 10> modes = {0, 1, 2, 3, 4, 16, 17, 18, 19, 5};
  struct Case {
    Color color;
    std::array<Color, 10> expected;
  } cases[] = {
      {kWhite,
       {Grey(229), kWhite, Grey(204), kWhite, Grey(163), Grey(229), kWhite, Grey(204), kWhite, kBlack}},
      {kBlack, {Grey(48), Grey(96), kBlack, Grey(156), kBlack, Grey(48), Grey(96), kBlack, Grey(156), kBlack}},
      {kRed,
       {MakeColor(255, 26, 25), MakeColor(255, 67, 66), MakeColor(239, 0, 0), MakeColor(255, 116, 116),
        MakeColor(225, 0, 0), Grey(102), Grey(143), Grey(61), MakeColor(255, 116, 116), kBlack}},
      {MakeColor(200, 100, 50),
       {MakeColor(211, 111, 61), MakeColor(248, 148, 98), MakeColor(174, 74, 24), MakeColor(255, 178, 128),
        MakeColor(153, 53, 3), Grey(136), Grey(173), Grey(99), MakeColor(255, 178, 128), kBlack}},
  };
  for (const Case& c : cases)
    for (std::size_t i = 0; i < modes.size(); ++i)
      EXPECT_EQ(TintColor(c.color, modes[i]), c.expected[i]) << std::hex << c.color << std::dec << " mode " << modes[i];
  // Covers the whole gap between the two groups of modes.
  for (std::int16_t mode = 5; mode < 16; ++mode) EXPECT_EQ(TintColor(kWhite, mode), kBlack);
}

TEST(ColorArithmeticTest, TintLeavesItsChannelsBehind) {
  TintColor(kRed, kTintGrey);
  // Held by reference, so the checks after the second tint see the new channels.
  const ColorScratchChannels& s = ColorScratch();
  EXPECT_EQ(s.ColorRed, 255);
  EXPECT_EQ(s.ColorY, 76);
  EXPECT_EQ(s.ColorCb, 128);
  EXPECT_EQ(s.ColorCr, 128);
  // Mode 3 leaves the channels of the intermediate (once lightened) colour.
  TintColor(kBlack, kTintMuchLighter);
  // Black lightened once is grey 96, as mode 1 shows in the tint table. The second lightening
  // starts from that grey, so 96 remains here and not the final 156.
  EXPECT_EQ(s.ColorRed, 96);
  EXPECT_EQ(s.ColorY, 96);
}

TEST(ColorArithmeticTest, ColorModes) {
  struct Case {
    Color color;
    std::int16_t mode;
    Color expected;
  } cases[] = {
      {kRed, 0, kRed}, {kRed, 1, kRed}, {kRed, 2, kWhite}, {kRed, 3, Grey(57)},
      {kWhite, 4, MakeColor(255, 255, 230)}, {kBlack, 4, MakeColor(32, 0, 0)},
      {kWhite, 5, MakeColor(255, 240, 128)}, {kRed, 5, MakeColor(57, 54, 28)},
      {kRed, 6, kBlack}, {kRed, -1, kBlack},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyColorMode(c.color, c.mode), c.expected) << c.mode;
  // Mode 0 returns its input without splitting it, so the red of 0 set here survives. Mode 1
  // returns the same colour but does split it, which leaves 255.
  SplitColor(kBlack);
  ApplyColorMode(kWhite, 0);
  EXPECT_EQ(ColorScratch().ColorRed, 0);
  ApplyColorMode(kWhite, 1);
  EXPECT_EQ(ColorScratch().ColorRed, 255);
}

TEST(ColorArithmeticTest, BlendTable) {
  struct Case {
    Color color1, color2;
    // The share of the second colour in sixteenths. The results fit a mix of Y, Cb and Cr, not of
    // red, green and blue: red and blue at weight 4 give about 64, 127 and 218, and 64 + 1.402 *
    // 90 is cut to 190.
    std::int16_t weight;
    Color expected;
  } cases[] = {
      {kBlack, kWhite, 8, Grey(127)},
      {kRed, kBlue, 4, MakeColor(190, 0, 62)},
      {MakeColor(200, 100, 50), kWhite, 14, MakeColor(246, 235, 227)},
      {MakeColor(10, 20, 30), kBlack, 1, MakeColor(7, 18, 26)},
      // The ends return the inputs bit for bit, top byte included.
      {kRed, kBlue, 0, kRed},
      {kRed, kBlue, 16, kBlue},
      {kNoColor, kBlue, 0, kNoColor},
  };
  // Weights 0 and 16 need the exact input back, since a trip through the channels would turn red
  // 255 into 254.
  for (const Case& c : cases)
    EXPECT_EQ(BlendColors(c.color1, c.color2, c.weight), c.expected) << std::hex << c.color1 << " " << c.color2;
}

TEST(ColorArithmeticTest, AverageBlockMixesRunningHalves) {
  auto uniform = [](Color color) { return [color](int, int) { return color; }; };
  // A uniform block can come out one step darker: 255 gives 254 and 3 gives 2, while 0 stays 0.
  EXPECT_EQ(AverageBlockColor(uniform(kWhite)), Grey(254));
  EXPECT_EQ(AverageBlockColor(uniform(Grey(3))), Grey(2));
  EXPECT_EQ(AverageBlockColor(uniform(kBlack)), kBlack);
  // An unreadable pixel (-1) mixes as white.
  EXPECT_EQ(AverageBlockColor(uniform(kNoColor)), Grey(254));
  // Columns are the outer loop: the last column carries the weight.
  EXPECT_EQ(AverageBlockColor([](int x, int) { return x == 7 ? kWhite : kBlack; }), Grey(254));
  // Here white comes once per column, after seven black pixels that fade the earlier white almost
  // to nothing. The last pixel read is white and counts for half, hence 128.
  EXPECT_EQ(AverageBlockColor([](int, int y) { return y == 7 ? kWhite : kBlack; }), Grey(128));
}

TEST(ColorArithmeticTest, PCStitchPackingIsExact) {
  EXPECT_EQ(PackPCStitchColor(kRed), 0xFFFFu);
  EXPECT_EQ(PackPCStitchColor(kWhite), 0xFFFFFFFFu);
  // The low 24 bits move up one byte and the lowest byte becomes 0xFF, so the 0x7F on top is lost.
  // Colours with an empty top byte therefore survive the round trip below unchanged.
  EXPECT_EQ(PackPCStitchColor(static_cast<Color>(0x7F123456)), 0x123456FFu);
  for (Color c : {kRed, kWhite, kBlack, MakeColor(1, 2, 3), kBlue})
    EXPECT_EQ(UnpackPCStitchColor(PackPCStitchColor(c)), c);
}

}  // namespace
