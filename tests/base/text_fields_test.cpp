/*
 * Pins the exact output of the text helpers: padding and cutting, trimming, number and date
 * formatting, quoting, and a checked sum. Expected texts are UTF-8, and widths count characters,
 * not bytes. Most cases sit at an edge, such as an empty text, a negative width or the last value
 * before an overflow.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <system_error>

#include "base/text_fields.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"

namespace {

using namespace std::string_literals;

TEST(TextFields, PadsAndCutsFields) {
  // A last argument of 1 fills with NULs and 0 with spaces; the s suffix keeps the NULs in the
  // expected text.
  EXPECT_EQ(PadField("  ab ", 4, 1), "ab\0\0"s);
  EXPECT_EQ(PadField("  ab ", 4, 0), "ab  ");
  EXPECT_EQ(PadField("abcdef", 3, 0), "abc");
  EXPECT_EQ(PadField("\xC3\xA9t\xC3\xA9", 4, 0), "\xC3\xA9t\xC3\xA9 ");  // counts characters
  EXPECT_EQ(PadText("ab", 4, '0', true), "00ab");
  // With true the text is aligned right, so cutting drops its start; with false it drops the end.
  EXPECT_EQ(PadText("abcdef", 4, '0', true), "cdef");
  EXPECT_EQ(PadText("abcdef", 4, '0', false), "abcd");
  EXPECT_EQ(PadText("ab", 3, 0xB7, false), "ab\xC2\xB7");  // fill code in 1252
  EXPECT_EQ(PadText("ab", 0, ' ', false), "");
}

TEST(TextFields, FormatsPaddedNumbers) {
  // A negative width asks for hexadecimal, with its absolute value as the number of digits.
  EXPECT_EQ(FormatPadded(255, -4, '0'), "00FF");
  EXPECT_EQ(FormatPadded(123456, 4, '0'), "3456");
  EXPECT_EQ(FormatPadded(42, 5, ' '), "   42");
  EXPECT_EQ(FormatPadded(static_cast<std::int16_t>(-1), -4, '0'), "FFFF");
  // The argument's type sets the digits before padding: a 16-bit -1 is FFFF and gains two zeros,
  // while the int below fills all eight.
  EXPECT_EQ(FormatPadded(static_cast<std::int16_t>(-1), -6, '0'), "00FFFF");
  EXPECT_EQ(FormatPadded(-1, -8, '0'), "FFFFFFFF");
  EXPECT_EQ(FormatPadded(-1, -4, '0'), "FFFF");  // rightmost kept
  EXPECT_EQ(FormatPadded(-7, 4, '0'), "00-7");
  EXPECT_EQ(FormatPadded(12.0, 4, '0'), "0012");
  EXPECT_EQ(FormatPadded(1.5, 4, ' '), " 1.5");
  EXPECT_EQ(FormatPadded(255.0, -2, '0'), "FF");
}

TEST(TextFields, TrimsNulsAndLineBreaks) {
  // With true the text ends at the first NUL, even a leading one; with false leading NULs are
  // skipped first.
  EXPECT_EQ(TrimNuls("\0AB"s, true), "");
  EXPECT_EQ(TrimNuls("\0\0AB\0C"s, false), "AB");
  EXPECT_EQ(TrimNuls("  AB\0\0  "s, true), "AB");
  EXPECT_EQ(TrimNuls("\0\0"s, false), "");
  EXPECT_EQ(TrimNuls("", true), "");
  EXPECT_EQ(TrimLineBreaks(" \r\n\r\nab\r\ncd\r\n "), "ab\r\ncd");
  // Only the pair CR LF counts as a line break, so the reversed pair stays.
  EXPECT_EQ(TrimLineBreaks("\n\rab"), "\n\rab");
}

TEST(TextFields, FormatsRoundedNumbers) {
  // Halves go away from zero here, unlike in RoundHalfEven, trailing zeros are dropped, and
  // decimals of -2 round to hundreds.
  const std::tuple<float, int, const char*> cases[] = {
      {1.25f, 1, "1.3"},  {-0.125f, 2, "-0.13"}, {0.5f, 0, "1"},     {2.0f, 2, "2"},
      {0.05f, 1, "0.1"},  {1234.5f, -2, "1200"}, {0.04f, 1, "0"},    {10.0f, 1, "10"},
      {0.1f, 3, "0.1"},   {-3.0f, 0, "-3"},      {100.0f, 0, "100"}, {0.00625f, 4, "0.0063"},
  };
  for (auto [value, decimals, text] : cases) EXPECT_EQ(FormatRounded(value, decimals), text) << value;
  EXPECT_THROW(FormatRounded(3e38f, 2), std::overflow_error);
}

TEST(TextFields, TestsNumbersAndDecimalTexts) {
  EXPECT_TRUE(IsWholeNumber(3.0));
  EXPECT_TRUE(IsWholeNumber(-2.0));
  EXPECT_FALSE(IsWholeNumber(2.5));
  // An empty text and a lone minus pass, so a true result does not promise a number.
  for (const char* yes : {"-12.5", "", "12", ".5", "-"}) EXPECT_TRUE(IsDecimalText(yes)) << yes;
  for (const char* no : {"1.2.3", "1-2", "+5", "1e3", " 1"}) EXPECT_FALSE(IsDecimalText(no)) << no;
}

TEST(TextFields, FormatsSmallTexts) {
  EXPECT_EQ(BoolToYesNo(true), "YES");
  EXPECT_EQ(BoolToYesNo(false), "NO");
  EXPECT_EQ(QuoteText("a b", true), "\xC2\xAB" "a b\xC2\xBB");
  EXPECT_EQ(QuoteText("a b", false), "\"a b\"");
  EXPECT_EQ(SpaceOutLetters("ab\xC3\xA9"), "a b \xC3\xA9");
  EXPECT_EQ(SpaceOutLetters(""), "");
  EXPECT_EQ(FormatCount(0), "0");
  EXPECT_EQ(FormatCount(1234567), "1234567");
  EXPECT_EQ(FormatCount(-5), "-5");
}

TEST(TextFields, FormatsDatesAndFileDates) {
  std::tm when{};
  when.tm_year = 2009 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 7;
  when.tm_hour = 5;
  when.tm_min = 4;
  when.tm_sec = 3;
  // Lets mktime work out daylight saving itself, so the hour stays 5 in any time zone's rules for
  // that day.
  when.tm_isdst = -1;
  EXPECT_EQ(FormatDateTimeShort(std::mktime(&when)), "07/03/09 05:04:03");

  TempFolder folder;
  const std::string path = ByteBuilder().Bytes("x").WriteTo(folder.File("a.bin"));
  // The file's date is the moment of the run, so only the length of "dd/mm/yy hh:mm:ss" is
  // checked.
  EXPECT_EQ(FormatFileDate(path).size(), 17u);
  EXPECT_THROW(FormatFileDate(folder.File("missing")), std::system_error);
}

TEST(TextFields, SumsToN) {
  EXPECT_EQ(SumToN(4), 10);
  EXPECT_EQ(SumToN(-3), 0);
  EXPECT_EQ(SumToN(0), 0);
  // The largest sum that fits a signed 32-bit integer: 65536 would give 2147516416, above
  // 2147483647.
  EXPECT_EQ(SumToN(65535), 2147450880);
  EXPECT_THROW(SumToN(65536), std::overflow_error);
}

}  // namespace
