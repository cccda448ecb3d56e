#pragma once
// The palette information panel (side panel 2): the colour key of the
// loaded pattern in pages, one selected row, and for it the symbol font and
// the symbol of symbol rendering. Changes are written into the palette
// entry at once; the preview takes them when the panel closes or changes
// width (notice 26 once per run). The page drawing also draws the palette
// editor's colour row. State: ExportRun().PalettePageFirst and
// PaletteMissingFont, Commands().PaletteSelectedRow and
// PaletteChangesPending, MainState().PalettePageRows and NoticesShown,
// ColorKey()'s legend and last row.
#include <cstdint>

#include "commands/palette_panel_view.h"

class CommandWindow;
struct PatternModel;

// Twips of the page: rows start at y 600, 1020 apart; clicks count up to
// x 4035; symbol cells are 315 square.
inline constexpr float kPaletteRowsTop = 600;
inline constexpr float kPaletteRowClickRight = 4035;

// Before the panel is widened on opening: first page, first row, no change
// pending, the legend rebuilt.
void PreparePalettePanel(const PatternModel& pattern);
// After the slide: after opening, message 7 for a symbol font that failed
// in symbol rendering, notice 20 once per run when symbols are not shown
// (never for a machine design), the pointer on the Palette button; after
// closing, a pending change drawn and notice 26 once per run.
void FinishPalettePanel(CommandWindow& window, bool opened);

// DrawPalettePage: the information page (true) or the editor's row (false).
void DrawPalettePage(PalettePanelView& view, const PatternModel& pattern, bool information);
// The dotted frame of the selected row and the symbol chart of its entry.
void DrawSelectedPaletteRow(PalettePanelView& view, const PatternModel& pattern);

// The palette entry of the selected row (0 when the row is outside the key).
std::int16_t SelectedPaletteEntry();

// Main.imD2Pal_MouseDown at x, y twips.
void PalettePageClick(CommandWindow& window, PalettePanelView& view, const PatternModel& pattern, float x, float y);
// cBtn(5) (-1) or cBtn(6) (+1) while the information page is shown.
void PalettePageStep(CommandWindow& window, PalettePanelView& view, const PatternModel& pattern, int step);
// Main.cD2Fnt_Click with the chosen item's text (ignored while EventsMuted).
void PaletteFontChosen(PalettePanelView& view, PatternModel& pattern, const std::string& font);
// Main.cD2Smb_MouseDown at x, y twips.
void PaletteSymbolClick(CommandWindow& window, PalettePanelView& view, PatternModel& pattern, float x, float y);

// The symbol code of the chart cell under x, y twips, the edges clamped
// into the 14 x 16 cells (32..255).
std::int16_t SymbolCodeAt(float x, float y);
