#pragma once
// The counting grid laid over a drawn pattern: lines every 1, 5 or 10
// stitches or every half inch, inch or centimetre of fabric, tinted from the
// background so that they show on light and dark fabrics, centre marks in the
// margins, and on output pages a clean 144-twip margin. Printed pages
// continue the lines of the whole pattern from page to page.
#include "drawing/chart_drawing.h"
#include "drawing/drawing_surface.h"
#include "model/pattern_model.h"

// Draws the grid of GridLines (current output target) on the surface that
// DrawPattern drew on, with the same cell size and origin. On output pages
// (DrawingOutputPage) the page comes from PrintPage() and the device
// resolution from the surface's twips per pixel.
void DrawGridLines(DrawingSurface& surface, const PatternModel& pattern, const float& cell_size, float x0, float y0,
                   const PictureView& view = {});

// The grid spacing in cells across (x) and down (y) for a grid mode; 0 for
// no grid or an unknown mode.
float GridSpacing(std::int16_t mode, std::int16_t fabric_count);

// The colour of the grid lines for the current output target and page.
Color GridLineColor(const PatternModel& pattern);
