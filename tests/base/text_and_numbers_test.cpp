/*
 * Checks the conversion between UTF-8 and Windows-1252, then the rounding of halves and the
 * reading of a number from the start of a text. The number tests compare exact doubles where a
 * drift in the last place could change a later rounding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/numbers.h"
#include "base/text_codec.h"

namespace {

TEST(TextCodec, RoundTripsEveryDefinedByte) {
  std::string all;
  // Takes in the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), so these
  // must survive the round trip too.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(all)), all);
}

TEST(TextCodec, MapsTheSpecialRangeAndReplacesTheRest) {
  struct Case {
    std::string utf8;
    std::string cp1252;
  } cases[] = {
      {"Caf\xC3\xA9", "Caf\xE9"},        // é
      {"\xE2\x82\xAC", "\x80"},          // euro sign
      {"\xE2\x80\x9C" "a" "\xE2\x80\x9D", "\x93" "a" "\x94"},  // quotes
      {"\xC5\xB8", "\x9F"},              // Y with diaeresis
      {"\xE4\xB8\xAD", "?"},             // a CJK character
      {"\xF0\x9F\x98\x80", "?"},         // an emoji
      {"a\xFF" "b", "a?b"},              // malformed UTF-8
      {"\xC3", "?"},                     // cut sequence
  };
  // One character without a match gives one question mark, however many bytes it has: the four of
  // the emoji become a single "?".
  for (const Case& c : cases) EXPECT_EQ(EncodeWindows1252(c.utf8), c.cp1252) << c.utf8;
  EXPECT_EQ(DecodeWindows1252("\xE9\x80"), "\xC3\xA9\xE2\x82\xAC");
}

TEST(Numbers, RoundsHalvesToEven) {
  const std::pair<double, long long> cases[] = {{2.5, 2},  {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},
                                                {1.5, 2},  {2.4999, 2}, {2.5001, 3}, {-0.4, 0}, {1e6 + 0.5, 1000000}};
  for (auto [value, expected] : cases) EXPECT_EQ(RoundHalfEven(value), expected) << value;
}

TEST(Numbers, ReadsTheNumberAtTheStartOfAText) {
  // Reading stops at the first character that cannot continue the number, and an exponent without
  // digits is dropped: "2e" is 2.
  const std::pair<const char*, double> cases[] = {
      {"12", 12},     {"12abc", 12},  {"  -3.5", -3.5}, {"\t+7", 7},  {"x1", 0},     {"", 0},
      {"-", 0},       {".5", 0.5},    {"1.5e2x", 150},  {"2e", 2},    {"&H1F", 31},  {"&hff", 255},
      {"&O17", 15},   {"1,5", 1},     {"007", 7},       {"- 3", 0},   {"1e-2", 0.01}};
  for (auto [text, expected] : cases) EXPECT_DOUBLE_EQ(NumberAtStart(text), expected) << '"' << text << '"';
  EXPECT_EQ(IntegerAtStart("2.5"), 2);
  EXPECT_EQ(IntegerAtStart("1e300"), 0);
}

TEST(Numbers, ReadsTheNearestDoubleOfADecimalText) {
  // Summing digit by digit drifts by a unit in the last place; a value that
  // is then scaled and rounded (0.005 inch is 127 micrometres and a half)
  // must land where the text says.
  for (int i = 0; i < 20000; ++i) {
    // Adding 1000 and cutting the first digit keeps the leading zeros: i = 1005 gives "1" and
    // "005", so "1.005".
    const std::string text = std::to_string(i / 1000) + "." + std::to_string(1000 + i % 1000).substr(1);
    ASSERT_EQ(NumberAtStart(text), std::strtod(text.c_str(), nullptr)) << text;
    ASSERT_EQ(NumberAtStart("-" + text + "x"), -std::strtod(text.c_str(), nullptr)) << text;
  }
  // The product is 127 and the sum 127.5, a tie that goes to the even 128; a value read slightly
  // low would give 127.
  EXPECT_EQ(RoundHalfEven(NumberAtStart("0.005") * 25400 + 0.5), 128);
  EXPECT_EQ(NumberAtStart("1e999"), HUGE_VAL);
  EXPECT_EQ(NumberAtStart("-1e999"), -HUGE_VAL);
  EXPECT_EQ(NumberAtStart("1e-999"), 0);
  // A zero mantissa stays zero whatever the exponent.
  EXPECT_EQ(NumberAtStart("0e999"), 0);
  EXPECT_EQ(NumberAtStart("5."), 5);
}

}  // namespace
