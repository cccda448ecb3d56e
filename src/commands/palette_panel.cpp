/*
 * Keeps the palette information page in step with the pattern's colour key: a page offset plus a
 * row gives a legend position, and the legend gives the palette entry shown or edited.
 * PreparePalettePanel resets that state and must run before the page is drawn. Clicks, page steps
 * and font or symbol choices change the shared state or the entry, then redraw through
 * DrawPalettePage or just DrawSelectedPaletteRow. Edits only set PaletteChangesPending, and
 * FinishPalettePanel passes them to the preview on closing.
 */
#include "commands/palette_panel.h"

#include <algorithm>
#include <cmath>

#include "commands/command_state.h"
#include "commands/command_window.h"
#include "drawing/colour_key.h"
#include "drawing/glyph_test.h"
#include "drawing/symbol_chart.h"
#include "model/color_arithmetic.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/event_sounds.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

namespace {

namespace ci = command_index;

constexpr float kKeyLeft = 150;
constexpr float kKeyTop = 300;
// The frame's right edge, 120 + 3915 = 4035, is also kPaletteRowClickRight, so a row takes clicks
// up to its frame.
constexpr float kFrameLeft = 120;
constexpr float kFrameWidth = 3915;
constexpr float kFrameHeight = 1020;
constexpr float kFrameOffset = 450;  // above row r's 1020-twip slot
constexpr std::int32_t kStrandHeader = 1;

std::int16_t TargetRenderMode() {
  return Setting().RenderMode[static_cast<std::size_t>(MainState().OutputTarget & 1)];
}

// Palette entries count from 1, and SelectedPaletteEntry gives 0 for no row, so both ends are
// tested before indexing. The pointer reaches into the pattern itself: writing through it edits
// the palette directly.
PaletteEntry* SelectedEntry(PatternModel& pattern) {
  const std::int16_t index = SelectedPaletteEntry();
  if (index < 1 || index > pattern.ColorCount) return nullptr;
  return &pattern.Palette[static_cast<std::size_t>(index)];
}

// The first font that failed while the page was drawn.
void NoteMissingFont(const std::string& font, const std::string& face_used) {
  std::string& missing = ExportRun().PaletteMissingFont;
  if (missing.empty() && !font.empty() && face_used != font) missing = font;
}

}  // namespace

// PalettePageFirst counts the legend entries before the page and the row counts from 1, so their
// sum is a 1-based legend position: offset 10 and row 3 give element 13.
std::int16_t SelectedPaletteEntry() {
  const auto& legend = ColorKey().LegendList;
  const int element = ExportRun().PalettePageFirst + Commands().PaletteSelectedRow;
  if (element < 1 || element > legend.Count()) return 0;
  return legend[element];
}

void PreparePalettePanel(const PatternModel& pattern) {
  ExportRun().PalettePageFirst = 0;
  Commands().PaletteSelectedRow = 1;
  Commands().PaletteChangesPending = false;
  BuildLegendList(pattern);
}

void FinishPalettePanel(CommandWindow& window, bool opened) {
  MainWindowState& main = MainState();
  if (opened) {
    // PaletteMissingFont is filled while the page is drawn, so the page must be drawn before this
    // call. This message can return at each opening; the notice below is held back by
    // NoticesShown.
    if (Setting().RenderMode[0] == 1 && !ExportRun().PaletteMissingFont.empty()) {
      ShowMessage(message_code::kPaletteFontReplaced);
    }
    if (TargetRenderMode() != 1 && !main.NoticesShown[0] && !Pattern().IsEmbroideryPattern) {
      ShowMessage(message_code::kPaletteRenderNotice);
      main.NoticesShown[0] = true;
    }
    window.MovePointerToButton(ci::kPalette);
    return;
  }
  CommandState& commands = Commands();
  if (!commands.PaletteChangesPending) return;
  commands.PaletteChangesPending = false;
  window.ShowLoadedPattern(-1, 0);
  if (!main.NoticesShown[1]) {
    ShowMessage(message_code::kPaletteSymbolsApplied);
    window.MovePointerToButton(ci::kPalette);
    main.NoticesShown[1] = true;
  }
}

