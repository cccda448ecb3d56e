// Fonts and text: the font dictionaries, the text lines, measuring and the
// text state.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "pdf_test_support.h"
#include "printing/pdf/pdf_error.h"
#include "printing/pdf/pdf_text.h"

namespace {

using Step = std::function<void(PdfDocument&)>;

// Loaded under the name "Fnt1", which the tests below use. Running it twice on one document is
// itself a refusal case.
const Step kArial = [](PdfDocument& d) { pdf::LoadFont(d, "Fnt1", "Arial", 0); };

// Writes a document with no page, just the fonts. Object numbers are then predictable: 4 is the
// resource dictionary and the first font is 5.
std::string FontFile(const TempFolder& folder, const Step& fonts) {
  PdfDocument d;
  FixMoment(d);
  d.InitPDFFile(folder.File("a.pdf"));
  fonts(d);
  d.ClosePDFFile();
  return ReadWholeFile(folder.File("a.pdf"));
}

TEST(PdfText, ExactLines) {
  // Level text is placed with Td, turned text with a full matrix cos, sin, -sin, cos, x, y: 90
  // degrees gives 0 1 -1 0. Alignment moves x by the measured length: 100 - 18.89 = 81.11 on the
  // right, 100 - 9.445 = 90.555 centred. A standard font measures 0, so its right-aligned text
  // stays at 100. An alignment of 7 acts as left. In inches the position is converted but the font
  // size is not.
  const std::pair<Step, std::string> cases[] = {
      {[](PdfDocument& d) { pdf::DrawText(d, 10, 20, "Hi", "Fnt1", 12, 0, 0); },
       "BT\r\n/Fnt1 12 Tf\r\n10 20 Td\r\n(Hi) Tj\r\nET\r\n"},
      {[](PdfDocument& d) { pdf::DrawText(d, 10, 20, "Hi", "Fnt1", 12, 0, 90); },
       "BT\r\n/Fnt1 12 Tf\r\n0 1 -1 0 10 20 Tm\r\n(Hi) Tj\r\nET\r\n"},
      {[](PdfDocument& d) { pdf::DrawText(d, 0, 0, "a(b)\\c", "Fnt1", 8.5f, 0, 0); },
       "BT\r\n/Fnt1 8.5 Tf\r\n0 0 Td\r\n(a\\(b\\)\\\\c) Tj\r\nET\r\n"},
      // Windows-1252: the euro sign is 0x80, é 0xE9; a character it lacks is "?".
      {[](PdfDocument& d) { pdf::DrawText(d, 1, 2, "\xE2\x82\xAC \xC3\xA9\xE2\x9C\x93", "Fnt1", 10, 0, 0); },
       "BT\r\n/Fnt1 10 Tf\r\n1 2 Td\r\n(\x80 \xE9?) Tj\r\nET\r\n"},
      // "A W" is 18.89 points wide at 10 points.
      {[](PdfDocument& d) { pdf::DrawText(d, 100, 0, "A W", "Fnt1", 10, pdf::kAlignRight, 0); },
       "BT\r\n/Fnt1 10 Tf\r\n81.11 0 Td\r\n(A W) Tj\r\nET\r\n"},
      {[](PdfDocument& d) { pdf::DrawText(d, 100, 0, "A W", "Fnt1", 10, pdf::kAlignCentre, 0); },
       "BT\r\n/Fnt1 10 Tf\r\n90.555 0 Td\r\n(A W) Tj\r\nET\r\n"},
      {[](PdfDocument& d) { pdf::DrawText(d, 100, 0, "A W", "Std", 10, pdf::kAlignRight, 0); },
       "BT\r\n/Std 10 Tf\r\n100 0 Td\r\n(A W) Tj\r\nET\r\n"},
      {[](PdfDocument& d) { d.SetScaleMode(1), pdf::DrawText(d, 1, 2, "x", "Fnt1", 12, 7, 0); },
       "BT\r\n/Fnt1 12 Tf\r\n72 144 Td\r\n(x) Tj\r\nET\r\n"},
      {[](PdfDocument& d) {
         pdf::SetWordSpacing(d, 2), pdf::SetCharSpacing(d, 0.5f), pdf::SetTextHorizontalScaling(d, 50);
       },
       "2 Tw\r\n0.5 Tc\r\n50 Tz\r\n"},
      {[](PdfDocument& d) {
         // 3, -1 and 1.5 write nothing and do not fail; only the 2 and the 0 of the next line
         // reach the page.
         pdf::SetTextRenderingMode(d, 3), pdf::SetTextRenderingMode(d, -1), pdf::SetTextRenderingMode(d, 1.5f);
         pdf::SetTextRenderingMode(d, 2), pdf::SetTextRenderingMode(d, 0);
       },
       "2 Tr\r\n0 Tr\r\n"},
  };
  // Both fonts are loaded for every row, even those that write no text, so that the rows share one
  // setup.
  const Step fonts = [](PdfDocument& d) { kArial(d), pdf::LoadFontStandard(d, "Std", "Times New Roman", 0); };
  for (const auto& [draw, lines] : cases) EXPECT_EQ(PageLines(draw, fonts), lines);
}

TEST(PdfText, StandardFontLine) {
  const TempFolder folder;
  // The style is a sum of 1 for bold and 2 for italic, so 3 gives ",BoldItalic". A standard font
  // accepts a style outside 0 to 3, whereas LoadFont refuses 4.
  const std::string file = FontFile(folder, [](PdfDocument& d) {
    pdf::LoadFontStandard(d, "F1", "Times New Roman", 3);
    pdf::LoadFontStandard(d, "F2", "Courier", 7);  // no suffix
  });
  EXPECT_EQ(ObjectOf(file, 5),
            "<< /Type /Font /Subtype /Type1 /Name /F1 /BaseFont /TimesNewRoman,BoldItalic "
            "/Encoding /WinAnsiEncoding >>\r\n");
  EXPECT_NE(ObjectOf(file, 6).find("/BaseFont /Courier /Encoding"), std::string::npos);
  // The resource dictionary has a lower number than the fonts it refers to, and lists them in the
  // order of loading.
  EXPECT_EQ(ObjectOf(file, 4), "<<\r/Font <<\r/F1 5 0 R \r/F2 6 0 R \r>>\r/ProcSet [/PDF /Text ]\r>>\r\n");
}

// The width lines of a font object: between "/Widths [" CR LF and "] >>".
std::vector<std::string> WidthLines(const std::string& object) {
  std::vector<std::string> lines;
  // 11 is the length of the searched text, so `at` stands on the first width.
  std::size_t at = object.find("/Widths [\r\n") + 11;
  const std::size_t end = object.find("] >>\r\n");
  while (at < end) {
    const std::size_t next = object.find("\r\n", at);
    lines.push_back(object.substr(at, next - at));
    // Steps over the CR LF; the loop ends when `at` reaches the closing bracket, which starts a
    // line of its own.
    at = next + 2;
  }
  return lines;
}

TEST(PdfText, TrueTypeFontObjects) {
  const TempFolder folder;
  const std::string file = FontFile(folder, [](PdfDocument& d) {
    // The lower-case name still finds Arial, and the file carries the proper spelling. A TrueType
    // font takes two objects, the font and its descriptor, so these are 5 and 6 and Symbol begins
    // at 7.
    pdf::LoadFont(d, "Fnt2", "arial", 1);
    pdf::LoadFont(d, "Sym", "Symbol", 0);
  });
  const std::string font = ObjectOf(file, 5);
  EXPECT_EQ(font.substr(0, font.find("\r\n")),
            "<< /Type /Font \r/Subtype /TrueType\r/Name /Fnt2\r/BaseFont /Arial,Bold\r/FirstChar 32\r"
            "/LastChar 255\r/FontDescriptor 6 0 R\r/Encoding /WinAnsiEncoding\r/Widths [");
  const std::vector<std::string> lines = WidthLines(font);
  // Codes 32 to 255 are 224 widths, 16 to a line.
  ASSERT_EQ(lines.size(), 14u);
  for (const std::string& line : lines) {
    EXPECT_EQ(line.back(), ' ');
    // Every width is followed by a blank, the last on a line too, so 16 blanks mean 16 widths.
    EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 16);
  }
  EXPECT_EQ(lines[0].substr(0, 16), "278 333 474 556 ");  // Helvetica-Bold
  // The last line is full here, and still just one line end comes before the bracket.
  EXPECT_EQ(font.substr(font.size() - 8), "\r\n] >>\r\n");
  EXPECT_EQ(ObjectOf(file, 6),
            "<<\r/Type /FontDescriptor\r/FontName /Arial,Bold\r/Flags 16416 /FontBBox [-250 -212 1120 1000] "
            "/MissingWidth 311 /StemV 153 /StemH 153 /ItalicAngle 0 /CapHeight 905 /XHeight 453 /Ascent 905 "
            "/Descent -212 /Leading 150 /MaxWidth 933 /AvgWidth 479\r>>\r\n");

