#pragma once
// The board summary page: the board header, the supplier's address, a line
// with the number of boards, the units of 140 cells and the colours, and a
// table of the used colours (swatch, floss number, cells, units) in columns,
// going on to further pages when the columns pass the page's width.
#include "printing/print_target.h"

// Prints the summary on the open target's current page (and pages after it
// when the table needs them) and saves the last one in page-image runs. A
// failure sets PrintErrorState to 3 and shows the printing failure after
// the page is saved.
void PrintPixelBoardSummary();
