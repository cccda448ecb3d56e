#pragma once
// The header of every board page and of the summary page: the board logo
// at the top left, the pattern's file name centred at the top, and the
// optional date and page label at the foot.
#include <string>

#include "drawing/drawing_surface.h"
#include "printing/print_target.h"

// The board logo in the Floss folder; its format is read from its content.
inline constexpr const char* kBoardLogoFile = "PixIco1.tbl";

// Prints the text at the current point and ends the line: the point goes
// to the left edge, one line lower.
void PrintTextLine(DrawingSurface& surface, const std::string& text);

// Draws the header on the target's page. No logo file: no logo. False when
// the logo file cannot be read as a picture.
bool DrawPixelBoardHeader(PrintTargetPort& target);
