// Palette symbols centred in a cell or half cell.
#include "base/text_codec.h"
#include "drawing/drawing_primitives.h"
#include "model/display_colors.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/render_settings.h"

namespace {

constexpr const char* kFallbackFont = "Arial";

// Draws one symbol in the given font; false when the font cannot be
// selected or the code is no character.
bool PrintSymbol(DrawingSurface& target, const PaletteEntry& entry, const std::string& font, float x, float y, int size, int slot) {
  const PrimitiveState& state = Primitives();
  const float points = state.SymbolFontSizes.at(size);
  if (target.State().FontName != font || target.State().FontSize != points) {
    target.SetFontSize(points);
    if (!target.SetFontName(font)) return false;
    target.SetFontSize(points);
  }
  // An unknown slot draws in the fill colour.
  target.SetForeColor(DisplayColor(entry, slot >= 1 && slot <= 6 ? slot : kFillSlot));
  target.SetFontUnderline(false);
  const int code = RenderMode() == 1 ? entry.SymbolCode : entry.DisplaySymbolCode;
  if (code < 0 || code > 255) return false;
  const std::string text = DecodeWindows1252(std::string(1, static_cast<char>(code)));
  target.SetCurrentPoint(x + (state.SymbolCellWidths.at(size) - target.TextWidth(text)) / 2,
                         y + (state.SymbolCellHeights.at(size) - target.TextHeight(text)) / 2);
  target.PrintText(text);
  return true;
}

}  // namespace

void BeginSymbolFont(DrawingSurface& surface, float cell_width, float cell_height) {
  PrimitiveState& state = Primitives();
  state.SymbolTarget = &surface;
  state.SymbolTargetFontName = surface.State().FontName;
  state.SymbolTargetFontSize = surface.State().FontSize;
  const float full = 0.045f * cell_width;
  state.SymbolFontSizes = {0, full, 0.6f * full};
  state.SymbolCellWidths = {0, cell_width, 0.5f * cell_width};
  state.SymbolCellHeights = {0, cell_height, 0.5f * cell_height};
}

void DrawSymbol(const PatternModel& pattern, float x, float y,
                std::int16_t color_index, std::int16_t size, std::int16_t slot) {
  PrimitiveState& state = Primitives();
  if (state.SymbolTarget == nullptr) return;
  DrawingSurface& target = *state.SymbolTarget;
  const PaletteEntry& entry = pattern.Palette.at(color_index);
  if (MainState().OutputTarget == 0 && RenderMode() == 1 && entry.SymbolCode == 0) return;
  const Color fore = target.ForeColor();
  const std::string font = state.SymbolFontFallback ? std::string(kFallbackFont) : entry.SymbolFont;
  // A failing font is replaced by Arial once; when Arial fails too the
  // symbol is left out rather than retried.
  if (!PrintSymbol(target, entry, font, x, y, size, slot)) {
    // The palette panel names the first font that failed (message 7).
    if (ExportRun().PaletteMissingFont.empty() && font != kFallbackFont) ExportRun().PaletteMissingFont = font;
    state.SymbolFontFallback = true;
    if (font != kFallbackFont) PrintSymbol(target, entry, kFallbackFont, x, y, size, slot);
  }
  target.SetForeColor(fore);
}

void EndSymbolFont() {
  PrimitiveState& state = Primitives();
  if (state.SymbolTarget == nullptr) return;
  state.SymbolTarget->SetFontName(state.SymbolTargetFontName);
  state.SymbolTarget->SetFontSize(state.SymbolTargetFontSize);
  state.SymbolTarget = nullptr;
}
