#pragma once
// The chart of a symbol font: 16 rows of 14 cells holding the characters 32
// to 255 (Windows-1252), each cell a sunken square of 270 twips on a pitch of
// 315, the selected character framed in red (dark red when dimmed). The
// palette panel and the symbol font dialog show it.
#include <cstdint>
#include <string>

#include "drawing/drawing_surface.h"
#include "services/busy_port.h"

inline constexpr int kSymbolChartRows = 16;
inline constexpr int kSymbolChartColumns = 14;
inline constexpr float kSymbolCellSize = 270;   // twips
inline constexpr float kSymbolCellPitch = 315;  // twips
inline constexpr Color kSymbolFrameColor = 255;        // red
inline constexpr Color kSymbolDimmedFrameColor = 192;  // dark red

struct SymbolChartCell {
  int Row = 0;     // 1..16, 0 for a code outside the chart
  int Column = 0;  // 1..14
};

// Where a code stands in the chart.
SymbolChartCell SymbolCellOf(int code);

// Draws the chart on the surface of the box, which the caller has cleared
// (its redrawing is switched off meanwhile) in the font, or in Arial when the surface cannot select it, at
// 11 points, without characters from other fonts. Returns the face used.
std::string DrawSymbolChart(DrawingSurface& surface, ControlHandle box, bool enabled_look,
                            const std::string& font_name, std::int16_t selected_code);
