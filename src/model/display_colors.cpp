/*
 * Derives the colours that drawings use from the thread colours, in passes: each palette entry by
 * render mode and relief, then the colour blocks, then an optional highlight. The highlight blends
 * the results of the first pass, so it has to run last.
 */
#include "model/display_colors.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "model/color_arithmetic.h"
#include "model/main_state.h"
#include "services/render_settings.h"

namespace {
// The deduced reference keeps the constness of the entry, so one switch serves both DisplayColor
// overloads.
template <class Entry>
auto& SlotOf(Entry& entry, int slot) {
  switch (slot) {
    case kFillSlot: return entry.FillColor;
    case kBlendFillSlot: return entry.BlendFillColor;
    case kSymbolSlot: return entry.SymbolColor;
    case kSymbolEdgeSlot: return entry.SymbolEdgeColor;
    case kLightEdgeSlot: return entry.LightEdgeColor;
    case kDarkEdgeSlot: return entry.DarkEdgeColor;
    default: throw std::out_of_range("display colour slot");
  }
}


constexpr std::int16_t kSymbolsOnly = 2;
constexpr std::int16_t kColouredSymbols = 6;
// Highlighting moves every slot this many sixteenths toward its target.
constexpr std::int16_t kHighlightWeight = 14;

void DeriveEntry(PaletteEntry& e, bool is_fabric, std::int16_t mode, std::int16_t relief) {
  // This mode and kColouredSymbols return early because ApplyColorMode would give one flat colour
  // for the fill: white for 2, black for 6.
  if (mode == kSymbolsOnly) {
    e.FillColor = kWhite;
    e.BlendFillColor = kWhite;
    e.SymbolColor = kBlack;
    e.SymbolEdgeColor = kWhite;
    e.LightEdgeColor = kBlack;
    e.DarkEdgeColor = kBlack;
    return;
  }
  if (mode == kColouredSymbols) {
    e.FillColor = is_fabric ? e.Rgb[0] : kWhite;
    e.BlendFillColor = kWhite;
    e.SymbolColor = e.Rgb[0];
    e.SymbolEdgeColor = kWhite;
    e.LightEdgeColor = e.Rgb[0];
    e.DarkEdgeColor = e.Rgb[0];
    return;
  }
  e.FillColor = ApplyColorMode(e.Rgb[0], mode);
  if (e.HasBlend()) e.BlendFillColor = ApplyColorMode(e.Rgb[1], mode);
  if (relief > 0 && !is_fabric) {
    // Order matters: the light edge comes from the untinted fill, the dark edge from the fill
    // already tinted.
    e.LightEdgeColor = TintColor(e.FillColor, kTintLighter);
    e.FillColor = TintColor(e.FillColor, kTintLightEdge);
    if (e.HasBlend()) e.BlendFillColor = TintColor(e.BlendFillColor, kTintLightEdge);
    e.DarkEdgeColor = TintColor(e.FillColor, kTintDarker);
    if (relief == 2) std::swap(e.LightEdgeColor, e.DarkEdgeColor);
    if (relief == 3) std::swap(e.FillColor, e.LightEdgeColor);
    // Chosen after the swaps, so the symbol contrasts with the fill that is finally drawn.
    e.SymbolColor = ContrastBlackOrWhite(e.FillColor);
    e.SymbolEdgeColor = ContrastBlackOrWhite(e.LightEdgeColor);
  } else {
    // Without relief nothing reads the edge colours, so they stay as they are.
    e.SymbolColor = ContrastBlackOrWhite(e.FillColor);
    e.SymbolEdgeColor = e.SymbolColor;
  }
}
}  // namespace

Color& DisplayColor(PaletteEntry& entry, int slot) { return SlotOf(entry, slot); }
Color DisplayColor(const PaletteEntry& entry, int slot) { return SlotOf(entry, slot); }

void UpdateDisplayColors(PatternModel& pattern, std::int16_t color_mode, std::int16_t highlight) {
  // Mode 0 leaves the thread colours unchanged, but the relief below still applies to them.
  const std::int16_t mode = color_mode == -1 ? RenderMode() : 0;
  const std::int16_t relief = EmbossEffect();
  const int last = std::clamp<int>(pattern.ColorCount, 0, static_cast<int>(pattern.Palette.size()) - 1);

  for (int i = 0; i <= last; ++i) DeriveEntry(pattern.Palette[i], i == 0, mode, relief);

  for (ColorBlock& block : pattern.ColorBlocks) {
    block.DisplayColor = (mode == kSymbolsOnly || mode == kColouredSymbols) ? kBlack : ApplyColorMode(block.BlockColor, mode);
  }

  if (highlight == 0) return;
  const Color background = MainState().PreviewBackColor;
  // Starts at 1, so the fabric entry keeps its colour.
  for (int i = 1; i <= last; ++i) {
    const Color target = i == highlight ? InvertColor(background) : background;
    for (int slot = kFillSlot; slot <= kDarkEdgeSlot; ++slot) {
      Color& c = DisplayColor(pattern.Palette[i], slot);
      // Only 2/16 of the own colour remains. On a white background a luma of 100 becomes (255 * 14
      // + 100 * 2) / 16 = 235 when faded, and 200 / 16 = 12 when highlighted, where the target is
      // black.
      c = BlendColors(c, target, kHighlightWeight);
    }
  }
}
