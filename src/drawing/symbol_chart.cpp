/*
 * Converts character codes to chart cells and paints the whole chart, walking the codes row by row
 * in the same order that SymbolCellOf computes. Painting changes the surface's font and text
 * colour and leaves them changed, while the fill style is put back.
 */
#include "drawing/symbol_chart.h"

#include "base/text_codec.h"
#include "drawing/control_drawing.h"
#include "drawing/skin_colors.h"

SymbolChartCell SymbolCellOf(int code) {
  if (code < 32 || code > 255) return {};
  const int index = code - 32;
  // Code 65 has index 33, which gives row 33 / 14 + 1 = 3 and column 33 % 14 + 1 = 6.
  return {index / kSymbolChartColumns + 1, index % kSymbolChartColumns + 1};
}

std::string DrawSymbolChart(DrawingSurface& surface, ControlHandle box, bool enabled_look,
                            const std::string& font_name, std::int16_t selected_code) {
  Busy().SetRedraw(box, false);
  if (!surface.SetFontName(font_name)) surface.SetFontName("Arial");
  surface.SetFontSize(11);
  surface.State().NoFontMerging = true;
  const Color text_color = enabled_look ? GetSkinTextColor() : GetSkinDimColor();
  const Color frame_color = enabled_look ? kSymbolFrameColor : kSymbolDimmedFrameColor;
  surface.SetForeColor(text_color);

  const std::int16_t fill_style = surface.State().FillStyle;
  surface.SetFillStyle(kFillTransparent);
  int code = 32;
  for (int row = 1; row <= kSymbolChartRows; ++row) {
    for (int column = 1; column <= kSymbolChartColumns; ++column, ++code) {
      const float left = static_cast<float>(column - 1) * kSymbolCellPitch;
      const float top = static_cast<float>(row - 1) * kSymbolCellPitch;
      // The border takes pixels, the rest twips: 21 and 18 pixels match the pitch of 315 and the
      // cell of 270 at 15 twips per pixel.
      const std::int32_t px = (column - 1) * 21;
      const std::int32_t py = (row - 1) * 21;
      Draw3DBorder(surface, LongRect{px, py, px + 18, py + 18}, kBorderSunken);
      if (code == selected_code) surface.Box(left, top, left + kSymbolCellSize, top + kSymbolCellSize, frame_color);
      const std::string character = DecodeWindows1252(std::string(1, static_cast<char>(code)));
      // Half of the space left over on each axis goes before the character, so it must be measured
      // after the font is set.
      surface.SetCurrentPoint(left + (kSymbolCellSize - surface.TextWidth(character)) / 2,
                              top + (kSymbolCellSize - surface.TextHeight(character)) / 2);
      surface.PrintText(character);
    }
  }
  surface.SetFillStyle(fill_style);
  surface.State().NoFontMerging = false;
  Busy().SetRedraw(box, true);
  return surface.State().FontName;
}