void DrawPalettePage(PalettePanelView& view, const PatternModel& pattern, bool information) {
  const int legend_count = ColorKey().LegendCount();
  if (!information) {
    // The editor's one colour at y 600; no highlight.
    const std::int16_t row = Commands().PaletteSelectedRow;
    view.CopyPageBackground(false);
    if (row >= 1 && row <= legend_count) {
      DrawColorKey(view.PageSurface(false), pattern, row, kKeyLeft, kKeyTop, 0, row, view.PageControl(false));
    }
    view.KeepPageDrawing(false);
    view.PageDrawn(false);
    view.SetPageButtons(row > 1, row < legend_count, legend_count > 1);
    return;
  }
  const std::int16_t first = ExportRun().PalettePageFirst;
  // A last page is shortened to what remains: offset 20 with 10 rows and 23 colours leaves 3. An
  // offset at or past the end leaves 0.
  int rows = MainState().PalettePageRows;
  while (rows > 0 && first + rows > legend_count) --rows;
  ExportRun().PaletteMissingFont.clear();
  view.CopyPageBackground(true);
  if (rows > 0) {
    DrawColorKey(view.PageSurface(true), pattern, rows, kKeyLeft, kKeyTop, kStrandHeader, 1, view.PageControl(true));
  } else {
    // DrawColorKey is skipped here, so the count of an earlier page must be cleared; otherwise the
    // frame and the click test would work on rows that are not there.
    ColorKey().ColorKeyLastEntry = 0;
  }
  // The key is kept before the frame is drawn, so that a later ClearPageDrawing removes only the
  // frame and a new selection needs no new key.
  view.KeepPageDrawing(true);
  DrawSelectedPaletteRow(view, pattern);
  view.PageDrawn(true);
  view.SetPageButtons(first > 0, first + rows < legend_count, MainState().PalettePageRows < legend_count);
}

void DrawSelectedPaletteRow(PalettePanelView& view, const PatternModel& pattern) {
  if (ColorKey().ColorKeyLastEntry == 0) return;
  view.ClearPageDrawing(true);
  DrawingSurface& page = view.PageSurface(true);
  const float top = Commands().PaletteSelectedRow * kColorKeyRowPitch - kFrameOffset;
  page.SetDrawStyle(kLineDot);
  page.SetFillStyle(kFillTransparent);
  page.Box(kFrameLeft, top, kFrameLeft + kFrameWidth, top + kFrameHeight, kBlack);
  page.SetDrawStyle(kLineSolid);
  const std::int16_t index = SelectedPaletteEntry();
  // Without a valid entry the frame stays drawn, but the font combo and symbol chart keep their
  // previous contents.
  if (index < 1 || index > pattern.ColorCount) return;
  const PaletteEntry& entry = pattern.Palette[static_cast<std::size_t>(index)];
  {
    MainWindowState& main = MainState();
    const bool muted = main.EventsMuted;
    // While muted, PaletteFontChosen returns at once, so showing the font cannot count as a change
    // or start another redraw. The former value is put back because a caller may already have
    // muted events.
    main.EventsMuted = true;
    view.SelectFontItem(entry.SymbolFont);
    main.EventsMuted = muted;
  }
  view.ClearSymbolChart();
  const std::string face = DrawSymbolChart(view.SymbolChartSurface(), view.SymbolChartControl(),
                                           view.SymbolChartEnabled(), entry.SymbolFont, entry.SymbolCode);
  view.KeepSymbolChart();
  NoteMissingFont(entry.SymbolFont, face);
}

