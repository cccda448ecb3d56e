/*
 * Draws the colour key: one row per listed colour with its swatch, samples of its uses, thread
 * texts and strand counts or thread length. BuildLegendList fills the shared list in ColorKey()
 * with palette indices and has to run before DrawColorKey, which turns row numbers into list
 * positions and passes each index to DrawRow. DrawRow also leaves the extent of what was drawn in
 * the same shared state. DrawStrandCounts serves both the heading with the default strands and the
 * single rows of a chart.
 */
#include "drawing/colour_key.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/numbers.h"
#include "base/text_fields.h"
#include "drawing/drawing_primitives.h"
#include "model/color_arithmetic.h"
#include "model/display_colors.h"
#include "model/export_state.h"
#include "model/print_state.h"
#include "services/busy_cursor.h"
#include "services/language_texts.h"
#include "services/render_settings.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

// Metres of thread per palette index, for designs only.
using ThreadLengths = std::array<float, PatternModel::kMaxColors + 1>;

// The figure shown is the sum of the record distances in 0.05 mm over
// 10,000 (so twice the stitched path in metres), every record counted;
// a quilting path is one colour, measured in micrometres. Each step is
// added in double precision and the sum kept in single precision.
ThreadLengths ComputeThreadLengths(const PatternModel& pattern) {
  // Every entry starts at zero, and a chart returns them that way.
  ThreadLengths lengths{};
  if (pattern.IsEmbroideryPattern) {
    const auto& stitches = pattern.EmbroideryStitches;
    // Records count from 1 and each distance needs the one before, so the loop starts at 2 and
    // fewer than two records add nothing. A step belongs to the colour of the stitch it leads to;
    // dx 3000 and dy 4000 add 5000 / 10000 = 0.5.
    for (int i = 2; i <= pattern.EmbroideryStitchCount(); ++i) {
      const double dx = stitches[i].X - stitches[i - 1].X;
      const double dy = stitches[i].Y - stitches[i - 1].Y;
      float& length = lengths[stitches[i].ColorIndex];
      length = static_cast<float>(length + std::sqrt(dx * dx + dy * dy) / 10000);
    }
  } else if (pattern.IsQuiltPattern) {
    const auto& points = pattern.QuiltPoints;
    for (int i = 2; i <= pattern.QuiltPointCount(); ++i) {
      const double dx = static_cast<double>(points[i].X) - points[i - 1].X;
      const double dy = static_cast<double>(points[i].Y) - points[i - 1].Y;
      lengths[1] = static_cast<float>(lengths[1] + std::sqrt(dx * dx + dy * dy) / 1000000);
    }
  }
  return lengths;
}

// Number, " - " name, " - " strands; the parts that are empty are left out.
std::string ThreadLine(const PaletteEntry& entry, int thread) {
  std::string line = entry.FlossNumber[thread];
  if (!entry.FlossName[thread].empty()) line += " - " + entry.FlossName[thread];
  if (entry.StrandCount[thread] != 0)
    line += " - " + GetText(text_key::kStrandCount, std::to_string(entry.StrandCount[thread]));
  return line;
}

void PrintAt(DrawingSurface& surface, float x, float y, const std::string& text) {
  surface.SetCurrentPoint(x, y);
  surface.PrintText(text);
}

