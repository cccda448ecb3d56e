#pragma once
// Text in fonts the document declares without embedding them: a standard
// Type 1 font by name, or a TrueType font whose widths and descriptor come
// from the built-in metrics (pdf_font_metrics.h). Fonts are made outside
// pages and forms under a resource name ([A-Za-z0-9_]+, new among the
// fonts); text is written as Windows-1252, one text object per call.
#include <cstdint>
#include <string_view>

class PdfDocument;

namespace pdf {

// Styles: 0 regular, 1 bold, 2 italic, 3 bold italic.
inline constexpr std::int32_t kFontRegular = 0;
inline constexpr std::int32_t kFontBold = 1;
inline constexpr std::int32_t kFontItalic = 2;
inline constexpr std::int32_t kFontBoldItalic = 3;

// Declares the standard font `base_font` (blanks removed; other styles than
// 1-3 add no suffix). Text in it measures 0.
void LoadFontStandard(PdfDocument& document, std::string_view name, std::string_view base_font,
                      std::int32_t style);
// Declares a TrueType font with its widths and descriptor; names other than
// Times New Roman, Courier New and Symbol are declared as Arial. A style
// outside 0-3 is refused before anything is written.
void LoadFont(PdfDocument& document, std::string_view name, std::string_view base_font, std::int32_t style);

// Width of the text in the document's unit, set in the font with metrics of
// that resource name (letter case ignored) at `size` points under the text
// state; 0 for a standard font or a name no font has.
float Length(PdfDocument& document, std::string_view text, std::string_view font_name, float size);

// Align 1: x is the end of the text, 2: its middle, else its start; y is the
// baseline. A rotation turns the text counter-clockwise about its start.
// The font must be one the document holds.
inline constexpr std::int32_t kAlignLeft = 0;
inline constexpr std::int32_t kAlignRight = 1;
inline constexpr std::int32_t kAlignCentre = 2;
void DrawText(PdfDocument& document, float x, float y, std::string_view text, std::string_view font_name, float size,
              std::int32_t align, float rotate);

// The text state, in points and percent, until changed or the next page.
void SetWordSpacing(PdfDocument& document, float spacing);
void SetCharSpacing(PdfDocument& document, float spacing);
void SetTextHorizontalScaling(PdfDocument& document, float percent);
// Modes 0, 1 and 2; others write nothing.
void SetTextRenderingMode(PdfDocument& document, float mode);

}  // namespace pdf