  const std::vector<std::string> symbol = WidthLines(ObjectOf(file, 7));
  // Symbol starts at code 30, so there are 226 widths: 14 full lines and one of two.
  ASSERT_EQ(symbol.size(), 15u);
  EXPECT_EQ(symbol.back(), "494 600 ");  // 254 and 255
  // Codes 30 and 31 come first, then the blank, code 32, with 250.
  EXPECT_EQ(symbol.front().substr(0, 12), "600 600 250 ");
  EXPECT_NE(ObjectOf(file, 7).find("/FirstChar 30\r"), std::string::npos);
}

// Measures on an open page after `state` has changed the text settings. The document is never
// closed, as only the returned number matters, and for the same reason the clock is not fixed.
float LengthAfter(const Step& state, std::string_view text, std::string_view font, float size = 10) {
  const TempFolder folder;
  PdfDocument d;
  d.InitPDFFile(folder.File("a.pdf"));
  kArial(d);
  pdf::LoadFontStandard(d, "Std", "Arial", 0);
  d.BeginPage();
  state(d);
  return pdf::Length(d, text, font, size);
}

TEST(PdfText, Length) {
  const Step none = [](PdfDocument&) {};
  // The three widths add up to 1889 thousandths of the font size: 1.889 x 10.
  EXPECT_NEAR(LengthAfter(none, "A W", "Fnt1"), 18.89, 1e-4);
  // Word spacing counts once for each blank, here one: 18.89 + 2.
  EXPECT_NEAR(LengthAfter([](PdfDocument& d) { pdf::SetWordSpacing(d, 2); }, "A W", "Fnt1"), 20.89, 1e-4);
  // Character spacing counts for all three characters, the last included: 20.89 + 3 x 0.5 = 22.39.
  EXPECT_NEAR(LengthAfter([](PdfDocument& d) { pdf::SetWordSpacing(d, 2), pdf::SetCharSpacing(d, 0.5f); }, "A W",
                          "Fnt1"),
              22.39, 1e-4);
  EXPECT_NEAR(LengthAfter(
                  [](PdfDocument& d) {
                    // The scaling applies to the spacing as well as the letters: half of 22.39 is
                    // 11.195.
                    pdf::SetWordSpacing(d, 2), pdf::SetCharSpacing(d, 0.5f), pdf::SetTextHorizontalScaling(d, 50);
                  },
                  "A W", "Fnt1"),
              11.195, 1e-4);
  // Measuring is more lenient than drawing: DrawText refuses "fnt1" for this font.
  EXPECT_NEAR(LengthAfter(none, "A W", "fnt1"), 18.89, 1e-4);  // letter case ignored
  EXPECT_EQ(LengthAfter(none, "", "Fnt1"), 0);
  // At size 1000 the length equals the width in the font's table.
  EXPECT_NEAR(LengthAfter(none, "\t", "Fnt1", 1000), 272, 1e-3);  // below FirstChar: the default width
  EXPECT_NEAR(LengthAfter(none, "\xE2\x82\xAC", "Fnt1", 1000), 556, 1e-3);  // the euro sign, code 128
  // No widths are kept for a standard font, so its length is 0, and an unknown font gives 0 as
  // well instead of failing.
  EXPECT_EQ(LengthAfter(none, "A W", "Std"), 0);
  EXPECT_EQ(LengthAfter(none, "A W", "Nothing"), 0);
  // The result is in the document's unit: 1.889 x 72 points is 1.889 inches. The size of 72
  // remains in points.
  EXPECT_NEAR(LengthAfter([](PdfDocument& d) { d.SetScaleMode(1); }, "A W", "Fnt1", 72), 1.889f * 0.72f * 100 / 72,
              1e-4);
  // The spacing set on a page ends with it.
  const TempFolder folder;
  PdfDocument d;
  d.InitPDFFile(folder.File("a.pdf"));
  kArial(d);
  EXPECT_NEAR(pdf::Length(d, "A W", "Fnt1", 10), 18.89, 1e-4);  // before any page, full width
  d.BeginPage();
  // This would halve the length to 9.445 if it outlived EndPage.
  pdf::SetTextHorizontalScaling(d, 50);
  d.EndPage();
  d.BeginPage();
  EXPECT_NEAR(pdf::Length(d, "A W", "Fnt1", 10), 18.89, 1e-4);
}

