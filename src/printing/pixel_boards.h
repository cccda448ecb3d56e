#pragma once
// Board pages of a pixel board pattern: the pattern cut into boards, each
// board drawn as one or more pictures (up to four colours each, every
// colour's cells marked by the black shape of its slot, a legend strip
// under the board), set in a centred grid as many to a page as fit, each
// page under the board header.
#include "drawing/drawing_surface.h"
#include "printing/pixel_boards_cells.h"
#include "printing/pixel_boards_plan.h"

// The plan inputs of the open target and the loaded pattern.
BoardPlanInputs CurrentBoardPlanInputs();

// Draws the picture of `colours` of the board on the surface (white, of the
// plan's picture size): every cell of each colour carries the marker of its
// slot, and the strip its floss number and legend icon.
void DrawPixelBoard(DrawingSurface& surface, const BoardCells& cells, const BoardPlan& plan,
                    const OneBasedList<UsedColourEntry>& list, const BoardPictureColours& colours);

// Prints the board pages onto the open target from its current page on and
// leaves the last one open (saved as its page image in page-image runs). A
// failure ends the pages, and after the closing steps (first column and
// row back to 0, the page saved) sets PrintErrorState to 2 and shows the
// printing failure, so that the run stops.
void PrintPixelBoardPages();
