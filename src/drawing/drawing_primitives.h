#pragma once
// The small drawing operations the chart and the colour key are built from:
// stitch boxes with relief edges, petite crosses, back-stitch lines in their
// styles, stepped half-cell triangles, French-knot ovals, symbols centred in
// a cell and a tiled fabric picture. Geometry is in twips, pen widths in
// pixels; they decide nothing about the pattern. They read RenderMode and
// EmbossEffect of the current output target (Setting(), OutputEntry()).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/drawing_surface.h"
#include "model/pattern_model.h"

// One point of the knot ovals: offsets in twips from the knot's centre.
struct KnotOutlinePoint {
  float OuterX = 0;
  float InnerX = 0;
  float OuterY = 0;
  float InnerY = 0;
};

// State shared between the primitives of one drawing.
struct PrimitiveState {
  std::vector<KnotOutlinePoint> KnotOutline;  // 181 points once built
  DrawingSurface* SymbolTarget = nullptr;
  std::string SymbolTargetFontName;  // the target's font before the symbols
  float SymbolTargetFontSize = 0;
  std::array<float, 3> SymbolFontSizes{};  // [1] full cell, [2] half cell (points)
  std::array<float, 3> SymbolCellWidths{};
  std::array<float, 3> SymbolCellHeights{};
  bool SymbolFontFallback = false;  // a symbol font failed: Arial until the next drawing clears it
};

PrimitiveState& Primitives();

// A cell or quarter box in the entry's FillColor, with relief edges one
// pixel inside when the box is wide enough and relief is on.
void DrawStitchBox(DrawingSurface& surface, const PatternModel& pattern,
                   float x, float y, float w, float h, std::int16_t color_index);

// The two diagonals of a box, two pixels wide.
void DrawStitchCross(DrawingSurface& surface, float x, float y, float w, float h, Color color);

// A back-stitch line in one of the line styles; below 45 twips a cell every
// style is a plain line.
void DrawStyledLine(DrawingSurface& surface, float cell_size, float x1, float y1, float x2, float y2, Color color,
                    std::uint8_t line_style);

// A half-cell triangle with its right angle at (x, y) and legs 2w and 2h
// (signed), as a staircase of filled boxes; detail flags 1, 2, 4 ... 32 add
// ever finer steps.
void DrawSteppedTriangle(DrawingSurface& surface, const PatternModel& pattern,
                         float x, float y, float w, float h, std::int16_t color_index, std::int16_t detail_flags);

// Fills Primitives().KnotOutline for knots of the given radius.
void BuildKnotOutline(float radius);

// One oval of a French knot (ring 1 outer, 2 inner), mirrored left to right
// with mirror -1; spokes fill it in render modes 1 and 2.
void DrawKnot(DrawingSurface& surface, float x, float y, std::int16_t mirror,
              Color color, std::int16_t ring);

// Symbol drawing on one surface: BeginSymbolFont, any number of DrawSymbol
// calls, EndSymbolFont.
void BeginSymbolFont(DrawingSurface& surface, float cell_width, float cell_height);
// The entry's symbol centred in the cell (size 1) or half cell (size 2) whose
// top-left is (x, y), in the colour of the given slot.
void DrawSymbol(const PatternModel& pattern, float x, float y,
                std::int16_t color_index, std::int16_t size, std::int16_t slot);
void EndSymbolFont();

// The picture of a file tiled over the whole surface; nothing when the file
// is missing or no picture.
void TileFabricPicture(DrawingSurface& surface, const std::string& path,
                       std::int32_t raster_operation = kRopSourceCopy);