// The swatch is 310 wide and 960 high at the left edge; u then moves right past each sample, and
// the texts start where it ends.
void DrawRow(DrawingSurface& surface, const PatternModel& pattern, std::int16_t e, float x, float row_top,
             Color fore, const ThreadLengths& lengths) {
  const PaletteEntry& entry = pattern.Palette.at(e);
  const float R = row_top;
  DrawStitchBox(surface, pattern, x, R, 310, 960, e);

  surface.SetFillStyle(kFillSolid);
  // A single thread's texts are moved down by 180 to sit nearer the middle of the swatch. A blend
  // keeps 0, because its second thread needs the lines at 630 and 795.
  float o = 180;
  if (entry.HasBlend()) {
    // The second colour of a blend covers the lower half of the swatch, with a line at 480 as the
    // border between the two.
    surface.FilledBox(x + 30, R + 480, x + 30 + 255, R + 480 + 450, entry.BlendFillColor);
    surface.Line(x, R + 480, x + 315, R + 480, fore);
    o = 0;
  }

  // A colour no cell uses gets a dotted outline.
  if (entry.UsageFlags & kUsedByCells) {
    surface.SetDrawStyle(kLineSolid);
  } else {
    surface.SetDrawStyle(kLineDot);
    surface.SetDrawMode(kDrawXorPen);
  }
  surface.SetFillStyle(kFillTransparent);
  surface.Box(x, R, x + 310, R + 960, fore);
  // Pen mode and line style go back to normal here, so the symbol and the samples do not inherit
  // the dotted outline's settings.
  surface.SetDrawMode(kDrawCopyPen);
  surface.SetDrawStyle(kLineSolid);

  const std::int16_t mode = RenderMode();
  // Only these render modes put the colour's symbol on the swatch.
  if (mode == 1 || mode == 2 || mode == 6) {
    BeginSymbolFont(surface, 315, 960);
    DrawSymbol(pattern, x, R, e, 1, kSymbolSlot);
    EndSymbolFont();
  }

  // Each sample drawn moves the texts 105 further right: a colour used by back stitches and beads
  // has its texts at about x + 375 + 210 = x + 585, an unmarked one at x + 375.
  float u = static_cast<float>(RoundHalfEven(x + 375));
  surface.SetFillStyle(kFillSolid);
  surface.SetFillColor(entry.FillColor);
  if (entry.UsageFlags & kUsedByBackStitches) {
    surface.Box(u, R, u + 45, R + 960, fore);
    u += 105;
  }
  if (entry.UsageFlags & kUsedByKnots) {
    surface.Circle(u + 15, R + 480, 30, fore);
    u += 105;
  }
  if (entry.UsageFlags & kUsedByBeads) {
    // Aspect 2 makes the bead upright, 60 up and down from the centre and 30 to each side.
    surface.Circle(u + 15, R + 480, 60, fore, 2);
    u += 105;
  }
  surface.SetFillStyle(kFillTransparent);

  PrintAt(surface, u, R - 15 + o, ThreadLine(entry, 0));
  PrintAt(surface, u, R + 150 + o, entry.LineDescription[0]);
  if (pattern.IsChart()) {
    DrawStrandCounts(surface, pattern, e, GetText(text_key::kColourStrandsHeading), u, R + 390 + o);
  } else {
    // Designs show a length instead of strand counts, first in metres and then in yards of 0.9144
    // m: 12.5 is followed by 13.67.
    const float metres = lengths[static_cast<std::size_t>(e)];
    PrintAt(surface, u, R + 240 + 2 * o,
            GetText(text_key::kThreadLength, FormatRounded(metres, 2), FormatRounded(static_cast<float>(metres / 0.9144), 2)));
  }
  if (entry.HasBlend()) {
    PrintAt(surface, u, R + 630, ThreadLine(entry, 1));
    PrintAt(surface, u, R + 795, entry.LineDescription[1]);
  }

  ColorKeyState& key = ColorKey();
  // The bottom only grows here, so a row drawn higher up later does not shrink it.
  // ColorKeyLastRowTop receives the lower edge of the swatch, 960 below the row's top, and follows
  // the row drawn last.
  key.ColorKeyBottom = std::max(key.ColorKeyBottom, R + kColorKeyRowPitch + 150);
  key.ColorKeyLastRowTop = R + 960;
}

}  // namespace

ColorKeyState& ColorKey() {
  // Created on the first call and then shared by all callers, so the list and extents last between
  // drawings.
  static ColorKeyState state;
  return state;
}

void BuildLegendList(const PatternModel& pattern) {
  auto& list = ColorKey().LegendList;
  list.Clear();
  // The limit keeps the index inside the palette even if the pattern claims more colours. Entry 0
  // is left out, as it holds the background colour and the default strands. With UsdFloss on and
  // colour 2 of 4 unused, the list becomes 1, 3, 4.
  const int count = std::min<int>(pattern.ColorCount, PatternModel::kMaxColors);
  for (int i = 1; i <= count; ++i)
    if (pattern.Palette[static_cast<std::size_t>(i)].UsageFlags != 0 || !Setting().UsdFloss)
      list.Add(static_cast<std::int16_t>(i));
}