// The steps before the last one prepare the document and must succeed; the last one must be
// refused.
TEST(PdfText, Refusals) {
  const Step page = [](PdfDocument& d) { d.BeginPage(); };
  // Some rows differ from accepted use by a single step: the same DrawText works with "Fnt1" on an
  // open page but is refused in another letter case or without a page. Repeated names count across
  // both kinds of font, so a standard font cannot reuse the name of a TrueType one.
  const std::pair<const char*, std::vector<Step>> cases[] = {
      {"a style of 4", {[](PdfDocument& d) { pdf::LoadFont(d, "F", "Arial", 4); }}},
      {"a style of -1", {[](PdfDocument& d) { pdf::LoadFont(d, "F", "Times New Roman", -1); }}},
      {"a bad name", {[](PdfDocument& d) { pdf::LoadFont(d, "F 1", "Arial", 0); }}},
      {"a repeated name", {kArial, kArial}},
      {"a repeated standard name", {kArial, [](PdfDocument& d) { pdf::LoadFontStandard(d, "Fnt1", "Arial", 0); }}},
      {"a standard font without a name", {[](PdfDocument& d) { pdf::LoadFontStandard(d, "F", "  ", 0); }}},
      {"a standard font name with a delimiter", {[](PdfDocument& d) { pdf::LoadFontStandard(d, "F", "A/B", 0); }}},
      {"a font inside a page", {[](PdfDocument& d) { d.BeginPage(); }, kArial}},
      {"text in an unknown font", {page, [](PdfDocument& d) { pdf::DrawText(d, 0, 0, "x", "F", 9, 0, 0); }}},
      {"text in another letter case", {kArial, page, [](PdfDocument& d) { pdf::DrawText(d, 0, 0, "x", "fnt1", 9, 0, 0); }}},
      {"text outside a page", {kArial, [](PdfDocument& d) { pdf::DrawText(d, 0, 0, "x", "Fnt1", 9, 0, 0); }}},
      {"text of size NaN", {kArial, page, [](PdfDocument& d) { pdf::DrawText(d, 0, 0, "x", "Fnt1", NAN, 0, 0); }}},
      {"spacing outside a page", {[](PdfDocument& d) { pdf::SetWordSpacing(d, 1); }}},
      {"an infinite spacing", {page, [](PdfDocument& d) { pdf::SetCharSpacing(d, INFINITY); }}},
  };
  for (const auto& [what, steps] : cases) {
    SCOPED_TRACE(what);
    const TempFolder folder;
    PdfDocument d;
    d.InitPDFFile(folder.File("a.pdf"));
    // Runs all steps but the last, outside the check, so a failing preparation is not mistaken for
    // the refusal.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) steps[i](d);
    // Taken after the preparation, which may number objects of its own; only the refused step must
    // add none.
    const std::int32_t objects = d.Objects().LastObjectNumber();
    EXPECT_THROW(steps.back()(d), PdfError);
    EXPECT_EQ(d.Objects().LastObjectNumber(), objects);  // nothing numbered
    EXPECT_EQ(d.Objects().State(), PdfState::kFailed);
    // The file was started by InitPDFFile, so its absence shows that the failure removed it.
    EXPECT_FALSE(std::filesystem::exists(folder.File("a.pdf")));
  }
}

}  // namespace