void PalettePageClick(CommandWindow& window, PalettePanelView& view, const PatternModel& pattern, float x, float y) {
  const ColorKeyState& key = ColorKey();
  const std::int32_t last = key.ColorKeyLastEntry;
  // With no row drawn there is nothing to select.
  if (last > 0 && x <= kPaletteRowClickRight && y >= kPaletteRowsTop && y <= key.ColorKeyLastRowTop &&
      key.ColorKeyLastRowTop > kPaletteRowsTop) {
    // The height from 600 to ColorKeyLastRowTop is split evenly among the rows. With 4 rows ending
    // at 4680, y 2700 gives 2100 * 4 / 4080 = 2.06, hence row 3; y 4680 gives 5, which the clamp
    // brings back to 4.
    const double share = static_cast<double>(y - kPaletteRowsTop) * last / (key.ColorKeyLastRowTop - kPaletteRowsTop);
    const auto row = static_cast<std::int16_t>(std::clamp<std::int32_t>(static_cast<std::int32_t>(std::floor(share)) + 1, 1, last));
    if (row != Commands().PaletteSelectedRow) {
      Commands().PaletteSelectedRow = row;
      PlayEventSound(event_sound::kButtonClick, false);
      DrawSelectedPaletteRow(view, pattern);
      view.PageDrawn(true);
    }
  }
  window.FocusButton(ci::kPalette);
}

void PalettePageStep(CommandWindow& window, PalettePanelView& view, const PatternModel& pattern, int step) {
  std::int16_t& first = ExportRun().PalettePageFirst;
  const std::int16_t rows = MainState().PalettePageRows;
  // Stepping back stops at 0, but stepping forward has no limit here and relies on the next button
  // being enabled only while colours remain.
  first = static_cast<std::int16_t>(step < 0 ? std::max(0, first - rows) : first + rows);
  Commands().PaletteSelectedRow = 1;
  DrawPalettePage(view, pattern, true);
  const int clicked = step < 0 ? 5 : 6;
  // Tested after the redraw, which sets the button states: at the first or last page the pointer
  // moves to the opposite button.
  if (!view.PageButtonEnabled(clicked)) window.MovePointerToButton(clicked == 5 ? 6 : 5);
}

void PaletteFontChosen(PalettePanelView& view, PatternModel& pattern, const std::string& font) {
  if (MainState().EventsMuted) return;
  PaletteEntry* entry = SelectedEntry(pattern);
  if (entry == nullptr) return;
  entry->SymbolFont = font;
  Commands().PaletteChangesPending = true;
  // The whole page is redrawn, not just the chart, because the kept key picture was drawn with the
  // old font.
  DrawPalettePage(view, pattern, true);
}

std::int16_t SymbolCodeAt(float x, float y) {
  const int column = std::clamp(static_cast<int>(std::floor(x / kSymbolCellPitch)), 0, kSymbolChartColumns - 1);
  const int row = std::clamp(static_cast<int>(std::floor(y / kSymbolCellPitch)), 0, kSymbolChartRows - 1);
  // Codes run along the rows from 32: at x 700, y 400 with a pitch of 315, column 2 and row 1 give
  // 32 + 2 + 14 = 48. The last cell gives 32 + 13 + 14 * 15 = 255.
  return static_cast<std::int16_t>(32 + column + kSymbolChartColumns * row);
}

void PaletteSymbolClick(CommandWindow& window, PalettePanelView& view, PatternModel& pattern, float x, float y) {
  PlayEventSound(event_sound::kButtonClick, false);
  PaletteEntry* entry = SelectedEntry(pattern);
  if (entry != nullptr && ColorKey().LegendCount() > 0) {
    const std::int16_t code = SymbolCodeAt(x, y);
    bool take = true;
    // A code the font lacks is taken only after a yes; any other answer leaves the entry and the
    // pending flag alone. The pointer goes back to the chart either way.
    if (!FontHasGlyph(entry->SymbolFont, code)) {
      take = AskQuestion(question_code::kSymbolNotInFont) == kAnswerYes;
      view.PointAtSymbolChart();
    }
    if (take) {
      entry->SymbolCode = code;
      Commands().PaletteChangesPending = true;
      DrawPalettePage(view, pattern, true);
    }
  }
  window.FocusButton(ci::kPalette);
}
