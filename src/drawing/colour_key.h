#pragma once
// The colour key (legend): one row per listed palette entry with its swatch,
// symbol, usage marks, thread texts and either the strands per stitch kind
// (charts) or the thread length (embroidery and quilting designs). The same
// drawing fills the palette panel, the palette editor and the floss palette
// pages of a printout.
#include <cstdint>
#include <string>

#include "base/one_based_list.h"
#include "drawing/drawing_surface.h"
#include "model/pattern_model.h"
#include "services/busy_port.h"

struct ColorKeyState {
  // Palette indexes of the key's rows, in palette order.
  OneBasedList<std::int16_t> LegendList;
  // Results kept for the callers (twips): the running lowest y reached (the
  // caller resets it before a page), the last row's bottom (mouse clicks map
  // to rows by it) and the last-row argument of the last call.
  float ColorKeyBottom = 0;
  float ColorKeyLastRowTop = 0;
  std::int32_t ColorKeyLastEntry = 0;

  int LegendCount() const { return LegendList.Count(); }
};

ColorKeyState& ColorKey();

// Rebuilds LegendList from the palette: every colour, or with the setting
// UsdFloss only the colours some stitch uses.
void BuildLegendList(const PatternModel& pattern);

// Row geometry (twips): rows are kColorKeyRowPitch apart, the first
// kColorKeyFirstRowOffset below the origin.
inline constexpr float kColorKeyFirstRowOffset = 300;
inline constexpr float kColorKeyRowPitch = 1020;

// Draws rows first..last of the key with its origin at (x, y); row r shows
// LegendList element r + ExportRun().PalettePageFirst. Rows outside the list
// are left out. A non-zero low word of options draws the header row of
// default strand counts (charts only). The redraw control, when given, is
// switched off while drawing.
void DrawColorKey(DrawingSurface& surface, const PatternModel& pattern, std::int32_t last_row, float x, float y,
                  std::int32_t options, std::int32_t first_row, ControlHandle redraw_control = nullptr);

// Prints the text at (x, y) followed by the seven stitch-kind icons, each
// with the entry's strand count.
void DrawStrandCounts(DrawingSurface& surface, const PatternModel& pattern, std::int16_t color_index,
                      const std::string& text, float x, float y);
