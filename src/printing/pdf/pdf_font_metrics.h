#pragma once
// The metrics of the fonts the writer declares without embedding them:
// Courier New, Times New Roman, Symbol and Arial, each in the styles 0
// regular, 1 bold, 2 italic and 3 bold italic. Constant data: building a
// record reads no file.
#include <array>
#include <cstdint>
#include <string_view>

enum class PdfFontFamily : std::int32_t { kCourierNew = 0, kTimesNewRoman = 1, kSymbol = 2, kArial = 3 };

struct FontMetrics {
  // The family's name and, for styles 1-3, ",Bold", ",Italic" or ",BoldItalic".
  std::string_view BaseFont;
  std::uint8_t FirstChar = 32;  // Symbol 30
  std::uint8_t LastChar = 255;
  // The FontDescriptor entries after /FontName, one line.
  std::string_view Descriptor;
  // Entry c is the width of code c in thousandths of an em for FirstChar
  // <= c <= LastChar, 0 below; entry 256 is the default width (the
  // descriptor's MissingWidth). Entry 0 is not used.
  std::array<std::int32_t, 257> Widths{};

  // The width Length counts for a code: its own, or the default outside
  // FirstChar..LastChar.
  std::int32_t WidthOf(int code) const {
    return code >= FirstChar && code <= LastChar ? Widths[static_cast<std::size_t>(code)] : Widths[256];
  }
};

inline constexpr int kDefaultWidthEntry = 256;

// Blanks removed and upper-cased, "TIMESNEWROMAN", "COURIERNEW" and "SYMBOL"
// pick their tables; every other name is Arial.
PdfFontFamily ChooseFontFamily(std::string_view base_font);

// A style outside 0-3 throws std::invalid_argument.
FontMetrics CourierNewMetrics(std::int32_t style);
FontMetrics TimesNewRomanMetrics(std::int32_t style);
FontMetrics SymbolMetrics(std::int32_t style);
FontMetrics ArialMetrics(std::int32_t style);
FontMetrics MetricsOf(PdfFontFamily family, std::int32_t style);
