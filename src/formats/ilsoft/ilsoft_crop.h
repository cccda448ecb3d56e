#pragma once
// The end of a read: the palette compacted to the colours in use, the
// canvas cropped to the stitched area and the objects moved with it, so
// that the pattern starts at cell (1, 1).
#include <array>
#include <cstdint>
#include <string>

#include "formats/ilsoft/ilsoft_grid.h"
#include "model/pattern_model.h"

namespace ilsoft {

// Old palette index -> new; 0 for the fabric and the entries not in use.
using ColourTranslation = std::array<std::uint8_t, 256>;

// Moves the entries 1..last_entry whose UsageFlags are not 0 to 1..n in
// their order, sets ColorCount to n and gives entries 0..n the symbol font.
ColourTranslation CompactPalette(PatternModel& pattern, int last_entry, const std::string& symbol_font);

// The cropped area: first canvas column and row (from 0) and the size.
struct CropArea {
  int Column = 0;
  int Row = 0;
  int Width = 0;
  int Height = 0;
};

// The extents rounded: the smallest down, the largest down after adding 0.5.
CropArea CropAreaOf(const CanvasExtents& extents);

// Sets PatternWidth and PatternHeight to the cropped size. When both are
// at least 1 the grid becomes the cropped area with its colours translated,
// and the objects move by the area's first column and row (in half cells)
// and take their translated colours. Throws std::out_of_range when the area
// reaches beyond the canvas (an object outside it) or a moved coordinate
// leaves 16 bits.
void CropCanvas(PatternModel& pattern, const Canvas& canvas, const ColourTranslation& translation);

}  // namespace ilsoft