void DrawColorKey(DrawingSurface& surface, const PatternModel& pattern, std::int32_t last_row, float x, float y,
                  std::int32_t options, std::int32_t first_row, ControlHandle redraw_control) {
  const ThreadLengths lengths = ComputeThreadLengths(pattern);

  if (redraw_control != nullptr) SetRedraw(redraw_control, false);
  Primitives().SymbolFontFallback = false;
  Color fore = surface.ForeColor();
  // On an output page the texts and outlines are black, whatever colour the surface came with.
  if (PrintPage().DrawingOutputPage) {
    surface.SetForeColor(kBlack);
    fore = kBlack;
  }

  // Only the low 16 bits of options decide on the heading; palette entry 0 supplies its counts.
  if ((options & 0xFFFF) != 0 && pattern.IsChart())
    DrawStrandCounts(surface, pattern, 0, GetText(text_key::kDefaultStrandsHeading), x, y);

  ColorKeyState& key = ColorKey();
  const std::int32_t page_first = ExportRun().PalettePageFirst;
  for (std::int32_t r = first_row; r <= last_row; ++r) {
    // Row offsets are 32-bit, so a run of any length stays in place.
    const std::int64_t position = static_cast<std::int64_t>(r) + page_first;
    // A row outside the list is skipped but still takes up its place, so later rows do not move
    // up.
    if (position < 1 || position > key.LegendCount()) continue;
    const std::int16_t e = key.LegendList[static_cast<int>(position)];
    // Places count from first_row, not from row 1. With first_row 3 and PalettePageFirst 20, row 3
    // shows list position 23 directly at the first row offset.
    const float row_top = y + kColorKeyFirstRowOffset + static_cast<float>(r - first_row) * kColorKeyRowPitch;
    DrawRow(surface, pattern, e, x, row_top, fore, lengths);
  }

  // This is the last row asked for, even when the list ended before it.
  key.ColorKeyLastEntry = last_row;
  if (redraw_control != nullptr) SetRedraw(redraw_control, true);
}

void DrawStrandCounts(DrawingSurface& surface, const PatternModel& pattern, std::int16_t color_index,
                      const std::string& text, float x, float y) {
  const PaletteEntry& entry = pattern.Palette.at(color_index);
  const Color fore = surface.ForeColor();
  PrintAt(surface, x, y, text);
  // The boxes start 90 after the measured end of the heading, so a longer translation pushes them
  // right.
  float c = x + surface.TextWidth(text) + 90;
  surface.SetFillStyle(kFillTransparent);
  const float top = y + 30;
  for (int k = 1; k <= 7; ++k) {
    if (k != 7) {
      // The dotted style set for the sixth box lasts until the seventh step sets it back to solid
      // before drawing its circle, so these two must stay in this order.
      if (k == 6) surface.SetDrawStyle(kLineDot);
      surface.Box(c, top, c + 120, top + 120, fore);
    }
    switch (k) {
      case 1: surface.FilledBox(c, top, c + 120, top + 120, fore); break;
      case 2: DrawSteppedTriangle(surface, pattern, c, top, 60, 60, 0, 7); break;
      case 3:
        surface.FilledBox(c, top, c + 60, top + 60, fore);
        surface.FilledBox(c + 60, top + 60, c + 120, top + 120, fore);
        break;
      case 4: surface.FilledBox(c, top, c + 60, top + 60, fore); break;
      case 5:
        surface.Line(c, top, c + 90, top + 90, fore);
        surface.Line(c + 90, top, c, top + 90, fore);
        break;
      case 7:
        surface.SetDrawStyle(kLineSolid);
        surface.SetFillStyle(kFillSolid);
        surface.SetFillColor(fore);
        surface.Circle(c + 60, y + 90, 30, fore);
        surface.SetFillStyle(kFillTransparent);
        break;
      default: break;
    }
    // Box k goes with StrandsByKind[k - 1]. With c = 1000 the box spans 1000 to 1120, its count is
    // printed at 1135 and the next box begins at 1360.
    PrintAt(surface, c + 135, y, std::to_string(entry.StrandsByKind[static_cast<std::size_t>(k - 1)]));
    c += 360;
  }
  surface.SetDrawStyle(kLineSolid);
  surface.SetFillStyle(kFillTransparent);
}
