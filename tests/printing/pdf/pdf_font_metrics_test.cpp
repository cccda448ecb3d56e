// The font metric tables: descriptors, sample widths, default widths and the
// choice of table by name.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "printing/pdf/pdf_font_metrics.h"

namespace {

using Family = PdfFontFamily;

// Compares the metric tables with literal figures. DescriptorRow holds the expected numbers for a
// family and style, and the tests read the real ones through MetricsOf or the function for a
// single family. Style runs from 0 to 3 and picks plain, bold, italic or bold italic. Widths is
// indexed by character code and has one extra entry for the default width, which WidthOf returns
// for codes outside the font's range.
struct DescriptorRow {
  Family family;
  int style;
  int flags;
  const char* box;
  int missing, stem, italic, cap, x_height, ascent, descent, leading, max, avg;
};

// The fonts' descriptor values, one row per family and style.
const DescriptorRow kRows[] = {
    {Family::kCourierNew, 0, 34, "-250 -300 720 1000", 600, 109, 0, 833, 417, 833, -300, 133, 600, 600},
    {Family::kCourierNew, 1, 16418, "-250 -300 720 1000", 600, 191, 0, 833, 417, 833, -300, 133, 600, 600},
    {Family::kCourierNew, 2, 98, "-250 -300 720 1000", 600, 109, -11, 833, 417, 833, -300, 133, 600, 600},
    {Family::kCourierNew, 3, 16482, "-250 -300 720 1000", 600, 191, -11, 833, 417, 833, -300, 133, 600, 600},
    {Family::kTimesNewRoman, 0, 34, "-250 -216 1200 1000", 333, 73, 0, 891, 446, 891, -216, 149, 1000, 401},
    {Family::kTimesNewRoman, 1, 16418, "-250 -216 1201 1000", 333, 136, 0, 891, 446, 891, -216, 149, 1001, 401},
    {Family::kTimesNewRoman, 2, 98, "-250 -216 1200 1000", 333, 73, -11, 891, 446, 891, -216, 149, 1000, 402},
    {Family::kTimesNewRoman, 3, 16482, "-250 -216 1200 1000", 333, 131, -11, 891, 446, 891, -216, 149, 1000, 412},
    {Family::kSymbol, 0, 6, "-250 -220 1246 1005", 332, 109, 0, 1005, 503, 1005, -220, 225, 1038, 601},
    {Family::kSymbol, 1, 16390, "-250 -220 1246 1005", 332, 191, 0, 1005, 503, 1005, -220, 225, 1038, 600},
    {Family::kSymbol, 2, 70, "-250 -220 1246 1005", 332, 109, -11, 1005, 503, 1005, -220, 225, 1038, 600},
    {Family::kSymbol, 3, 16454, "-250 -220 1246 1005", 332, 191, -11, 1005, 503, 1005, -220, 225, 1038, 600},
    {Family::kArial, 0, 32, "-250 -221 1190 1000", 272, 80, 0, 905, 453, 905, -212, 150, 992, 441},
    {Family::kArial, 1, 16416, "-250 -212 1120 1000", 311, 153, 0, 905, 453, 905, -212, 150, 933, 479},
    {Family::kArial, 2, 96, "-250 -212 1134 1000", 259, 80, -11, 905, 453, 905, -212, 150, 945, 441},
    {Family::kArial, 3, 16480, "-250 -212 1120 1000", 311, 153, -11, 905, 453, 905, -212, 150, 933, 479},
};

// Builds the whole descriptor text from a row and compares it exactly, so key order, single spaces
// and number format all count. The first row gives "/Flags 34 /FontBBox [-250 -300 720 1000]
// /MissingWidth 600" and so on.
TEST(PdfFontMetrics, DescriptorLines) {
  for (const DescriptorRow& r : kRows) {
    const auto s = [](int v) { return std::to_string(v); };
    // The one stem number serves both /StemV and /StemH, which is why the row has no second column
    // for it.
    const std::string expected = "/Flags " + s(r.flags) + " /FontBBox [" + r.box + "] /MissingWidth " + s(r.missing) +
                                 " /StemV " + s(r.stem) + " /StemH " + s(r.stem) + " /ItalicAngle " + s(r.italic) +
                                 " /CapHeight " + s(r.cap) + " /XHeight " + s(r.x_height) + " /Ascent " + s(r.ascent) +
                                 " /Descent " + s(r.descent) + " /Leading " + s(r.leading) + " /MaxWidth " + s(r.max) +
                                 " /AvgWidth " + s(r.avg);
    const FontMetrics m = MetricsOf(r.family, r.style);
    EXPECT_EQ(m.Descriptor, expected) << static_cast<int>(r.family) << " " << r.style;
    // The default entry in the width table must agree with the /MissingWidth in the descriptor
    // text, since the two are held separately and could drift apart.
    EXPECT_EQ(m.Widths[kDefaultWidthEntry], r.missing) << static_cast<int>(r.family) << " " << r.style;
  }
}

TEST(PdfFontMetrics, BaseFontsAndRanges) {
  // Indexed by style, so the order matters: style 3 gives "Arial,BoldItalic", and the plain style
  // adds nothing.
  const char* suffixes[] = {"", ",Bold", ",Italic", ",BoldItalic"};
  for (int style = 0; style < 4; ++style) {
    EXPECT_EQ(CourierNewMetrics(style).BaseFont, std::string("CourierNew") + suffixes[style]);
    EXPECT_EQ(TimesNewRomanMetrics(style).BaseFont, std::string("TimesNewRoman") + suffixes[style]);
    EXPECT_EQ(SymbolMetrics(style).BaseFont, std::string("Symbol") + suffixes[style]);
    EXPECT_EQ(ArialMetrics(style).BaseFont, std::string("Arial") + suffixes[style]);
    for (const Family f : {Family::kCourierNew, Family::kTimesNewRoman, Family::kArial}) {
      const FontMetrics m = MetricsOf(f, style);
      EXPECT_EQ(m.FirstChar, 32);
      EXPECT_EQ(m.LastChar, 255);
      // The entry just below FirstChar is 0, not the default width. Callers with a code that may
      // be out of range need WidthOf, not the raw table.
      EXPECT_EQ(m.Widths[31], 0);
    }
    // Symbol starts two codes earlier than the other three families, so it is checked apart from
    // their loop.
    EXPECT_EQ(SymbolMetrics(style).FirstChar, 30);
  }
}

TEST(PdfFontMetrics, SampleRows) {
  struct Row {
    int code;
    std::array<int, 4> times;
    int symbol;
    std::array<int, 4> arial;
  };
  // Arrays are in style order: code 65 in Times is 722 plain, 722 bold, 611 italic and 667 bold
  // italic. Symbol needs one number because its widths here do not change with style, and Courier
  // has no column because every sample is 600 wide.
  const Row rows[] = {
      {32, {250, 250, 250, 250}, 250, {278, 278, 278, 278}},
      {48, {500, 500, 500, 500}, 500, {556, 556, 556, 556}},
      {65, {722, 722, 611, 667}, 722, {667, 722, 667, 722}},
      {87, {944, 1000, 833, 889}, 768, {944, 944, 944, 944}},
      {105, {278, 278, 278, 278}, 329, {222, 278, 222, 278}},
      {127, {778, 778, 778, 778}, 600, {750, 750, 750, 750}},
      {128, {500, 500, 500, 500}, 600, {556, 556, 556, 556}},
      {175, {500, 500, 500, 500}, 603, {552, 552, 552, 552}},
      {181, {576, 576, 576, 576}, 713, {576, 576, 576, 576}},
      {255, {500, 500, 444, 444}, 600, {500, 556, 500, 556}},
  };
  for (const Row& r : rows) {
    for (int style = 0; style < 4; ++style) {
      const auto c = static_cast<std::size_t>(r.code);
      EXPECT_EQ(CourierNewMetrics(style).Widths[c], 600) << r.code;
      EXPECT_EQ(TimesNewRomanMetrics(style).Widths[c], r.times[style]) << r.code << " " << style;
      EXPECT_EQ(SymbolMetrics(style).Widths[c], r.symbol) << r.code;
      EXPECT_EQ(ArialMetrics(style).Widths[c], r.arial[style]) << r.code << " " << style;
    }
  }
}

TEST(PdfFontMetrics, OwnWidthsInEveryStyle) {
  for (int style = 0; style < 4; ++style) {
    // These widths differ from the default widths of both fonts, so an entry left at 0 or filled
    // with the default would fail here.
    for (const int code : {127, 129, 141, 143, 144, 157}) {
      EXPECT_EQ(TimesNewRomanMetrics(style).Widths[code], 778);
      EXPECT_EQ(ArialMetrics(style).Widths[code], 750);
    }
    for (const int code : {177, 247}) {
      EXPECT_EQ(TimesNewRomanMetrics(style).Widths[code], 549);
      EXPECT_EQ(ArialMetrics(style).Widths[code], 549);
    }
  }
}

TEST(PdfFontMetrics, SymbolRules) {
  const FontMetrics m = SymbolMetrics(2);
  for (int code = 30; code <= 31; ++code) EXPECT_EQ(m.Widths[code], 600);
  // The run of 600 covers 127 to 160 inclusive; code 161 below, at 620, shows where it stops. 600
  // is also distinct from Symbol's default of 332.
  for (int code = 127; code <= 160; ++code) EXPECT_EQ(m.Widths[code], 600) << code;
  EXPECT_EQ(m.Widths[240], 600);
  EXPECT_EQ(m.Widths[255], 600);
  EXPECT_EQ(m.Widths[161], 620);  // Upsilon1
  // Code 29 lies just before Symbol's first code, so its raw entry stays 0, although WidthOf(29)
  // gives 332.
  EXPECT_EQ(m.Widths[29], 0);
}

TEST(PdfFontMetrics, DefaultWidthOutsideTheRange) {
  // Code 10 is below FirstChar, so the answer is the default of that very style: 259 for italic
  // Arial, where plain Arial has 272.
  EXPECT_EQ(ArialMetrics(2).WidthOf(10), 259);
  for (int style = 0; style < 4; ++style) EXPECT_EQ(TimesNewRomanMetrics(style).WidthOf(10), 333);
  // Codes 30 and 29 sit on either side of Symbol's lower limit: the first gets its own 600, the
  // second the default 332.
  EXPECT_EQ(SymbolMetrics(0).WidthOf(30), 600);
  EXPECT_EQ(SymbolMetrics(0).WidthOf(29), 332);
  // Code 255 has its own width; entry 256 is never a code's.
  EXPECT_EQ(ArialMetrics(0).WidthOf(255), 500);
  EXPECT_EQ(ArialMetrics(0).Widths[256], 272);
}

TEST(PdfFontMetrics, TableByName) {
  // Matching ignores case and blanks, even doubled ones, but needs the whole name: "Times" alone
  // is not Times New Roman. Names that match nothing, the empty one included, fall back to Arial,
  // so "Arial Black" ends there too.
  const std::pair<const char*, Family> names[] = {
      {"Times New Roman", Family::kTimesNewRoman}, {"times new roman", Family::kTimesNewRoman},
      {"TimesNewRoman", Family::kTimesNewRoman},   {"Courier New", Family::kCourierNew},
      {"COURIER  NEW", Family::kCourierNew},       {"symbol", Family::kSymbol},
      {"Arial", Family::kArial},                   {"Arial Black", Family::kArial},
      {"Wingdings", Family::kArial},               {"", Family::kArial},
      {"Times", Family::kArial},
  };
  for (const auto& [name, family] : names) EXPECT_EQ(ChooseFontFamily(name), family) << name;
  // The fallback replaces only the family; the requested style still applies.
  EXPECT_EQ(MetricsOf(ChooseFontFamily("Wingdings"), 3).BaseFont, "Arial,BoldItalic");
}

TEST(PdfFontMetrics, StylesOutsideTheTable) {
  // -1 and 4 are the nearest values outside 0 to 3. Masking the style to its two low bits would
  // turn 7 into a valid 3, so these cases also demand a real range check.
  for (const int style : {-1, 4, 7}) {
    EXPECT_THROW(ArialMetrics(style), std::invalid_argument);
    EXPECT_THROW(SymbolMetrics(style), std::invalid_argument);
    EXPECT_THROW(CourierNewMetrics(style), std::invalid_argument);
    EXPECT_THROW(TimesNewRomanMetrics(style), std::invalid_argument);
  }
}

}  // namespace
