/*
 * Supplies the PDF font name, descriptor line and character widths for four font families in four
 * styles. ChooseFontFamily turns a font name into a family, and MetricsOf passes family and style
 * to that family's function. Each of those starts from Record, which picks the entries out of the
 * tables here, and then fills in the widths, from the font_widths tables or, for Courier New, with
 * one constant. The tables share one layout, family by row and style by column, so a change of
 * order in one has to be made in all of them and in PdfFontFamily.
 */
#include "printing/pdf/pdf_font_metrics.h"

#include <stdexcept>
#include <string>

#include "base/ascii_case.h"
#include "printing/pdf/font_widths/font_widths.h"

namespace {

// The row is the numeric value of PdfFontFamily, the column the style: 0 regular, 1 bold, 2
// italic, 3 bold italic. Family Arial with style 1 therefore gives "Arial,Bold".
constexpr std::string_view kBaseFonts[4][4] = {
    {"CourierNew", "CourierNew,Bold", "CourierNew,Italic", "CourierNew,BoldItalic"},
    {"TimesNewRoman", "TimesNewRoman,Bold", "TimesNewRoman,Italic", "TimesNewRoman,BoldItalic"},
    {"Symbol", "Symbol,Bold", "Symbol,Italic", "Symbol,BoldItalic"},
    {"Arial", "Arial,Bold", "Arial,Italic", "Arial,BoldItalic"},
};

// The descriptor lines as the fonts' tables give them, odd values included
// (Times New Roman bold's 1201 and 1001, Symbol regular's AvgWidth 601, Arial
// regular's -221).
constexpr std::string_view kDescriptors[4][4] = {
    {
        "/Flags 34 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 109 /StemH 109 /ItalicAngle 0 "
        "/CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 /MaxWidth 600 /AvgWidth 600",
        "/Flags 16418 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 191 /StemH 191 /ItalicAngle 0 "
        "/CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 /MaxWidth 600 /AvgWidth 600",
        "/Flags 98 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 109 /StemH 109 /ItalicAngle -11 "
        "/CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 /MaxWidth 600 /AvgWidth 600",
        "/Flags 16482 /FontBBox [-250 -300 720 1000] /MissingWidth 600 /StemV 191 /StemH 191 /ItalicAngle -11 "
        "/CapHeight 833 /XHeight 417 /Ascent 833 /Descent -300 /Leading 133 /MaxWidth 600 /AvgWidth 600",
    },
    {
        "/Flags 34 /FontBBox [-250 -216 1200 1000] /MissingWidth 333 /StemV 73 /StemH 73 /ItalicAngle 0 "
        "/CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 /Leading 149 /MaxWidth 1000 /AvgWidth 401",
        "/Flags 16418 /FontBBox [-250 -216 1201 1000] /MissingWidth 333 /StemV 136 /StemH 136 /ItalicAngle 0 "
        "/CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 /Leading 149 /MaxWidth 1001 /AvgWidth 401",
        "/Flags 98 /FontBBox [-250 -216 1200 1000] /MissingWidth 333 /StemV 73 /StemH 73 /ItalicAngle -11 "
        "/CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 /Leading 149 /MaxWidth 1000 /AvgWidth 402",
        "/Flags 16482 /FontBBox [-250 -216 1200 1000] /MissingWidth 333 /StemV 131 /StemH 131 /ItalicAngle -11 "
        "/CapHeight 891 /XHeight 446 /Ascent 891 /Descent -216 /Leading 149 /MaxWidth 1000 /AvgWidth 412",
    },
    {
        "/Flags 6 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 109 /StemH 109 /ItalicAngle 0 "
        "/CapHeight 1005 /XHeight 503 /Ascent 1005 /Descent -220 /Leading 225 /MaxWidth 1038 /AvgWidth 601",
        "/Flags 16390 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 191 /StemH 191 /ItalicAngle 0 "
        "/CapHeight 1005 /XHeight 503 /Ascent 1005 /Descent -220 /Leading 225 /MaxWidth 1038 /AvgWidth 600",
        "/Flags 70 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 109 /StemH 109 /ItalicAngle -11 "
        "/CapHeight 1005 /XHeight 503 /Ascent 1005 /Descent -220 /Leading 225 /MaxWidth 1038 /AvgWidth 600",
        "/Flags 16454 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 191 /StemH 191 /ItalicAngle -11 "
        "/CapHeight 1005 /XHeight 503 /Ascent 1005 /Descent -220 /Leading 225 /MaxWidth 1038 /AvgWidth 600",
    },
    {
        "/Flags 32 /FontBBox [-250 -221 1190 1000] /MissingWidth 272 /StemV 80 /StemH 80 /ItalicAngle 0 "
        "/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 992 /AvgWidth 441",
        "/Flags 16416 /FontBBox [-250 -212 1120 1000] /MissingWidth 311 /StemV 153 /StemH 153 /ItalicAngle 0 "
        "/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 933 /AvgWidth 479",
        "/Flags 96 /FontBBox [-250 -212 1134 1000] /MissingWidth 259 /StemV 80 /StemH 80 /ItalicAngle -11 "
        "/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 945 /AvgWidth 441",
        "/Flags 16480 /FontBBox [-250 -212 1120 1000] /MissingWidth 311 /StemV 153 /StemH 153 /ItalicAngle -11 "
        "/CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 /Leading 150 /MaxWidth 933 /AvgWidth 479",
    },
};

// Each value equals the MissingWidth in the descriptor at the same row and column, such as 311 for
// Arial bold; keep the two in step.
constexpr std::int32_t kDefaultWidths[4][4] = {
    {600, 600, 600, 600}, {333, 333, 333, 333}, {332, 332, 332, 332}, {272, 311, 259, 311}};

// The test comes before the cast because a negative style would turn into a huge index. It throws
// std::invalid_argument, not PdfError, so a handler for PdfError alone does not catch it.
std::size_t StyleIndex(std::int32_t style) {
  if (style < 0 || style > 3) throw std::invalid_argument("a font style outside 0-3");
  return static_cast<std::size_t>(style);
}

// Fills what all families have in common. FirstChar and LastChar keep their FontMetrics defaults,
// and of the widths only the default entry is set, so the caller still has to add those of the
// characters.
FontMetrics Record(PdfFontFamily family, std::int32_t style) {
  const std::size_t s = StyleIndex(style);
  const auto f = static_cast<std::size_t>(family);
  FontMetrics m;
  m.BaseFont = kBaseFonts[f][s];
  m.Descriptor = kDescriptors[f][s];
  m.Widths[kDefaultWidthEntry] = kDefaultWidths[f][s];
  return m;
}

// Entry i of the table belongs to character FirstChar + i, so FirstChar must have its final value
// before the call. The length comes from the table alone; LastChar is not consulted, and a table
// must not run past the end of m.Widths.
template <std::size_t N>
void CopyWidths(FontMetrics& m, const std::array<std::int16_t, N>& widths) {
  for (std::size_t i = 0; i < N; ++i) m.Widths[m.FirstChar + i] = widths[i];
}

}  // namespace

