#pragma once
// The furniture of a printed page, drawn over its content: an optional
// border along the margins, the pattern's title centred on the top margin
// line, its copyright line centred on the bottom one, and optionally the date
// at the bottom left and the page label at the bottom right.
#include <string>

#include "drawing/drawing_surface.h"

// PrintFlags bits the decorations read.
inline constexpr int kPrintPageNumber = 0x10;
inline constexpr int kPrintDate = 0x20;
inline constexpr int kPrintBorder = 0x40;
inline constexpr int kPrintNoDecorations = 0x100;

// The title and copyright shrink in 5 % steps; sizes are kept in quarter
// points and never go below one point, so the shrinking always ends.
float TargetFontSize(float points);

// The page label's parameter: the page number after one blank (12 -> " 12").
std::string PageLabelParameter(int page);

// Draws the decorations of page PageCounter on the print target's page.
void DrawPageDecorations();
// The same on a given surface.
void DrawPageDecorations(DrawingSurface& target);
