/*
 * Draws the black shape of a slot, either scaled to a chart cell or at fixed twips offsets for the
 * legend. Both functions switch on the slot and draw nothing outside 1 to 4; a shape changed in
 * one has to change in the other, or the legend no longer matches the chart.
 */
#include "printing/pixel_boards_markers.h"

#include "model/color_arithmetic.h"

void DrawCellMarker(DrawingSurface& surface, int slot, float x, float y, float cell) {
  const float px = surface.TwipsPerPixelX(), py = surface.TwipsPerPixelY();
  const float h = cell / 2;
  // With a cell of 144 twips at 15 twips per pixel, the shape runs from x + 15 to x + 129.
  const float left = x + px, top = y + py, right = x + cell - px, bottom = y + cell - py;
  switch (slot) {
    case 1: surface.FilledBox(left, top, right, bottom, kBlack); break;
    case 2: surface.Circle(x + h, y + h, h - px, kBlack); break;
    case 3:
      surface.Line(left, top, right, bottom, kBlack);
      surface.Line(right, top, left, bottom, kBlack);
      break;
    case 4:
      surface.Line(left, bottom, right, bottom, kBlack);
      surface.Line(right, bottom, x + h, top, kBlack);
      surface.Line(x + h, top, left, bottom, kBlack);
      break;
    default: break;
  }
}

void DrawLegendIcon(DrawingSurface& surface, int slot, float x, float y) {
  switch (slot) {
    case 1: surface.FilledBox(x + 30, y + 30, x + 195, y + 195, kBlack); break;
    // Centre 105 and radius 90 make the circle span 15 to 195 twips from the text position.
    case 2: surface.Circle(x + 105, y + 105, 90, kBlack); break;
    case 3:
      surface.Line(x + 30, y + 30, x + 195, y + 195, kBlack);
      surface.Line(x + 15, y + 180, x + 180, y + 15, kBlack);
      break;
    case 4:
      surface.Line(x + 30, y + 195, x + 195, y + 195, kBlack);
      surface.Line(x + 195, y + 195, x + 120, y, kBlack);
      surface.Line(x + 120, y, x + 45, y + 195, kBlack);
      break;
    default: break;
  }
}