// Compares the whole name without spaces or regard to ASCII case: "Times New Roman" and
// "timesnewroman" both match. Anything else, including an empty name, "Times" or
// "TimesNewRoman,Bold", falls back to Arial, so style suffixes must not be part of the name.
PdfFontFamily ChooseFontFamily(std::string_view base_font) {
  std::string name;
  for (const char c : base_font)
    if (c != ' ') name += c;
  name = ToUpperAscii(name);
  if (name == "TIMESNEWROMAN") return PdfFontFamily::kTimesNewRoman;
  if (name == "COURIERNEW") return PdfFontFamily::kCourierNew;
  if (name == "SYMBOL") return PdfFontFamily::kSymbol;
  return PdfFontFamily::kArial;
}

// Each character in a fixed-pitch font is equally wide, so no table is needed; LastChar itself is
// included. The style changes only the name and descriptor.
FontMetrics CourierNewMetrics(std::int32_t style) {
  FontMetrics m = Record(PdfFontFamily::kCourierNew, style);
  for (int c = m.FirstChar; c <= m.LastChar; ++c) m.Widths[static_cast<std::size_t>(c)] = 600;
  return m;
}

FontMetrics TimesNewRomanMetrics(std::int32_t style) {
  FontMetrics m = Record(PdfFontFamily::kTimesNewRoman, style);
  // The width table differs by style here, unlike Symbol's. Record has already refused a bad
  // style, so this second StyleIndex call only converts it.
  CopyWidths(m, font_widths::kTimesNewRoman[StyleIndex(style)]);
  return m;
}

FontMetrics SymbolMetrics(std::int32_t style) {
  FontMetrics m = Record(PdfFontFamily::kSymbol, style);
  // Must stand before CopyWidths, which places the table from here on: its entry 0 is the width of
  // character 30, entry 35 that of character 65. All four styles share this one table.
  m.FirstChar = 30;
  CopyWidths(m, font_widths::kSymbol);
  return m;
}

FontMetrics ArialMetrics(std::int32_t style) {
  FontMetrics m = Record(PdfFontFamily::kArial, style);
  CopyWidths(m, font_widths::kArial[StyleIndex(style)]);
  return m;
}

FontMetrics MetricsOf(PdfFontFamily family, std::int32_t style) {
  switch (family) {
    case PdfFontFamily::kCourierNew: return CourierNewMetrics(style);
    case PdfFontFamily::kTimesNewRoman: return TimesNewRomanMetrics(style);
    case PdfFontFamily::kSymbol: return SymbolMetrics(style);
    // Leaves the switch for the return below, so a family value outside the enumerators would also
    // get Arial's metrics instead of running off the end of the function.
    case PdfFontFamily::kArial: break;
  }
  return ArialMetrics(style);
}
