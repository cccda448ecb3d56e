#pragma once
// Notes pages: the pattern's file name and its information text (with the
// notes) as plain text in 8-point Arial, word-wrapped to the printable width
// and continued over as many pages as it takes. When the colour key of the
// last palette page ended high enough the notes go on below it on the same
// page. Each page is composed off screen, copied onto the print target and
// decorated; the last one is left open for the print command to close.
#include "drawing/drawing_surface.h"

// The measures of a notes page in the surface's current font (twips).
struct NotesPageMeasures {
  float UsableWidth = 0;  // the page's text width, rounded
  float TabAllowance = 0;  // taken off it for a line holding a tab
  float LineHeight = 0;  // of "hy"
  int LastLineIndex = 0;  // the last line that fits, counted from 0
  float TabColumn = 0;  // x of the second column of a tabbed line
};

// From the page size and margins of PrintPage().
NotesPageMeasures MeasureNotesPage(const DrawingSurface& surface);

// Prints the notes of Pattern() on the open target. A failure (no page
// picture, a printer that refuses a page, a page image that cannot be
// saved) sets PrintErrorState to 4 and shows message -50 once; the page in
// progress is then dropped.
void PrintNotesPages();
