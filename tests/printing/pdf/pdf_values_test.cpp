// Number texts, escaping, information strings, names, units and dates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "printing/pdf/pdf_clock.h"
#include "printing/pdf/pdf_error.h"
#include "printing/pdf/pdf_values.h"

namespace {

// Values are rounded to three decimals and trailing zeros dropped: 128 / 255, about 0.50196,
// becomes 0.502. The sign outlives the rounding, so -0.0001 gives -0. Near 2^31 floats lie 128
// apart, which makes -2147483520 the last one before -2^31.
TEST(PdfNumber, WritesAtMostThreeDecimals) {
  const std::pair<float, const char*> cases[] = {
      {842.0f, "842"},    {595.2f, "595.2"}, {12.3456f, "12.346"}, {0.25f, "0.25"},     {-2.25f, "-2.25"},
      {-0.0001f, "-0"},   {0.0f, "0"},       {0.0004f, "0"},       {0.0005f, "0.001"},  {128.0f / 255.0f, "0.502"},
      {1e9f, "1000000000"}, {-2147483520.0f, "-2147483520"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatPdfNumber(value), text) << value;
}

TEST(PdfNumber, RefusesWhatItCannotWrite) {
  for (const float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, 2147483648.0f}) {
    EXPECT_THROW(FormatPdfNumber(v), PdfError) << v;
  }
}

TEST(PdfText, EscapesBackslashAndParentheses) {
  EXPECT_EQ(EscapePdfText("a\\b(c)"), "a\\\\b\\(c\\)");
  EXPECT_EQ(EscapePdfText("(no title)"), "\\(no title\\)");
  EXPECT_EQ(EscapePdfText("line\r\n\xE9"), "line\r\n\xE9");  // nothing else changes
}

TEST(PdfText, InfoStringsStayLiteralForPrintableAscii) {
  EXPECT_EQ(PdfInfoString("Rose (small)"), "(Rose \\(small\\))");
  EXPECT_EQ(PdfInfoString(""), "()");
  // é, a line break and a character beyond 16 bits as UTF-16BE with a BOM.
  EXPECT_EQ(PdfInfoString("Ros\xC3\xA9"), "<FEFF0052006F007300E9>");
  // One character outside printable ASCII turns the whole string to hex: the line break does it
  // here, so a and b become 0061 and 0062.
  EXPECT_EQ(PdfInfoString("a\nb"), "<FEFF0061000A0062>");
  // U+1F339 less 0x10000 is 0xF339; its upper ten bits, 0x3C, give D83C and its lower ten, 0x339,
  // give DF39.
  EXPECT_EQ(PdfInfoString("\xF0\x9F\x8C\xB9"), "<FEFFD83CDF39>");
  EXPECT_EQ(PdfInfoString("\xFF"), "<FEFFFFFD>");  // a malformed byte
}

TEST(PdfText, ResourceNames) {
  for (const char* good : {"Fnt1", "Img_2", "x", "ABC_def_019"}) EXPECT_TRUE(IsPdfResourceName(good)) << good;
  // In PDF syntax a space, slash or parenthesis ends a name and # begins a hex escape, so such a
  // text would not be read back as one name.
  for (const char* bad : {"", "a b", "a/b", "F(1)", "n\xC3\xA9", "a#20", "Fnt1 Do\r/Img"})
    EXPECT_FALSE(IsPdfResourceName(bad)) << bad;
}

TEST(PdfUnits, ConvertEachWay) {
  EXPECT_FLOAT_EQ(UnitsToPoints(2, kPdfPoints), 2);
  EXPECT_FLOAT_EQ(UnitsToPoints(2, kPdfInches), 144);
  EXPECT_NEAR(UnitsToPoints(25.4f, kPdfMillimetres), 72, 1e-4);
  EXPECT_EQ(FormatPdfNumber(UnitsToPoints(21, kPdfCentimetres)), "595.276");
  EXPECT_NEAR(PointsToUnits(UnitsToPoints(21, kPdfCentimetres), kPdfCentimetres), 21, 1e-5);
  EXPECT_NEAR(PointsToUnits(144, kPdfInches), 2, 1e-6);
  EXPECT_NEAR(PointsToUnits(72, kPdfMillimetres), 25.4, 1e-5);
  // An unknown mode yields 0 in both directions, not an exception.
  for (const int mode : {-1, 4, 255}) {
    EXPECT_EQ(UnitsToPoints(10, mode), 0) << mode;
    EXPECT_EQ(PointsToUnits(10, mode), 0) << mode;
  }
}

TEST(PdfDate, CarriesTheZoneOffset) {
  PdfMoment m{2024, 3, 9, 14, 5, 7, 330};
  EXPECT_EQ(FormatPdfDate(m), "D:20240309140507+05'30'");
  m.UtcOffsetMinutes = -180;
  EXPECT_EQ(FormatPdfDate(m), "D:20240309140507-03'00'");
  // Hours and minutes come from the offset's size, with the sign put in front: 210 is 3 x 60 + 30.
  // Rounding -210 / 60 downwards would give -4 hours.
  m.UtcOffsetMinutes = -210;
  EXPECT_EQ(FormatPdfDate(m), "D:20240309140507-03'30'");
  m.UtcOffsetMinutes = 0;
  EXPECT_EQ(FormatPdfDate(m), "D:20240309140507+00'00'");
}

// The machine's zone is read from TZ; POSIX zone texts need no zone files.
class ZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied, because a later setenv may invalidate the pointer; had_ tells an unset TZ from an
    // empty one.
    if (const char* tz = std::getenv("TZ")) saved_ = tz, had_ = true;
  }
  void TearDown() override {
    had_ ? ::setenv("TZ", saved_.c_str(), 1) : ::unsetenv("TZ");
    ::tzset();
  }
  std::string saved_;
  bool had_ = false;
};

TEST_F(ZoneTest, LocalMomentReadsTheMachinesZone) {
  const std::time_t when = 1709993107;  // 2024-03-09 14:05:07 UTC
  const std::pair<const char*, const char*> zones[] = {
      {"IST-5:30", "D:20240309193507+05'30'"},
      {"BRT3", "D:20240309110507-03'00'"},
      {"UTC0", "D:20240309140507+00'00'"},
  };
  // POSIX zone texts count westwards, so IST-5:30 lies east and 14:05:07 UTC becomes 19:35:07. The
  // loop does not call tzset, so LocalMoment itself has to pick up each new TZ.
  for (const auto& [zone, text] : zones) {
    ::setenv("TZ", zone, 1);
    EXPECT_EQ(FormatPdfDate(LocalMoment(when)), text) << zone;
  }
}

}  // namespace
