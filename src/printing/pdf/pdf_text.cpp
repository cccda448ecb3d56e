/*
 * Makes fonts outside the page and form streams, and writes text objects and text-state operators
 * into the open stream. LoadFont packs family and style into its resource's Detail; PointsWide
 * unpacks them to sum the built-in widths, and gives 0 when it finds no such font. Length returns
 * that sum in the document's unit, and DrawText uses it to find where aligned text starts. The
 * spacing and scaling setters record their value in objects.Text as well as writing it, because
 * the measurement reads it there: operator and record must change together.
 */
#include "printing/pdf/pdf_text.h"

#include <cmath>
#include <string>

#include "base/ascii_case.h"
#include "base/text_codec.h"
#include "printing/pdf/pdf_document.h"
#include "printing/pdf/pdf_font_metrics.h"
#include "printing/pdf/pdf_values.h"

namespace pdf {
namespace {

constexpr int kWidthsPerLine = 16;

// A font resource's Detail: 0 for a standard font, else family x 4 + style + 1.
std::int32_t MetricsDetail(PdfFontFamily family, std::int32_t style) {
  // The 1 added keeps family 0 in regular style apart from the 0 of a standard font. Family 2 in
  // bold gives 2 x 4 + 1 + 1 = 10, and PointsWide gets back (10 - 1) / 4 = 2 and (10 - 1) % 4 = 1.
  return static_cast<std::int32_t>(family) * 4 + style + 1;
}

// The first font with metrics of that name, letter case ignored.
const PdfResource* FontWithMetrics(const PdfObjectService& objects, std::string_view name) {
  const std::string wanted = ToUpperAscii(name);
  for (const PdfResource& r : objects.Resources()) {
    // A standard font of that name does not end the search. The result points at the list's own
    // entry, so use it before more fonts are added.
    if (r.Kind == PdfResourceKind::kFont && r.Detail != 0 && ToUpperAscii(r.Name) == wanted) return &r;
  }
  return nullptr;
}

// Width in points of 1252-encoded text.
float PointsWide(const PdfObjectService& objects, std::string_view encoded, std::string_view font_name, float size) {
  const PdfResource* font = FontWithMetrics(objects, font_name);
  if (font == nullptr) return 0.0f;
  const FontMetrics metrics =
      MetricsOf(static_cast<PdfFontFamily>((font->Detail - 1) / 4), (font->Detail - 1) % 4);
  // Widths are whole thousandths of the font size, so the sum stays exact until it becomes a float
  // below.
  std::int64_t sum = 0;
  int blanks = 0;
  for (const char c : encoded) {
    const int code = static_cast<unsigned char>(c);
    sum += metrics.WidthOf(code);
    if (code == 32) ++blanks;
  }
  const PdfTextState& t = objects.Text;
  // Character spacing counts once per character, the last included, and the scaling applies to the
  // spacings too. With a width sum of 1000 at size 12, 4 characters of which one is a blank, word
  // spacing 2 and character spacing 0.5, this is 12 + 2 + 2 = 16 points, or 8 at 50 percent.
  return (static_cast<float>(sum) * size / 1000.0f + static_cast<float>(blanks) * t.WordSpacing +
          static_cast<float>(encoded.size()) * t.CharSpacing) *
         t.HorizScaling / 100.0f;
}

// A standard font's name is written after "/" as it is: no blank, no
// delimiter, nothing outside printable ASCII.
bool IsBaseFontName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    // Bytes from 0x80 up are refused whether char is signed or not: as negative values they fall
    // under the first test, otherwise under the second. "#" is refused because it starts an escape
    // in a PDF name.
    if (c <= 0x20 || c >= 0x7F || std::string_view("()<>[]{}/%#").find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::string StyleSuffix(std::int32_t style) {
  switch (style) {
    case kFontBold: return ",Bold";
    case kFontItalic: return ",Italic";
    case kFontBoldItalic: return ",BoldItalic";
    default: return "";
  }
}

// Runs the checks shared by the text-state setters before calling `write`, so a value they refuse
// is neither written nor recorded.
template <class Write>
void SetTextState(PdfDocument& document, float value, const char* what, Write&& write) {
  PdfObjectService& objects = document.Objects();
  objects.Run([&] {
    objects.RequireStream(what);
    PdfObjectService::RequireFinite({value});
    write(objects);
  });
}

}  // namespace

void LoadFontStandard(PdfDocument& document, std::string_view name, std::string_view base_font,
                      std::int32_t style) {
  PdfObjectService& objects = document.Objects();
  objects.Run([&] {
    objects.RequireOutsideStreams("a font made");
    objects.RequireNewResourceName(PdfResourceKind::kFont, name);
    std::string base;
    // Blanks go before the check, which would refuse them: "Courier New" becomes "CourierNew". A
    // name of blanks alone ends up empty and is refused.
    for (const char c : base_font)
      if (c != ' ') base += c;
    if (!IsBaseFontName(base)) PdfObjectService::Refuse("a font name that cannot be written");
    const std::int32_t font = objects.OpenObject();
    objects.WriteLine("<< /Type /Font /Subtype /Type1 /Name /" + std::string(name) + " /BaseFont /" + base +
                      StyleSuffix(style) + " /Encoding /WinAnsiEncoding >>");
    objects.CloseObject();
    objects.AddResource(PdfResourceKind::kFont, name, font);
  });
}

void LoadFont(PdfDocument& document, std::string_view name, std::string_view base_font, std::int32_t style) {
  PdfObjectService& objects = document.Objects();
  objects.Run([&] {
    objects.RequireOutsideStreams("a font made");
    objects.RequireNewResourceName(PdfResourceKind::kFont, name);
    // This must come before the style is packed into Detail: style 4 of family 0 would give 5,
    // which reads back as family 1 in regular style.
    if (style < 0 || style > 3) PdfObjectService::Refuse("a font style outside 0-3");
    const PdfFontFamily family = ChooseFontFamily(base_font);
    const FontMetrics metrics = MetricsOf(family, style);

    std::string text;
    const std::int32_t font = objects.OpenObject();
    // The descriptor is referred to by the number after the font's own, before it exists. It must
    // therefore be the very next object opened, with none made in between.
    PdfObjectService::AddLine(text, "<< /Type /Font \r/Subtype /TrueType\r/Name /" + std::string(name) +
                                        "\r/BaseFont /" + std::string(metrics.BaseFont) + "\r/FirstChar " +
                                        std::to_string(metrics.FirstChar) + "\r/LastChar " +
                                        std::to_string(metrics.LastChar) + "\r/FontDescriptor " +
                                        std::to_string(font + 1) + " 0 R\r/Encoding /WinAnsiEncoding\r/Widths [");
    std::string widths;
    // The width table is indexed by the character code itself, not by its distance from FirstChar.
    for (int code = metrics.FirstChar; code <= metrics.LastChar; ++code) {
      widths += objects.Number(static_cast<float>(metrics.Widths[static_cast<std::size_t>(code)])) + " ";
      // The last code also ends a line, so a short remainder is not lost: 40 codes give lines of
      // 16, 16 and 8 widths.
      if ((code - metrics.FirstChar + 1) % kWidthsPerLine == 0 || code == metrics.LastChar) {
        PdfObjectService::AddLine(text, widths);
        widths.clear();
      }
    }
    PdfObjectService::AddLine(text, "] >>");
    objects.WriteBytes(text);
    objects.CloseObject();
    objects.AddResource(PdfResourceKind::kFont, name, font, MetricsDetail(family, style));
    // Takes the number that the font object has already named as its FontDescriptor.
    objects.OpenObject();
    objects.WriteLine("<<\r/Type /FontDescriptor\r/FontName /" + std::string(metrics.BaseFont) + "\r" +
                      std::string(metrics.Descriptor) + "\r>>");
    objects.CloseObject();
  });
}

// Needs no open stream, so text can be measured before a page is begun. It measures the encoded
// bytes, as DrawText does, so both arrive at the same width.
float Length(PdfDocument& document, std::string_view text, std::string_view font_name, float size) {
  PdfObjectService& objects = document.Objects();
  return objects.Run([&] {
    PdfObjectService::RequireFinite({size});
    return objects.ToUnits(PointsWide(objects, EncodeWindows1252(text), font_name, size));
  });
}

void DrawText(PdfDocument& document, float x, float y, std::string_view text, std::string_view font_name, float size,
              std::int32_t align, float rotate) {
  PdfObjectService& objects = document.Objects();
  objects.Run([&] {
    objects.RequireStream("text drawn");
    PdfObjectService::RequireFinite({x, y, size, rotate});
    if (!objects.FindResource(PdfResourceKind::kFont, font_name))
      PdfObjectService::Refuse("no font is named " + std::string(font_name));
    const std::string encoded = EncodeWindows1252(text);
    float start = x;
    // With x at 100 and a width of 40, right-aligned text starts at 60 and centred text at 80.
    // Where no metrics are found the width is 0 and the text starts at x. The shift runs along the
    // page's x axis even when the text is rotated.
    if (align == kAlignRight || align == kAlignCentre) {
      const float wide = objects.ToUnits(PointsWide(objects, encoded, font_name, size));
      start = align == kAlignRight ? x - wide : x - wide / 2;
    }
    std::string lines;
    // The whole text object is gathered first and written at once, so a number refused on the way
    // leaves no BT without its ET in the stream.
    PdfObjectService::AddLine(lines, "BT");
    // The size is already in points; only the position is converted from the document's unit.
    PdfObjectService::AddLine(lines, "/" + std::string(font_name) + " " + objects.Number(size) + " Tf");
    const std::string at = objects.Points(start) + " " + objects.Points(y);
    // Tm takes the rotation and the start point as one matrix: 90 degrees gives "0 1 -1 0" before
    // the position. Unrotated text needs only Td, since BT resets the text matrix.
    if (rotate != 0) {
      const float r = rotate * kPdfPi / 180.0f;
      const auto s = static_cast<float>(std::sin(static_cast<double>(r)));
      const auto c = static_cast<float>(std::cos(static_cast<double>(r)));
      PdfObjectService::AddLine(lines, objects.Number(c) + " " + objects.Number(s) + " " + objects.Number(-s) + " " +
                                           objects.Number(c) + " " + at + " Tm");
    } else {
      PdfObjectService::AddLine(lines, at + " Td");
    }
    // Escaping comes after encoding, on the bytes actually written; a bare parenthesis or
    // backslash could end or alter the string.
    PdfObjectService::AddLine(lines, "(" + EscapePdfText(encoded) + ") Tj");
    PdfObjectService::AddLine(lines, "ET");
    objects.WriteBytes(lines);
  });
}

void SetWordSpacing(PdfDocument& document, float spacing) {
  SetTextState(document, spacing, "a word spacing set", [&](PdfObjectService& objects) {
    // The value is recorded after the line is written, so a number the writer refuses leaves later
    // measurements unchanged.
    objects.WriteLine(objects.Number(spacing) + " Tw");
    objects.Text.WordSpacing = spacing;
  });
}

void SetCharSpacing(PdfDocument& document, float spacing) {
  SetTextState(document, spacing, "a character spacing set", [&](PdfObjectService& objects) {
    objects.WriteLine(objects.Number(spacing) + " Tc");
    objects.Text.CharSpacing = spacing;
  });
}

void SetTextHorizontalScaling(PdfDocument& document, float percent) {
  SetTextState(document, percent, "a text scaling set", [&](PdfObjectService& objects) {
    objects.WriteLine(objects.Number(percent) + " Tz");
    objects.Text.HorizScaling = percent;
  });
}

// The mode is not kept in objects.Text, because it has no effect on the width of text.
void SetTextRenderingMode(PdfDocument& document, float mode) {
  SetTextState(document, mode, "a text rendering mode set", [&](PdfObjectService& objects) {
    // The operator takes a whole number; other values are ignored like 3.
    if (mode == 0 || mode == 1 || mode == 2) objects.WriteLine(objects.Number(mode) + " Tr");
  });
}

}  // namespace pdf
