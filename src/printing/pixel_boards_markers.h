#pragma once
// The black markers of a board picture: each of the up to four colours of a
// picture takes a slot, and the slot fixes the shape drawn in its cells and
// beside its floss number in the legend (1 filled square, 2 circle, 3 cross,
// 4 triangle).
#include "drawing/drawing_surface.h"

inline constexpr int kBoardSlots = 4;

// The marker of `slot` in the cell whose top-left corner is (x, y), cell
// side `cell`, all in twips of the surface; one pixel of the surface stays
// free along the cell's edges.
void DrawCellMarker(DrawingSurface& surface, int slot, float x, float y, float cell);
// The legend icon of `slot` relative to the text position (x, y) that the
// legend's text left.
void DrawLegendIcon(DrawingSurface& surface, int slot, float x, float y);
